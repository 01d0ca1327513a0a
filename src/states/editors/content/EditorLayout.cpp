/*
 * Shared building blocks for editor screens: `panel` makes the tabbed box, `typePanel` and
 * `typeRadio` specialise it for the character type, and `fill` puts widgets on a named page. A
 * panel must exist before it is filled, and the tab is found again by its name.
 */
#include "states/editors/content/EditorLayout.h"

#include "backend/Paths.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"

namespace EditorLayout {

namespace {

// Shared by `typePanel`, which creates the tab, and `typeRadio`, which looks it up; the two must
// use the same text.
const std::string TYPE_TAB = "Character Type";

}  // namespace

rt::Ref<VorpaUIBox> panel(double x, double y, int32_t width, int32_t height, std::initializer_list<rt::Value> tabs,
                          const rt::Ref<rt::Array>& cameras) {
    auto box = rt::make<VorpaUIBox>(x, y, width, height, rt::make<rt::Array>(tabs));
    box->scrollFactor->set(0, 0);
    if (cameras) box->set_cameras(cameras);
    return box;
}

rt::Ref<VorpaUIBox> typePanel(double x, const rt::Ref<rt::Array>& cameras) {
    return panel(x, OrbG::height - 230, 120, 180, {rt::Value(TYPE_TAB)}, cameras);
}

rt::Ref<VorpaUIRadioGroup> typeRadio(VorpaUIBox& typePanel, std::initializer_list<rt::Value> types) {
    auto radio = rt::make<VorpaUIRadioGroup>(10, 20, rt::make<rt::Array>(types), 40);
    radio->set_checked(0);
    // `fill` takes plain pointers, so `radio` keeps the group alive until it is on the page.
    fill(typePanel, TYPE_TAB, {radio.get()});
    return radio;
}

void fill(VorpaUIBox& panel, const std::string& tab, std::initializer_list<OrbSprite*> widgets) {
    const VorpaUITab& page = rt::deref(panel.getTab(tab));
    for (OrbSprite* widget : widgets) page.menu->add(widget);
}

rt::Ref<OrbText> caption(double x, double y, const std::string& text) { return rt::make<OrbText>(x, y - 18, 0, text); }

rt::Ref<OrbText> screenText(double y, double fieldWidth, int32_t size, const std::string& alignment) {
    auto text = rt::make<OrbText>(10, y, fieldWidth, std::string(), size);
    text->setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, alignment, OrbTextBorderStyle::OUTLINE, 0xFF000000);
    text->scrollFactor->set(0, 0);
    return text;
}

}  // namespace EditorLayout
