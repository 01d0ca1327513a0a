#pragma once

#include <optional>
#include <string>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"

// One option of an open drop-down list: a bar with its label, styled by the hover or normal
// look (records of bgColor, textColor and bgAlpha, read by name each time) while the mouse is
// over it or not; a fresh press over it calls `onClick`.
class VorpaUIDropDownItem : public OrbTypedSpriteGroup {
    RT_CLASS(VorpaUIDropDownItem);

public:
    explicit VorpaUIDropDownItem(double x = 0, double y = 0, double width = 100);

    rt::Value hoverStyle;
    rt::Value normalStyle;
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbText> text;
    rt::Value onClick;
    // The next update restyles the item even when the mouse did not move or press.
    bool forceNextUpdate = false;
    std::optional<std::string> label;

    // The label shown; the bar becomes 6 pixels taller than the label's text.
    std::optional<std::string> set_label(const std::optional<std::string>& value);
    void update(double elapsed) override;
};
