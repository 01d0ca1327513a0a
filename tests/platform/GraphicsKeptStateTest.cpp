// A drawing's state kept whole and put back: whatever was drawn on it since, it draws, bounds and
// goes on as it did before (its fill under way and its open outline carried on), and the kept
// state is not touched by the drawing after it.
#include <gtest/gtest.h>

#include <functional>

#include "DrawingOf.h"
#include "platform/display/BlendMode.h"

using platform::Graphics;

namespace {

// The drawing as the game leaves it: a rect filled red, and a green fill under way with its
// outline open at (18, 10).
void drawAsTheGame(Graphics& g) {
    g.beginFill(0xFF0000);
    g.drawRect(2, 2, 6, 4);
    g.beginFill(0x00FF00);
    g.moveTo(10, 10);
    g.lineTo(18, 10);
}

// What the game draws next: its outline closed and filled.
void goOnAsTheGame(Graphics& g) {
    g.lineTo(18, 18);
    g.lineTo(10, 18);
    g.endFill();
}

struct Drawn {
    const char* name;
    std::function<void(Graphics&)> draw;
};

const Drawn kDrawn[] = {
    {"a line style, then shapes and a curve",
     [](Graphics& g) {
         g.lineStyle(1, 0x0000FF, 1);
         g.drawCircle(5, 5, 3);
         g.curveTo(8, 0, 16, 4);
         g.drawEllipse(0, 0, 12, 6);
     }},
    {"a fill of its own", [](Graphics& g) { g.beginFill(0x0000FF); g.drawRoundRect(1, 1, 30, 20, 6); }},
    {"a clear", [](Graphics& g) { g.clear(); }},
    {"a clear and a new drawing", [](Graphics& g) { g.clear(); g.lineStyle(2, 0xFF); g.beginFill(0xFFFF00); g.drawRect(0, 0, 8, 8); }},
    {"the fill ended and a blend set", [](Graphics& g) { g.endFill(); g.overrideBlendMode(platform::BlendMode::ADD); g.lineTo(30, 30); }},
    {"the outline moved", [](Graphics& g) { g.moveTo(0, 0); g.lineTo(4, 0); }},
};

}  // namespace

TEST(GraphicsKeptState, APutBackDrawingDrawsAndGoesOnAsBefore) {
    Graphics reference;
    drawAsTheGame(reference);
    goOnAsTheGame(reference);
    const std::string expected = drawingOf(reference);
    for (const Drawn& d : kDrawn) {
        SCOPED_TRACE(d.name);
        Graphics g;
        drawAsTheGame(g);
        const uint64_t changes = g.stateChanges();
        const rt::Ref<rt::Object> kept = g.keepState();
        EXPECT_EQ(g.stateChanges(), changes) << "keeping is no change";
        d.draw(g);
        EXPECT_NE(g.stateChanges(), changes);
        g.putBackState(*kept);
        goOnAsTheGame(g);
        EXPECT_EQ(drawingOf(g), expected);
    }
}

// The drawing changed after a keep draws what it was given, the kept state what it held; a kept
// state is put back once, and what is no kept state of a drawing is left alone.
TEST(GraphicsKeptState, AKeptStateIsTheDrawingsAsItWasKept) {
    Graphics g;
    drawAsTheGame(g);
    const rt::Ref<rt::Object> kept = g.keepState();
    kDrawn[0].draw(g);
    Graphics changed;
    drawAsTheGame(changed);
    kDrawn[0].draw(changed);
    const std::string drawnSince = drawingOf(changed);

    Graphics other;
    other.putBackState(*kept);
    goOnAsTheGame(other);
    Graphics reference;
    drawAsTheGame(reference);
    goOnAsTheGame(reference);
    EXPECT_EQ(drawingOf(other), drawingOf(reference)) << "the kept state holds the drawing as it was kept";
    EXPECT_EQ(drawingOf(g), drawnSince) << "the drawing holds what was drawn since";

    const std::string now = drawingOf(g);
    const uint64_t changes = g.stateChanges();
    g.putBackState(*kept);
    g.putBackState(*rt::make<rt::Object>());
    g.putBackState(reference);
    EXPECT_EQ(g.stateChanges(), changes);
    EXPECT_EQ(drawingOf(g), now);
}
