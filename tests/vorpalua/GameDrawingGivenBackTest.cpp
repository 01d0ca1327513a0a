// A script that draws on a vector drawing of the game's (a sprite's graphics the game made and
// drew on, a fill under way and its outline open), in HScript and in Lua: once the script has
// ended, the switch gives the drawing back as the game left it, so that what the game draws next,
// its bounds and its pixels are those of a drawing no script touched. A script that draws each
// frame draws into the same buffers from its second frame on (the drawing is kept once, not at
// each call), and a drawing the script made itself stays as the script made it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/DrawingOf.h"
#include "LuaHost.h"
#include "platform/display/Sprite.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"

namespace {

using quorvex::rune::Rune;

// The game's sprite; a sprite a script hands the test, and the buffer its drawing's numbers are
// in as a script looks, both held natively, out of any record.
class HeldDrawing : public rt::Object {
    RT_CLASS(HeldDrawing);

public:
    static inline rt::Ref<platform::Sprite> sprite;
    static inline rt::Ref<platform::Sprite> handed;
    static inline std::vector<const double*> buffers;
    static void hand(const rt::Ref<platform::Sprite>& made) { handed = made; }
    static void look() { buffers.push_back(sprite->graphics()->floats().data()); }
};

}  // namespace

RT_REFLECT(HeldDrawing, "tests.HeldDrawing", rt::Object) {
    r.staticField("sprite", &HeldDrawing::sprite);
    r.staticMethod("hand", &HeldDrawing::hand);
    r.staticMethod("look", &HeldDrawing::look);
}

namespace {

enum class Language { HScript, Lua };

// A call of a drawing's method: its name and its arguments as both languages write them.
struct Call {
    const char* method;
    const char* args;
};

// The script whose `draw` makes the calls on the game's drawing, with a look after each when
// `looks`.
std::string scriptOf(const std::vector<Call>& calls, Language language, bool looks) {
    std::string text;
    if (language == Language::HScript) {
        text = "import tests.HeldDrawing;\nfunction draw() {\n  var g = HeldDrawing.sprite.graphics;\n";
        for (const Call& c : calls)
            text += "  g." + std::string(c.method) + "(" + c.args + ");\n" + (looks ? "  HeldDrawing.look();\n" : "");
        return text + "}\n";
    }
    text = "function draw()\n";
    for (const Call& c : calls)
        text += "  callMethodFromClass('tests.HeldDrawing', 'sprite.graphics." + std::string(c.method) + "', {" + c.args + "})\n" +
                (looks ? "  callMethodFromClass('tests.HeldDrawing', 'look', {})\n" : "");
    return text + "end\n";
}

void drawAsTheGame(platform::Graphics& g) {
    g.beginFill(0xFF0000);
    g.drawRect(2, 2, 6, 4);
    g.beginFill(0x00FF00);
    g.moveTo(10, 10);
    g.lineTo(18, 10);
}

void goOnAsTheGame(platform::Graphics& g) {
    g.lineTo(18, 18);
    g.lineTo(10, 18);
    g.endFill();
}

class GameDrawingGivenBackTest : public LuaGame {
protected:
    void TearDown() override {
        HeldDrawing::sprite = nullptr;
        HeldDrawing::handed = nullptr;
        Rune::destroyAll();
        LuaGame::TearDown();
    }

    // A script of the language, run: `draw` called once a frame for `frames` frames, and ended.
    void runScript(const std::string& text, Language language, int32_t frames) {
        rt::Ref<Rune> hscript;
        rt::Ref<GroobaLua> lua;
        if (language == Language::HScript) hscript = Rune::create(text, rt::Value(rt::make<quorvex::rune::RuneConfig>("drawing")));
        else lua = source(text);
        for (int32_t frame = 0; frame < frames; ++frame) {
            if (hscript) hscript->call("draw");
            else lua->call("draw");
            step();
        }
        if (hscript) hscript->destroy();
        else lua->stop();
    }
};

const char* nameOf(Language language) { return language == Language::HScript ? "HScript" : "Lua"; }

TEST_F(GameDrawingGivenBackTest, WhatAScriptDrewOnTheGamesDrawingIsGivenBack) {
    struct Case {
        const char* name;
        std::vector<Call> calls;
        int32_t frames;
    };
    const Case cases[] = {
        {"a line style, then shapes and a curve",
         {{"lineStyle", "1, 1, 1"}, {"drawCircle", "5, 5, 3"}, {"curveTo", "8, 0, 16, 4"}, {"drawEllipse", "0, 0, 12, 6"}},
         1},
        {"a fill of its own", {{"beginFill", "255, 1"}, {"drawRect", "1, 1, 30, 20"}}, 1},
        {"a clear", {{"clear", ""}}, 1},
        {"cleared and drawn each frame", {{"clear", ""}, {"lineStyle", "2, 255, 1"}, {"beginFill", "65280, 1"}, {"drawRect", "0, 0, 8, 8"}}, 5},
    };
    const rt::Ref<platform::Sprite> reference = rt::make<platform::Sprite>();
    drawAsTheGame(*reference->graphics());
    goOnAsTheGame(*reference->graphics());
    const std::string expected = drawingOf(*reference->graphics());
    const platform::Rectangle expectedBounds = reference->getBounds(reference.get());
    for (const Language language : {Language::HScript, Language::Lua}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(language)) + ": " + c.name);
            HeldDrawing::sprite = rt::make<platform::Sprite>();
            platform::Graphics& g = *HeldDrawing::sprite->graphics();
            drawAsTheGame(g);
            const uint64_t asTheGameLeftIt = g.stateChanges();
            HeldDrawing::buffers.clear();
            runScript(scriptOf(c.calls, language, c.frames > 1), language, c.frames);
            EXPECT_NE(g.stateChanges(), asTheGameLeftIt) << "the script drew";
            // From the second frame on, every call draws into the buffers of the one before.
            const std::vector<const double*>& looked = HeldDrawing::buffers;
            if (c.frames > 1) {
                ASSERT_EQ(looked.size(), c.calls.size() * c.frames);
                for (size_t i = c.calls.size() + 1; i < looked.size(); ++i) EXPECT_EQ(looked[i], looked[i - 1]) << "call " << i;
            }
            enter(rt::make<MusicBeatState>());
            goOnAsTheGame(g);
            EXPECT_EQ(HeldDrawing::sprite->getBounds(HeldDrawing::sprite.get()), expectedBounds);
            EXPECT_EQ(drawingOf(g), expected);
        }
    }
}

TEST_F(GameDrawingGivenBackTest, ADrawingTheScriptMadeStaysAsItMadeIt) {
    const std::string scripts[] = {
        "import tests.HeldDrawing;\nimport openfl.display.Sprite;\nfunction draw() {\n  var s = new Sprite();\n"
        "  s.graphics.lineStyle(1, 1, 1);\n  s.graphics.beginFill(255, 1);\n  s.graphics.drawCircle(8, 8, 4);\n  HeldDrawing.hand(s);\n}\n",
        "function draw()\n  createInstance('mine', 'openfl.display.Sprite')\n  callMethod('mine.graphics.lineStyle', {1, 1, 1})\n"
        "  callMethod('mine.graphics.beginFill', {255, 1})\n  callMethod('mine.graphics.drawCircle', {8, 8, 4})\n"
        "  callMethodFromClass('tests.HeldDrawing', 'hand', {instanceArg('mine')})\nend\n"};
    platform::Graphics expected;
    expected.lineStyle(1, 1, 1);
    expected.beginFill(255, 1);
    expected.drawCircle(8, 8, 4);
    const std::string drawn = drawingOf(expected);
    for (const Language language : {Language::HScript, Language::Lua}) {
        SCOPED_TRACE(nameOf(language));
        HeldDrawing::handed = nullptr;
        runScript(scripts[language == Language::HScript ? 0 : 1], language, 1);
        ASSERT_TRUE(HeldDrawing::handed);
        enter(rt::make<MusicBeatState>());
        EXPECT_EQ(drawingOf(*HeldDrawing::handed->graphics()), drawn);
    }
}

}  // namespace
