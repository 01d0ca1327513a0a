#include <gtest/gtest.h>

#include "LuaHost.h"
#include "orb/OrbSprite.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/watch/Tracker.h"
#include "vorpalua/HScript.h"

namespace {

class DebuggerScriptsTest : public LuaGame {
protected:
    void TearDown() override {
        Tooltip::_tooltips->items.clear();
        Tooltip::_container = nullptr;
        LuaGame::TearDown();
    }
};

// A mod script builds the overlay by class name: a layer on the display list, a tracker window
// over a sprite, a watch window and the interaction window.
TEST_F(DebuggerScriptsTest, LuaCreatesTheWindowsByClassName) {
    state->variables->set("hero", rt::Value(rt::make<OrbSprite>(40, 30)));
    const auto script = source(
        "luaDebugMode = true\n"
        "function go()\n"
        "  createInstance('layer', 'openfl.display.Sprite')\n"
        "  callMethodFromClass('orb.system.debug.Tooltip', 'init', {instanceArg('layer')})\n"
        "  createInstance('tracker', 'orb.system.debug.watch.Tracker', {'hero', nil, 120, 60})\n"
        "  callMethod('tracker.reposition', {getProperty('hero.x'), getProperty('hero.y')})\n"
        "  createInstance('watch', 'orb.system.debug.watch.Watch', {'Watch', nil, 80, 40, false})\n"
        "  createInstance('tools', 'orb.system.debug.interaction.Interaction', {instanceArg('layer')})\n"
        "  for _, name in ipairs({'tracker', 'watch', 'tools'}) do callMethod('layer.addChild', {instanceArg(name)}) end\n"
        "  return {getProperty('tracker.x'), getProperty('tracker._width'), getProperty('tools._tools.length'),\n"
        "          getProperty('layer.numChildren')}\n"
        "end\n"
        "function broken() createInstance('broken', 'orb.system.debug.interaction.Interaction', {}) end\n"
        "function usedAfterDestroy() callMethod('watch.destroy') callMethod('watch.updateSize') end");
    // The layer holds the three windows, the cursor layer and four tooltips (three buttons and
    // the transform readout).
    EXPECT_EQ(script->call("go").toString(), "[40,120,4,8]");
    auto* tracker = state->variables->get("tracker").as<Tracker>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->_title->text(), "hero");
    auto* tools = state->variables->get("tools").as<Interaction>();
    ASSERT_NE(tools, nullptr);
    // A window without its container and a destroyed window used again: each call ends in a
    // script error in the log, and the game goes on.
    EXPECT_TRUE(logged().empty());
    script->call("broken");
    script->call("usedAfterDestroy");
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Null Object Reference"), std::string::npos);
    EXPECT_NE(lines[1].find("Null Object Reference"), std::string::npos);
    tools->destroy();
    tracker->destroy();
}

TEST_F(DebuggerScriptsTest, HScriptCreatesTheWindowsByClassName) {
    auto made = HScript::create(rt::Value(),
                                "import openfl.display.Sprite;\n"
                                "import orb.system.debug.Tooltip;\n"
                                "import orb.system.debug.watch.Tracker;\n"
                                "import orb.system.debug.interaction.Interaction;\n"
                                "var layer = new Sprite();\n"
                                "Tooltip.init(layer);\n"
                                "var tracker = new Tracker('T', null, 100, 50);\n"
                                "var tools = new Interaction(layer);\n"
                                "var result = [tracker._width, tools._tools.length, tools._width];\n"
                                "tools.destroy();\n"
                                "tracker.destroy();\n"
                                "result");
    EXPECT_EQ(made->returnValue.toString(), "[100,4,60]");
    made->destroy();
    EXPECT_THROW(HScript::create(rt::Value(), "import orb.system.debug.interaction.Interaction; new Interaction(null)"),
                 rt::Error);
}

}  // namespace
