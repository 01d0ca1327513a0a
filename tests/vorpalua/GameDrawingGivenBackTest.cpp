// A script that draws on a vector drawing of the game's (a sprite's graphics the game made and
// drew on, a fill under way and its outline open), in HScript and in Lua: once the script has
// ended, the switch gives the drawing back as the game left it, so that what the game draws next,
// its bounds and its pixels are those of a drawing no script touched. A script that draws each
// frame draws into the same buffers from its second frame on (the drawing is kept once, not at
// each call), and a drawing the script made itself stays as the script made it. So it is when the
// script called none of the drawing's methods, only the game's code that draws on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/DrawingOf.h"
#include "LuaHost.h"
#include "platform/display/Sprite.h"
#include "runtime/Function.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"

namespace {

using quorvex::rune::Rune;

// What the game's methods below draw: a square of `size` in an outline, after a clear when
// `clears`.
void drawSquare(platform::Graphics& g, double size, bool clears) {
    if (clears) g.clear();
    g.lineStyle(2, 0xFF, 1);
    g.beginFill(0xFF00);
    g.drawRect(1, 1, size, size);
}

// A sprite of the game's whose own methods redraw its graphics: a method, and a property whose
// setter redraws.
class RedrawnSprite : public platform::Sprite {
    RT_CLASS(RedrawnSprite);

public:
    void redraw(double size, bool clears) { drawSquare(*graphics(), size, clears); }
    // The width of the square of `size` as drawn, measured on a scratch drawing of its own.
    double measure(double size) {
        platform::Graphics scratch;
        drawSquare(scratch, size, false);
        platform::BoundsAccumulator bounds;
        platform::addGraphicsBounds(scratch, platform::Matrix(), bounds);
        return bounds.rect().width;
    }
    double get_size() const { return size_; }
    double set_size(double size) {
        drawSquare(*graphics(), size, true);
        return size_ = size;
    }

private:
    double size_ = 0;
};

// A drawing two fields away from the game's object whose method draws on it.
class Frame : public rt::Object {
    RT_CLASS(Frame);

public:
    rt::Ref<platform::Sprite> sprite;
};
class Painter : public rt::Object {
    RT_CLASS(Painter);

public:
    rt::Ref<Frame> frame;
    void paint(double size) { drawSquare(*frame->sprite->graphics(), size, false); }
};

// The game's sprite; a sprite a script hands the test, and the buffer its drawing's numbers are
// in as a script looks, both held natively, out of any record. The game's objects whose methods
// draw on a drawing, and a native function of the game's that draws on the sprite's.
class HeldDrawing : public rt::Object {
    RT_CLASS(HeldDrawing);

public:
    static inline rt::Ref<platform::Sprite> sprite;
    static inline rt::Ref<platform::Sprite> handed;
    static inline std::vector<const double*> buffers;
    static inline rt::Ref<RedrawnSprite> redrawn;
    static inline rt::Ref<Painter> painter;
    static inline rt::Ref<rt::Function> paintNow;
    static void hand(const rt::Ref<platform::Sprite>& made) { handed = made; }
    static void look() { buffers.push_back(sprite->graphics()->floats().data()); }
};

}  // namespace

RT_REFLECT(RedrawnSprite, "tests.RedrawnSprite", platform::Sprite) {
    r.method("redraw", &RedrawnSprite::redraw);
    r.method("measure", &RedrawnSprite::measure);
    r.property("size", &RedrawnSprite::get_size, &RedrawnSprite::set_size);
}

RT_REFLECT(Frame, "tests.Frame", rt::Object) { r.field("sprite", &Frame::sprite); }

RT_REFLECT(Painter, "tests.Painter", rt::Object) {
    r.field("frame", &Painter::frame);
    r.method("paint", &Painter::paint);
}

RT_REFLECT(HeldDrawing, "tests.HeldDrawing", rt::Object) {
    r.staticField("sprite", &HeldDrawing::sprite);
    r.staticField("redrawn", &HeldDrawing::redrawn);
    r.staticField("painter", &HeldDrawing::painter);
    r.staticField("paintNow", &HeldDrawing::paintNow);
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
        HeldDrawing::redrawn = nullptr;
        HeldDrawing::painter = nullptr;
        HeldDrawing::paintNow = nullptr;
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

    // The script has ended: the game goes on drawing on the sprite, which then shows what a
    // sprite no script drew on shows, its bounds and its drawing.
    void expectAsIfUntouched(platform::Sprite& sprite) {
        enter(rt::make<MusicBeatState>());
        goOnAsTheGame(*sprite.graphics());
        const rt::Ref<platform::Sprite> untouched = rt::make<platform::Sprite>();
        drawAsTheGame(*untouched->graphics());
        goOnAsTheGame(*untouched->graphics());
        EXPECT_EQ(sprite.getBounds(&sprite), untouched->getBounds(untouched.get()));
        EXPECT_EQ(drawingOf(*sprite.graphics()), drawingOf(*untouched->graphics()));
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
            expectAsIfUntouched(*HeldDrawing::sprite);
        }
    }
}

// The drawing is no object the script called a method of: a method of the sprite that holds it,
// a property's setter of the sprite, a method of an object two fields away from it, a native
// function of the game's called as a function value (no call of any object's method around it).
TEST_F(GameDrawingGivenBackTest, WhatTheGamesCodeAScriptCalledDrewIsGivenBack) {
    struct Case {
        const char* name;
        const char* hscript;
        const char* lua;
        int32_t frames;
    };
    const Case cases[] = {
        {"the sprite's method, cleared first", "HeldDrawing.redrawn.redraw(12, true)",
         "callMethodFromClass('tests.HeldDrawing', 'redrawn.redraw', {12, true})", 1},
        {"the sprite's method, drawn over", "HeldDrawing.redrawn.redraw(9, false)",
         "callMethodFromClass('tests.HeldDrawing', 'redrawn.redraw', {9, false})", 1},
        {"the sprite's method each frame", "HeldDrawing.redrawn.redraw(12, true)",
         "callMethodFromClass('tests.HeldDrawing', 'redrawn.redraw', {12, true})", 4},
        {"the sprite's setter", "HeldDrawing.redrawn.size = 7", "setPropertyFromClass('tests.HeldDrawing', 'redrawn.size', 7)", 1},
        {"a method two fields away", "HeldDrawing.painter.paint(10)", "callMethodFromClass('tests.HeldDrawing', 'painter.paint', {10})",
         1},
        {"the game's function", "HeldDrawing.paintNow(11)", "callMethodFromClass('tests.HeldDrawing', 'paintNow', {11})", 1},
    };
    for (const Language language : {Language::HScript, Language::Lua}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(nameOf(language)) + ": " + c.name);
            HeldDrawing::redrawn = rt::make<RedrawnSprite>();
            HeldDrawing::sprite = HeldDrawing::redrawn;
            HeldDrawing::painter = rt::make<Painter>();
            HeldDrawing::painter->frame = rt::make<Frame>();
            HeldDrawing::painter->frame->sprite = HeldDrawing::sprite;
            HeldDrawing::paintNow = rt::makeFunction("paintNow", 1, [](std::span<const rt::Value> args) {
                drawSquare(*HeldDrawing::sprite->graphics(), args.empty() ? 0 : args[0].toFloat(), false);
                return rt::Value();
            });
            platform::Graphics& g = *HeldDrawing::sprite->graphics();
            drawAsTheGame(g);
            const uint64_t asTheGameLeftIt = g.stateChanges();
            HeldDrawing::buffers.clear();
            const std::string look = c.frames > 1 ? (language == Language::HScript ? "  HeldDrawing.look();\n"
                                                                                   : "  callMethodFromClass('tests.HeldDrawing', 'look', {})\n")
                                                  : "";
            const std::string text = language == Language::HScript
                                         ? "import tests.HeldDrawing;\nfunction draw() {\n  " + std::string(c.hscript) + ";\n" + look + "}\n"
                                         : "function draw()\n  " + std::string(c.lua) + "\n" + look + "end\n";
            runScript(text, language, c.frames);
            EXPECT_NE(g.stateChanges(), asTheGameLeftIt) << "the script's call drew";
            // From the second frame on, the drawing is kept no more: the game's method draws into
            // the buffers of the frame before.
            for (size_t i = 2; i < HeldDrawing::buffers.size(); ++i) EXPECT_EQ(HeldDrawing::buffers[i], HeldDrawing::buffers[i - 1]) << i;
            expectAsIfUntouched(*HeldDrawing::sprite);
        }
    }
}

// A drawing no reference owns (the game's code's scratch on the stack, gone as its call returns)
// is no place of the record's: a script calling that code many times over, and the give-back
// after, touch nothing of it.
TEST_F(GameDrawingGivenBackTest, AScratchDrawingOfTheGamesCodeIsNoPlace) {
    const std::string scripts[] = {
        "import tests.HeldDrawing;\nfunction draw() {\n  for (i in 0...3) w = HeldDrawing.redrawn.measure(4 + i);\n}\n",
        "function draw()\n  for i = 0, 2 do w = callMethodFromClass('tests.HeldDrawing', 'redrawn.measure', {4 + i}) end\nend\n"};
    for (const Language language : {Language::HScript, Language::Lua}) {
        SCOPED_TRACE(nameOf(language));
        HeldDrawing::redrawn = rt::make<RedrawnSprite>();
        HeldDrawing::sprite = HeldDrawing::redrawn;
        const uint64_t untouched = HeldDrawing::sprite->graphics()->stateChanges();
        runScript(scripts[language == Language::HScript ? 0 : 1], language, 2);
        enter(rt::make<MusicBeatState>());
        EXPECT_EQ(HeldDrawing::sprite->graphics()->stateChanges(), untouched);
        EXPECT_DOUBLE_EQ(HeldDrawing::redrawn->measure(4), 6) << "the square and its outline";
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
