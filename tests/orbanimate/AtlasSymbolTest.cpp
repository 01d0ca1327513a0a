#include <gtest/gtest.h>

#include "../hscript/InterpFixture.h"
#include "orbanimate/animate/OrbElement.h"
#include "orbanimate/animate/OrbKeyFrame.h"
#include "orbanimate/animate/OrbLabel.h"
#include "orbanimate/animate/OrbLayer.h"
#include "orbanimate/animate/OrbSymbol.h"
#include "orbanimate/animate/OrbTimeline.h"

namespace {

// Symbol "s": layer "front" with a keyframe at 0 (3 frames, label "go", elements a and b) and a
// keyframe at 3 (label "end", element c); layer "back" with one keyframe at 0 (element d).
rt::Ref<OrbSymbol> twoLayers() {
    auto front = rt::make<OrbLayer>("front");
    auto go = rt::make<OrbKeyFrame>(0, 3, "go");
    go->add(rt::make<OrbElement>("a"));
    go->add(rt::make<OrbElement>("b"));
    front->add(go);
    auto end = rt::make<OrbKeyFrame>(3, 1, "end");
    end->add(rt::make<OrbElement>("c"));
    front->add(end);
    auto back = rt::make<OrbLayer>("back");
    auto under = rt::make<OrbKeyFrame>(0, 4);
    under->add(rt::make<OrbElement>("d"));
    back->add(under);
    return rt::make<OrbSymbol>("s", rt::make<OrbTimeline>(std::vector<rt::Ref<OrbLayer>>{front, back}));
}

// A script reaches the symbol's queries by name; the frame they take defaults to the current one.
TEST(AtlasSymbol, ScriptQueriesAtTheCurrentFrame) {
    auto in = rt::make<hscript_test::Interp>();
    in->setVar("s", rt::Value(twoLayers()));
    hscript_test::run(R"(
        var out = [];
        out.push(s.length + " " + s.layers.join("/"));
        s.curFrame = -7;
        out.push(s.curFrame + " " + s._curFrame);
        s.curFrame = 3;
        out.push(s.getElement(0).bitmap + s.getElement(1).bitmap + " " + s.getElement(0, 0).bitmap);
        out.push(s.getElementIndex(s.getElement(1, 0), 0) + " " + s.getElementIndex(s.getElement(0, 0)));
        out.push(s.getFrameLabelNames().join(",") + " " + s.getFrameLabel("end").index);
        out.push(s.getNextToFrameLabel("go").name);
        var fired = [];
        s.onCallback = function() fired.push("any");
        s.addCallbackTo("end", function() fired.push("end"));
        s.fireCallbacks();
        s.fireCallbacks(0);
        out.push(fired.join(","));
        result = out.join("|");
    )", in.get());
    EXPECT_EQ(in->variables->get("result").toString(), "4 front/back|-7 -7|cd a|1 -1|go,end 3|end|end,any,any");
}

// A key frame's callbacks, and a label's, fire as they were when the firing began: a callback
// that adds a callback at every call ends each firing.
TEST(AtlasSymbol, CallbacksAddedWhileFiringWaitForTheNext) {
    auto in = rt::make<hscript_test::Interp>();
    in->setVar("s", rt::Value(twoLayers()));
    in->setVar("label", rt::Value(rt::make<OrbLabel>("l", 0)));
    hscript_test::run(R"(
        var end = s.getFrameLabel("end");
        var fired = 0;
        var onKey = null;
        var onLabel = null;
        onKey = function() { fired++; end.callbacks.push(onKey); }
        onLabel = function() { fired++; label.callbacks.push(onLabel); }
        end.callbacks.push(onKey);
        label.callbacks.push(onLabel);
        var out = [];
        for (i in 0...3) {
            fired = 0;
            end.fireCallbacks();
            label.fireCallbacks();
            out.push(fired);
        }
        result = out.join(",");
    )", in.get());
    EXPECT_EQ(in->variables->get("result").toString(), "2,4,8");
}

TEST(AtlasSymbol, EmptyTimelineAndStorageFields) {
    auto in = rt::make<hscript_test::Interp>();
    in->setVar("s", rt::Value(rt::make<OrbSymbol>("empty", rt::make<OrbTimeline>())));
    hscript_test::run(R"(
        s._tick = 2.5;
        s.activeCount = 4;
        result = s.length + " " + s.layers.length + " " + s._sprites.length + " " + (s.labels == null) + " " +
            s._tick + " " + s.activeCount + " " + (s.getElement(0) == null) + " " + s.getElementIndex(null);
    )", in.get());
    EXPECT_EQ(in->variables->get("result").toString(), "0 0 0 true 2.5 4 true -1");
}

}  // namespace
