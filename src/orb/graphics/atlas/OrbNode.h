#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbAtlas;
class OrbFrame;
class OrbImageFrame;
class OrbTileFrames;

// One rectangle of a runtime atlas's free-space tree: a leaf holding one packed image, a free
// leaf, or a node divided into a first child and maybe a second one.
class OrbNode : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbNode);

public:
    // A null key becomes "".
    OrbNode(rt::Ref<OrbRect> rect, rt::Ref<OrbAtlas> atlas, bool filled = false,
            std::optional<std::string> key = std::string(), bool rotated = false);

    rt::Ref<OrbNode> left;
    rt::Ref<OrbNode> right;
    // In atlas pixels; holds whole numbers.
    rt::Ref<OrbRect> rect;
    std::optional<std::string> key;
    bool filled;
    // The owning atlas, which holds the tree of nodes; not owned back.
    rt::Weak<OrbAtlas> atlas;
    // The image is stored turned a quarter turn clockwise.
    bool rotated;

    int32_t get_x() const;
    int32_t get_y() const;
    int32_t get_width() const;
    int32_t get_height() const;
    int32_t set_width(int32_t value);
    int32_t set_height(int32_t value);
    bool get_isEmpty() const { return !filled && !left && !right; }

    bool canPlace(int32_t width, int32_t height) const;
    // The packed image as a single-frame collection of the atlas graphic; null when the atlas
    // has no frame under this key.
    rt::Ref<OrbImageFrame> getImageFrame();
    // The packed image cut into tiles, inset by the border when one is given; null as above.
    rt::Ref<OrbTileFrames> getTileFrames(const rt::Ref<OrbBasePoint>& tileSize,
                                         const rt::Ref<OrbBasePoint>& tileSpacing = nullptr,
                                         const rt::Ref<OrbBasePoint>& tileBorder = nullptr);
    void destroy() override;

private:
    // The atlas frame of this node's image, with the atlas graphic cached first.
    rt::Ref<OrbFrame> atlasFrame();
};
