/*
 * Checks how a layer of keyframes answers three kinds of caller: a script watching frame changes,
 * calls made by name with loosely typed arguments, and a timeline where one layer clips another.
 * The first two tests share a small two-keyframe layer. The third parses its layers from JSON and
 * takes one pair through clipping, release and renaming, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include "../hscript/InterpFixture.h"
#include "orbanimate/animate/OrbKeyFrame.h"
#include "orbanimate/animate/OrbLayer.h"
#include "orbanimate/animate/OrbTimeline.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Json.h"

namespace {

// A layer holding A (index 0, duration 5) and B (index 5, duration 3).
rt::Ref<OrbLayer> twoKeyframes() {
    auto layer = rt::make<OrbLayer>("L");
    layer->add(rt::make<OrbKeyFrame>(0, 5, "A"));
    layer->add(rt::make<OrbKeyFrame>(5, 3, "B"));
    return layer;
}

TEST(AtlasLayer, ScriptSeesEveryKeyframeChange) {
    const rt::Ref<OrbLayer> layer = twoKeyframes();
    auto in = rt::make<hscript_test::Interp>();
    in->setVar("layer", rt::Value(layer));
    // Frames 0-4 belong to A, 5-7 to B and 8 onward to nothing. Frame 2 reports no change, 6 gives
    // A>B, 4 gives B>A, 3 stays in A, 8 gives A>- and 9 stays outside.
    hscript_test::run(R"(
        var seen = [];
        layer.onFrameUpdate = function(from, to) seen.push((from == null ? "-" : from.name) + ">" + (to == null ? "-" : to.name));
        for (f in [2, 6, 4, 3, 8, 9]) layer._setCurFrame(f);
        result = seen.join(",");
    )", in.get());
    EXPECT_EQ(in->variables->get("result").toString(), "A>B,B>A,A>-");
}

TEST(AtlasLayer, LookupAndEditingByName) {
    const rt::Value layer(twoKeyframes());
    const auto call = [&](const char* name, std::vector<rt::Value> args) { return rt::callMethod(layer, name, args); };
    EXPECT_EQ(rt::getField(call("get", {"B"}), "index").toInt(), 5);
    EXPECT_EQ(rt::getField(call("get", {2.9}), "name").toString(), "A");
    EXPECT_TRUE(call("get", {8}).isNull());
    EXPECT_TRUE(call("get", {"missing"}).isNull());
    EXPECT_EQ(rt::getField(call("remove", {2}), "duration").toInt(), 4);  // shortened by one frame
    // A is now 4 frames long and B 3, so frames 0-6 remain and 7 finds nothing.
    EXPECT_TRUE(call("remove", {7}).isNull());                            // past the end
    EXPECT_EQ(rt::getProperty(layer, "_labels").asStringMap()->size(), 2u);
    // Null, NaN, a number too big for an int and plain text must all be tolerated as a frame.
    for (const rt::Value& odd : {rt::Value(), rt::Value(std::nan("")), rt::Value(1e308), rt::Value("x")})
        EXPECT_NO_THROW(call("remove", {odd}));
    EXPECT_THROW(rt::setProperty(layer, "type", rt::Value("Clipper")), rt::Error);
}

TEST(AtlasLayer, RenameAndTheClipperRightBefore) {
    auto timeline = rt::make<OrbTimeline>();
    const rt::Ref<OrbLayer> mask = timeline->add(OrbLayer::fromJSON(rt::Json::parse(R"({"LN":"mask","LT":"Clp"})")), -1);
    const rt::Ref<OrbLayer> clipped = timeline->add(OrbLayer::fromJSON(rt::Json::parse(R"({"LN":"art","Clpb":"mask"})")), 5);
    ASSERT_EQ(timeline->layers.back(), clipped);

    clipped->_get(rt::Value(0));  // a flagged lookup takes the clipper's own rendering
    EXPECT_FALSE(mask->_renderable);
    clipped->_get(rt::Value(0), false);
    EXPECT_FALSE(mask->_renderable);
    // Leaving the clipped type frees the mask to be drawn on its own again.
    rt::setProperty(rt::Value(clipped), "type", LayerType{LayerType::Normal, {}}.toValue());
    EXPECT_TRUE(mask->_renderable);
    EXPECT_EQ(rt::getProperty(rt::Value(clipped), "type").toString(), "Normal");

    // Set by hand so that the rename has a flag to clear.
    mask->_correctClip = true;
    mask->rename("art");  // taken by another layer
    EXPECT_EQ(mask->name, "art copy");
    EXPECT_FALSE(mask->_correctClip);
    clipped->rename("art");  // the layer's own name counts too
    EXPECT_EQ(clipped->name, "art copy");
    clipped->rename();  // empty: the name stays
    EXPECT_EQ(clipped->name, "art copy");

    auto other = rt::make<OrbTimeline>();
    rt::setProperty(rt::Value(mask), "_parent", rt::Value(other));  // through the setter
    EXPECT_EQ(mask->_parent.get(), other.get());
}

}  // namespace
