#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "../../ErrorText.h"
#include "DebuggerGame.h"
#include "orb/OrbG.h"
#include "runtime/ClassInfo.h"

namespace {

using InstanceOperations = DebuggerGame;

rt::Value make(const char* name, std::vector<rt::Value> args = {}) {
    const rt::ClassInfo* c = rt::ClassInfo::byName(name);
    if (!c) throw std::runtime_error(std::string("no class ") + name);
    return c->construct(args);
}

// Operations of an object that need nothing of it answer when a script calls them on the object,
// as they do on the class.
TEST_F(InstanceOperations, ClassFunctionsAnswerOnTheirObjects) {
    const rt::Value noChildren = make("orb.input.mouse.OrbMouseEvent", {rt::Value(), {}, {}, {}, {}, false});
    const rt::Value children = make("orb.input.mouse.OrbMouseEvent", {rt::Value(), {}, {}, {}, {}, true});
    struct Case {
        rt::Value target;
        const char* name;
        std::vector<rt::Value> args;
        std::string expected;
    };
    const Case cases[] = {
        {rt::Value(OrbG::gamepads), "getModelFromDeviceName", {"Wireless Controller"}, "PS4"},
        {rt::Value(OrbG::gamepads), "findGamepadIndex", {rt::Value()}, "-1"},
        {make("orb.system.debug.completion.CompletionList", {5}), "startsWithExt", {"__x", "x"}, "1"},
        {make("orb.system.debug.interaction.tools.Transform"), "formatFloat", {0.785398}, "0.785"},
        {make("orb.system.debug.interaction.tools.Transform"), "getCursorNameByMarker", {2}, "transformScaleXY"},
        {make("orb.system.debug.completion.CompletionListEntry"), "initBitmapDatas", {}, "null"},
        {make("orb.system.debug.interaction.Interaction", {rt::Value(overlay)}), "belongsToDebugger", {rt::Value()},
         "false"},
        {rt::getField(rt::Value(rt::ClassInfo::byName("orb.input.mouse.OrbMouseEvent")), "globalManager"),
         "sortByMouseChildren", {noChildren, children}, "-1"},
        {make("orb.graphics.atlas.OrbAtlas", {"packed"}), "getNextPowerOfTwo", {129}, "256"},
        {make("orb.addons.display.OrbBackdrop"), "modMin", {150, 120, 0}, "30"},
        {make("orb.addons.display.OrbBackdrop"), "modMax", {50, 120, 1280}, "1250"},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.target.isNull()) << c.name;
        rt::Value result;
        EXPECT_EQ(errorOf([&] { result = rt::callMethod(c.target, c.name, c.args); }), "") << c.name;
        EXPECT_EQ(result.toString(), c.expected) << c.name;
        // The class keeps its own form.
        const rt::Value cls(rt::classOf(c.target));
        EXPECT_EQ(rt::callMethod(cls, c.name, c.args).toString(), c.expected) << c.name;
    }
    // What the cases made is destroyed, as a state switch destroys it (a debugger window holds
    // itself until then); the game's own managers stay.
    const rt::Value managers[] = {rt::Value(OrbG::gamepads), cases[7].target};
    for (const Case& c : cases)
        if (std::find(std::begin(managers), std::end(managers), c.target) == std::end(managers))
            c.target.as<rt::Object>()->destroy();
}

}  // namespace
