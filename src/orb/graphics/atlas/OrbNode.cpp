/*
 * Reaches the packed image behind one atlas node and turns it into frame collections. The size and
 * position accessors read through the node's shared rectangle, and both collection getters go
 * through atlasFrame(), which caches the atlas bitmap and then looks the node's key up among the
 * atlas frames. After destroy() the rectangle and atlas are gone, so those calls must come before
 * it.
 */
#include "orb/graphics/atlas/OrbNode.h"

#include "orb/OrbG.h"
#include "orb/graphics/atlas/OrbAtlas.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

OrbNode::OrbNode(rt::Ref<OrbRect> rect, rt::Ref<OrbAtlas> atlas, bool filled, std::optional<std::string> key,
                 bool rotated)
    : rect(std::move(rect)), key(key ? std::move(key) : std::string()), filled(filled), atlas(std::move(atlas)),
      rotated(rotated) {}

int32_t OrbNode::get_x() const { return rt::toInt32(rt::deref(rect).x); }
int32_t OrbNode::get_y() const { return rt::toInt32(rt::deref(rect).y); }
int32_t OrbNode::get_width() const { return rt::toInt32(rt::deref(rect).width); }
int32_t OrbNode::get_height() const { return rt::toInt32(rt::deref(rect).height); }

// Writes into the OrbRect the node was given, not a copy, so other holders of that rectangle see
// the change.
int32_t OrbNode::set_width(int32_t value) {
    rt::deref(rect).width = value;
    return value;
}

int32_t OrbNode::set_height(int32_t value) {
    rt::deref(rect).height = value;
    return value;
}

// An exact fit counts: a 32x16 node accepts 32x16. Whether the node is filled or divided is not
// looked at here.
bool OrbNode::canPlace(int32_t width, int32_t height) const {
    return rt::deref(rect).width >= width && rect->height >= height;
}

rt::Ref<OrbFrame> OrbNode::atlasFrame() {
    OrbAtlas& owner = rt::deref(atlas);
    // Caching comes first, under the atlas's own name, so the graphic is there when the frames are
    // asked for.
    OrbG::bitmap->add(rt::Value(owner.bitmapData), false, owner.name);
    return owner.getAtlasFrames()->getByName(key.value_or("null"));
}

rt::Ref<OrbImageFrame> OrbNode::getImageFrame() {
    auto frame = atlasFrame();
    return frame ? OrbImageFrame::fromFrame(frame) : nullptr;
}

rt::Ref<OrbTileFrames> OrbNode::getTileFrames(const rt::Ref<OrbBasePoint>& tileSize,
                                              const rt::Ref<OrbBasePoint>& tileSpacing,
                                              const rt::Ref<OrbBasePoint>& tileBorder) {
    auto frame = atlasFrame();
    if (!frame) return nullptr;
    auto tiles = OrbTileFrames::fromFrame(frame, tileSize, tileSpacing);
    return tileBorder ? tiles->withBorder(tileBorder) : tiles;
}

// Lets go of the children without destroying them; whoever tears down a whole tree has to visit
// them first.
void OrbNode::destroy() {
    key.reset();
    left = nullptr;
    right = nullptr;
    rect = nullptr;
    atlas = nullptr;
}

RT_REFLECT(OrbNode, "orb.graphics.atlas.OrbNode", rt::Object) {
    r.construct([](rt::Args a) {
        // Arguments 2 to 4 may be left out and then read as false, an empty key and false.
        return rt::make<OrbNode>(rt::Ref<OrbRect>(a.object<OrbRect>(0)), rt::Ref<OrbAtlas>(a.object<OrbAtlas>(1)),
                                 a.has(2) && a.flag(2), a.has(3) ? std::optional(a.str(3)) : std::string(),
                                 a.has(4) && a.flag(4));
    });
    r.field("left", &OrbNode::left);
    r.field("right", &OrbNode::right);
    r.field("rect", &OrbNode::rect);
    r.field("key", &OrbNode::key);
    r.field("filled", &OrbNode::filled);
    r.field("atlas", &OrbNode::atlas);
    r.property("x", &OrbNode::get_x);
    r.property("y", &OrbNode::get_y);
    r.property("width", &OrbNode::get_width, &OrbNode::set_width);
    r.property("height", &OrbNode::get_height, &OrbNode::set_height);
    r.property("isEmpty", &OrbNode::get_isEmpty);
    r.field("rotated", &OrbNode::rotated);
    r.method("canPlace", &OrbNode::canPlace);
    r.method("getImageFrame", &OrbNode::getImageFrame);
    r.method("getTileFrames", &OrbNode::getTileFrames, {rt::Value(), rt::Value()});
    r.method("destroy", &OrbNode::destroy);
}
