#pragma once

#include <optional>
#include <string>

#include "orb/OrbStrip.h"

// A width × height rectangle filled with its graphic repeated along X, Y or both, the pattern
// slid inside it by (`scrollX`, `scrollY`). On an axis that does not repeat one copy sits at the
// scroll offset, clipped to the rectangle. The tile renderer draws two triangles whose texture
// coordinates run past 0..1 with repeat on; blit rendering paints the rectangle into
// `renderSprite` and draws that. Setters only mark a rebuild, done once by the next draw.
class OrbTiledSprite : public OrbStrip {
    RT_CLASS(OrbTiledSprite);

public:
    OrbTiledSprite(const rt::Value& graphic, double width, double height, bool repeatX = true, bool repeatY = true);

    double scrollX = 0;
    double scrollY = 0;
    bool repeatX = true;
    bool repeatY = true;
    // Blit rendering: the painted rectangle; made on the first rebuild.
    rt::Ref<OrbSprite> renderSprite;
    bool regen = true;
    // False when the single copy of a non-repeating axis lies wholly outside the rectangle.
    bool graphicVisible = true;

    double set_scrollX(double value);
    double set_scrollY(double value);
    bool set_repeatX(bool value);
    bool set_repeatY(bool value);
    // Sizes of 0 or below are ignored.
    double set_width(double value) override;
    double set_height(double value) override;
    rt::Ref<OrbGraphic> set_graphic(rt::Ref<OrbGraphic> value) override;
    // The whole graphic is tiled: animation and frame sizes are ignored.
    OrbSprite* loadGraphic(const rt::Value& graphic, bool animated = false, int32_t frameWidth = 0,
                           int32_t frameHeight = 0, bool unique = false,
                           std::optional<std::string> key = std::nullopt) override;
    OrbTiledSprite* loadFrame(rt::Ref<OrbFrame> frame);
    void regenGraphic();
    void updateVerticesData();
    void updateRenderSprite();
    void draw() override;
    void destroy() override;
};
