#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"

class VorpaUIBox;

// One tab of a tabbed box: a pixel scaled to the tab's size with its name as caption, and the
// page of widgets shown while it is selected. The caption and the page are not members of the
// box: the tab draws its caption, and the box places, updates and draws the selected page.
class VorpaUITab : public OrbSprite {
    RT_CLASS(VorpaUITab);

public:
    explicit VorpaUITab(const std::optional<std::string>& name = std::nullopt);

    std::optional<std::string> name;
    rt::Ref<OrbText> text;
    rt::Ref<OrbTypedSpriteGroup> menu;

    // The caption shows the new name.
    std::optional<std::string> set_name(const std::optional<std::string>& value);
    void resize(int32_t width, int32_t height);
    // The page, placed under the box's tab row, when it exists and is visible.
    void drawMenu(VorpaUIBox* box);
    // The page with the box's scroll factor, when it exists and is active.
    void updateMenu(VorpaUIBox* box, double elapsed);

    void destroy() override;
    // The tab, then its caption centred on it.
    void draw() override;
    rt::Ref<OrbCamera> set_camera(rt::Ref<OrbCamera> camera) override;
    rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> cameras) override;
};
