#pragma once

#include <initializer_list>
#include <string>

#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "runtime/Value.h"

// What the dialogue, portrait and menu-character editors build their screens from alike: the
// panels of tabs and what goes on their pages, and the texts fixed on the screen.
namespace EditorLayout {

// A panel with the named tabs, fixed on the screen. With `cameras` it is drawn by them, and so
// is every widget put on its pages afterwards.
rt::Ref<VorpaUIBox> panel(double x, double y, int32_t width, int32_t height, std::initializer_list<rt::Value> tabs,
                          const rt::Ref<rt::Array>& cameras = nullptr);
// The "Character Type" panel, 120 × 180, its bottom 50 pixels above the screen's.
rt::Ref<VorpaUIBox> typePanel(double x, const rt::Ref<rt::Array>& cameras = nullptr);
// The radio group of the three character types on the type panel's page, the first checked.
rt::Ref<VorpaUIRadioGroup> typeRadio(VorpaUIBox& typePanel, std::initializer_list<rt::Value> types);

// Puts the widgets on the page of the panel's tab, in this order.
void fill(VorpaUIBox& panel, const std::string& tab, std::initializer_list<OrbSprite*> widgets);
// The label above a widget placed at (x, y).
rt::Ref<OrbText> caption(double x, double y, const std::string& text);

// A text fixed on the screen, 10 pixels from its left edge: white with a black outline, in the
// editors' font.
rt::Ref<OrbText> screenText(double y, double fieldWidth, int32_t size, const std::string& alignment);

}  // namespace EditorLayout
