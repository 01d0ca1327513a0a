/*
 * Checks what the atlas player answers when asked about its labels, elements, instances and
 * animations, both through direct C++ calls and through member names as a script uses them. The
 * player tests share one small atlas, built afresh from JSON text by controller(), so edits in one
 * test do not reach the next. Many expected numbers follow from that atlas: 16 frames, with four
 * keyframes on the front layer and one on the back. The last two tests need no atlas and build
 * timelines, layers and keyframes by hand to pin how list edits shift, detach or share their
 * parts.
 */
#include <gtest/gtest.h>

#include "orbanimate/animate/OrbAnim.h"
#include "orbanimate/animate/OrbLabel.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Record.h"

namespace {

// Symbol "s": layer "front" with keyframes A (0-4), unnamed (5-9), A (10-14), B (15), each
// holding one instance "inst<index>" of symbol "leaf"; layer "back" with a keyframe A (0-15)
// holding two sprites. "leaf" has one empty frame.
rt::Ref<OrbAnim> controller() {
    // A null name leaves the "N" entry out altogether, which is what makes a keyframe unlabelled.
    // The index also goes into the instance name, so keyframe(5, 5, nullptr) holds "inst5" and a
    // lookup shows which keyframe it came from.
    const auto keyframe = [](int index, int duration, const char* name) {
        return std::string(R"({"I":)") + std::to_string(index) + R"(,"DU":)" + std::to_string(duration) +
               (name ? std::string(R"(,"N":")") + name + "\"" : "") + R"(,"E":[{"SI":{"SN":"leaf","IN":"inst)" +
               std::to_string(index) + R"(","TRP":{"x":0,"y":0}}}]})";
    };
    const std::string json =
        R"({"AN":{"N":"anim","SN":"s","TL":{"L":[{"LN":"front","FR":[)" + keyframe(0, 5, "A") + "," +
        keyframe(5, 5, nullptr) + "," + keyframe(10, 5, "A") + "," + keyframe(15, 1, "B") +
        R"(]},{"LN":"back","FR":[{"I":0,"DU":16,"N":"A","E":[{"ASI":{"N":"x"}},{"ASI":{"N":"y"}}]}]}]}},)"
        R"("SD":{"S":[{"SN":"leaf","TL":{"L":[{"LN":"l","FR":[{"I":0,"DU":1}]}]}}]},"MD":{"FRT":10}})";
    return rt::make<OrbAnim>(nullptr, rt::Json::parse(json));
}

// The callback does nothing and returns null, because the label test only stores, finds and
// removes it and does not fire it.
rt::Value noop() {
    return rt::Value(rt::makeFunction("noop", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
}

TEST(AtlasQueries, LabelsAndTheirCallbacks) {
    const rt::Ref<OrbAnim> anim = controller();
    OrbSymbol& symbol = *anim->get_curSymbol();
    // Two labels on different frames and layers are called A, yet the label that follows is B at
    // frame 15, not another A.
    EXPECT_EQ(anim->getNextToFrameLabel("A"), "B");
    EXPECT_EQ(symbol.getFrameLabel("A")->index, 10) << "the front layer's, registered last";
    EXPECT_EQ(symbol.getFrameLabel("A", rt::Value("back"))->duration, 16);
    // The layer can be given by number as well as by name: 1 is "back", which has no B.
    EXPECT_FALSE(symbol.getFrameLabel("B", rt::Value(1)));
    // Four keyframes carry a label but three names come back: within "front" the A at 10 takes the
    // place of the A at 0, while "back" keeps its own A.
    EXPECT_EQ(symbol.getFrameLabelNames(), (std::vector<std::string>{"A", "A", "B"}));

    const rt::Value first = noop(), second = noop();
    EXPECT_TRUE(symbol.addCallbackTo("B", first));
    EXPECT_TRUE(symbol.addCallbackTo("B", second));
    // A callback is found by its position or by the function itself. Position 1 is the one added
    // second.
    EXPECT_EQ(symbol.getCallbackFrom("B", rt::Value(1)), second);
    EXPECT_EQ(symbol.getCallbackFrom("B", first), first);
    // Position 5 is past the two callbacks held, so nothing is removed and the answer is false.
    // Removing position 0 then moves the second callback down to 0.
    EXPECT_FALSE(symbol.removeCallbackFrom("B", rt::Value(5)));
    EXPECT_TRUE(symbol.removeCallbackFrom("B", rt::Value(0)));
    EXPECT_EQ(symbol.getCallbackFrom("B", rt::Value(0)), second);
    EXPECT_TRUE(anim->removeAllCallbacksFrom("B"));
    EXPECT_TRUE(symbol.getCallbackFrom("B", rt::Value(0)).isNull());

    OrbLabel label("intro", 4);
    EXPECT_EQ(label.toString(), "(frame: 4 || callbacks: [])");
}

TEST(AtlasQueries, ElementsAndInstancesAtAFrame) {
    const rt::Ref<OrbAnim> anim = controller();
    OrbSymbol& symbol = *anim->get_curSymbol();
    // Element numbers run on through the layers. At frame 6 "front" gives inst5 as number 0 and
    // "back" gives x and y as 1 and 2, so 3 is past the end, and -1 does not count from the end.
    const rt::Ref<OrbElement> back = symbol.getElement(1, 6);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bitmap, "x");
    EXPECT_EQ(symbol.getElementIndex(back, 6), 1);
    EXPECT_FALSE(symbol.getElement(3, 6));
    EXPECT_FALSE(symbol.getElement(-1, 6));
    EXPECT_EQ(symbol.getElementByName("inst5", 6)->symbol->instance, "inst5");
    // Naming a layer limits the search to it, and inst5 stands on "front".
    EXPECT_FALSE(symbol.getElementByName("inst5", 6, rt::Value("back")));

    // Frame 12 lies in the keyframe that runs from 10 to 14, so the lookup that names no frame
    // finds inst10. It returns the symbol the instance shows, not the element that places it.
    anim->set_curFrame(12);
    EXPECT_EQ(anim->getByInstance("inst10"), anim->symbolNamed("leaf"));
    EXPECT_FALSE(anim->getByInstance(""));
    EXPECT_FALSE(anim->getByInstance("inst10", 3));
}

TEST(AtlasQueries, AnimationsFromLabelsAndElements) {
    const rt::Ref<OrbAnim> anim = controller();
    // B covers only frame 15, so its animation is one frame long, while the index list {3, 4}
    // makes one of two frames.
    anim->addByFrameLabel("b", "B");
    anim->addByAnimIndices("pair", {3, 4});
    anim->play("b");
    EXPECT_EQ(anim->get_length(), 1);
    anim->play("pair");
    EXPECT_EQ(anim->get_length(), 2);
    EXPECT_EQ(anim->get_loopType(), Loop::Loop);

    // A null element plays the stage instance. With reverse on, the start counts back from the
    // last frame: 16 - 1 - 2 = 13.
    anim->playElement(nullptr, false, true, 2);
    EXPECT_EQ(anim->curInstance, anim->stageInstance);
    EXPECT_EQ(anim->get_curFrame(), 13);
    EXPECT_FALSE(anim->get_reversed()) << "reverse only picks the start frame";
    EXPECT_TRUE(anim->isPlaying);

    // A script's start frame at the ends of the integer range counts from the end without
    // overflowing, and lands on a frame the symbol has.
    for (const int32_t frame : {INT32_MIN, INT32_MAX}) {
        // Counting INT32_MIN back from the last frame would give 15 + 2147483648 = 2147483663,
        // which no 32-bit integer holds.
        anim->playElement(nullptr, true, true, frame);
        EXPECT_GE(anim->get_curFrame(), 0) << frame;
        EXPECT_LT(anim->get_curFrame(), 16) << frame;
        anim->play("", true, true, frame);
        EXPECT_GE(anim->get_curFrame(), 0) << frame;
    }
}

// The controller's and the layers' maps are stored: every read gives the same map, and what a
// script puts in one is what the player finds.
TEST(AtlasQueries, ScriptsChangeTheStoredMaps) {
    const rt::Value anim(controller());
    const auto call = [](const rt::Value& target, const char* name, std::vector<rt::Value> args) {
        return rt::callMethod(target, name, args);
    };
    for (const char* name : {"animsMap", "symbolDictionary"})
        EXPECT_EQ(rt::getField(anim, name), rt::getField(anim, name)) << name;

    // The element has no bitmap and points at "leaf" by name. Its record goes straight into the
    // map, without any of the addBy methods, and play must still take both the instance and the
    // frame rate from it.
    const rt::Value walker(rt::make<OrbElement>(std::nullopt, rt::make<SymbolParameters>("leaf")));
    const rt::Value entry(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"instance", walker}, {"frameRate", rt::Value(12)}}));
    call(rt::getField(anim, "animsMap"), "set", {"walk", entry});
    EXPECT_EQ(call(anim, "getByName", {"walk"}), entry);
    call(anim, "play", {"walk"});
    EXPECT_EQ(rt::getField(anim, "curInstance"), walker);
    EXPECT_EQ(rt::getProperty(anim, "framerate").toFloat(), 12);
    EXPECT_EQ(rt::getField(call(anim, "getByName", {"walk"}), "frameRate").toInt(), 12);

    // A symbol taken out of the dictionary by a script is no longer shown.
    rt::setProperty(anim, "curFrame", rt::Value(0));
    // "walk" left the one-frame "leaf" playing. The stage animation has to be back before frame 12
    // is set, or inst10 would not be there to find.
    call(anim, "play", {"anim"});
    rt::setProperty(anim, "curFrame", rt::Value(12));
    const rt::Value dictionary = rt::getField(anim, "symbolDictionary");
    EXPECT_EQ(call(anim, "getByInstance", {"inst10"}), call(dictionary, "get", {"leaf"}));
    call(dictionary, "remove", {"leaf"});
    EXPECT_TRUE(call(anim, "getByInstance", {"inst10"}).isNull());
    // Anything but a symbol under a name counts as none.
    call(dictionary, "set", {"leaf", rt::Value(3)});
    EXPECT_TRUE(call(anim, "getByInstance", {"inst10"}).isNull());
    // The elements still name "leaf", which is now a number in the dictionary, so the update has
    // to pass over them without throwing.
    EXPECT_NO_THROW(call(anim, "update", {0.5}));

    const rt::Value front = call(rt::getField(rt::getProperty(anim, "curSymbol"), "timeline"), "get", {"front"});
    const rt::Value labels = rt::getField(front, "_labels");
    EXPECT_EQ(rt::getField(front, "_labels"), labels);
    const rt::Value b = call(front, "get", {"B"});
    // The same keyframe now stands under a second name, and get must find it there because it
    // reads this map and keeps no list of its own.
    call(labels, "set", {"C", b});
    EXPECT_EQ(call(front, "get", {"C"}), b);
    call(labels, "set", {"D", rt::Value("not a keyframe")});
    EXPECT_TRUE(call(front, "get", {"D"}).isNull());
    // With the whole map cleared, a lookup gives null and the player still updates.
    rt::setField(front, "_labels", rt::Value());
    EXPECT_TRUE(call(front, "get", {"B"}).isNull());
    EXPECT_NO_THROW(call(anim, "update", {0.5}));
}

// The text form goes through the engine's debug text, numbers at the debugger's precision.
TEST(AtlasQueries, TextFormIsTheEnginesDebugText) {
    const rt::Ref<OrbAnim> anim = controller();
    // Three decimals are kept, so 23.976543 is written as 23.977.
    anim->set_framerate(23.976543);
    const std::string text = rt::callMethod(rt::Value(anim), "toString", {}).toString();
    EXPECT_TRUE(text.starts_with("(symbolDictionary: {")) << text;
    EXPECT_TRUE(text.ends_with(" | framerate: 23.977)")) << text;
    EXPECT_EQ(rt::make<OrbAnim>(nullptr)->toString(), "(symbolDictionary: null | framerate: 0)");
}

TEST(AtlasQueries, TimelineLayerListEdits) {
    struct Case {
        int32_t index;
        std::vector<std::string> order;
    };
    // The list is A, B before the insertion. A negative index counts from the end, so -1 gives 2 -
    // 1 = 1, between the two. -10 still falls below zero and becomes 0, and 5 goes past the end
    // and appends.
    const Case cases[] = {{0, {"new", "A", "B"}}, {-1, {"A", "new", "B"}}, {5, {"A", "B", "new"}}, {-10, {"new", "A", "B"}}};
    for (const Case& c : cases) {
        auto timeline = rt::make<OrbTimeline>();
        timeline->add(rt::make<OrbLayer>(std::string("B")));
        // A layer added without an index goes to the front, which is why B is added before A to
        // get the order A, B.
        timeline->add(rt::make<OrbLayer>(std::string("A")));
        timeline->add(rt::make<OrbLayer>(std::string("new")), c.index);
        std::vector<std::string> names;
        for (const rt::Ref<OrbLayer>& layer : timeline->getList()) names.push_back(layer->name.value_or(""));
        EXPECT_EQ(names, c.order) << c.index;
    }
    auto timeline = rt::make<OrbTimeline>();
    const rt::Ref<OrbLayer> a = timeline->add(rt::make<OrbLayer>(std::string("A")));
    // Unlike add, get does not count a negative index from the end.
    EXPECT_FALSE(timeline->get(-1));
    EXPECT_FALSE(timeline->remove(rt::Value(rt::make<OrbLayer>(std::string("stranger")))));
    EXPECT_EQ(timeline->remove(rt::Value("A")), a);
    // Removal also cuts the layer's link to its timeline.
    EXPECT_EQ(a->_parent, nullptr);
    EXPECT_TRUE(timeline->getList().empty());

    auto keyframe = rt::make<OrbKeyFrame>(4, 2);
    auto element = rt::make<OrbElement>(std::string("x"));
    keyframe->add(element);
    const rt::Ref<OrbKeyFrame> copy = keyframe->clone();
    EXPECT_EQ(copy->toString(), "{index: 4, duration: 2}");
    // The clone is shallow: it lists the very same element object, so a change to the element
    // shows in both keyframes.
    EXPECT_EQ(copy->getList()[0], element);
    EXPECT_EQ(copy->callbacks, keyframe->callbacks);
    EXPECT_EQ(keyframe->remove(element), element);
    EXPECT_FALSE(keyframe->remove(element)) << "already taken out";
    // Neither cloning nor removal touches the element's parent. It still points at the first
    // keyframe, where a removed layer's parent is null.
    EXPECT_EQ(element->_parent, keyframe.get());
}

TEST(AtlasQueries, KeyframeEditsKeepTheLayerInOrder) {
    struct Case {
        const char* name;
        int changeDuration, changeIndex;  // of A, of B; -1 leaves it
        std::vector<int> expected;        // A index, A duration, B index, B duration, length
    };
    // A starts at 0 for 5 frames and B at 5 for 3. After each edit B must begin where A ends and
    // the layer must end with B: A grown to 7 pushes B to 7, and 7 + 3 gives length 10. Moving B
    // to 2 cuts A to 2 frames instead.
    const Case cases[] = {
        {"A grows", 7, -1, {0, 7, 7, 3, 10}},
        {"A shrinks", 3, -1, {0, 3, 3, 3, 6}},
        {"B moves back", -1, 2, {0, 2, 2, 5, 7}},
    };
    for (const Case& c : cases) {
        auto layer = rt::make<OrbLayer>(std::string("l"));
        auto a = layer->add(rt::make<OrbKeyFrame>(0, 5));
        auto b = layer->add(rt::make<OrbKeyFrame>(5, 3));
        if (c.changeDuration >= 0) a->set_duration(c.changeDuration);
        if (c.changeIndex >= 0) b->set_index(c.changeIndex);
        EXPECT_EQ((std::vector<int>{a->index, a->duration, b->index, b->duration, layer->get_length()}), c.expected)
            << c.name;
    }
}

}  // namespace
