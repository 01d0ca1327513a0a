/*
 * Drives an FPSCounter with a hand-moved clock and checks what it shows. The fixture makes the
 * window and sets both frame rates before a test, then run moves the clock and calls the frame
 * handler. The tests read back text, colour and rate, and swap the updateText function.
 */
#include <gtest/gtest.h>

#include "../orb/ManualWindow.h"
#include "debug/FPSCounter.h"
#include "orb/OrbG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace {

class FPSCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = manualWindow(320, 180, &clock);
        // The rates are static and the first test changes drawFramerate, so they are set again for
        // each test.
        OrbG::updateFramerate = 60;
        OrbG::drawFramerate = 60;
    }
    // Runs `frames` frames `ms` apart; the overlay stamps each one.
    void run(FPSCounter& counter, int frames, double ms) {
        for (int i = 0; i < frames; ++i) {
            clock->advance(ms);
            // The cast drops the fraction that the clock keeps: a step of 1000.0 / 144 passes 6.
            counter.__enterFrame(static_cast<int32_t>(ms));
        }
    }

    std::unique_ptr<platform::Application> app;
    platform::ManualClock* clock = nullptr;
};

TEST_F(FPSCounterTest, RefreshesAfterFiftyMillisecondsWithRateCappedAndColour) {
    auto counter = rt::make<FPSCounter>(10, 3, 0xFFFFFF);
    EXPECT_EQ(counter->text(), "FPS: ");
    run(*counter, 4, 16);
    EXPECT_EQ(counter->text(), "FPS: ");
    run(*counter, 1, 16);
    EXPECT_TRUE(counter->text().starts_with("FPS: 5\nMemory: ")) << counter->text();
    EXPECT_EQ(counter->textColor() & 0xFFFFFF, 0xFF0000u);  // 5 is under half the draw rate

    run(*counter, 200, 1000.0 / 144);
    EXPECT_EQ(counter->currentFPS, 60);
    EXPECT_EQ(counter->textColor() & 0xFFFFFF, 0xFFFFFFu);

    // Half of 75 is 37.5, so 37 is red and 38 is not; a half rounded down to 37 would miss the
    // former.
    for (const auto& [fps, drawRate, red] : {std::tuple{29, 60, true}, {30, 60, false}, {37, 75, true}, {38, 75, false}}) {
        counter->currentFPS = fps;
        OrbG::drawFramerate = drawRate;
        rt::callValue(counter->updateText, {});
        EXPECT_EQ(counter->textColor() & 0xFFFFFF, red ? 0xFF0000u : 0xFFFFFFu) << fps << " at " << drawRate;
    }
}

TEST_F(FPSCounterTest, ScriptsReplaceTheTextFunctionByName) {
    auto counter = rt::make<FPSCounter>();
    int calls = 0;
    rt::setField(rt::Value(counter), "updateText",
                 rt::Value(rt::makeFunction("mine", 0, [&](std::span<const rt::Value>) { return ++calls, rt::Value(); })));
    run(*counter, 5, 16);
    // The 80 ms hold one refresh, and the replacement writes no text.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter->text(), "FPS: ");
    EXPECT_GT(rt::getProperty(rt::Value(counter), "memoryMegas").toFloat(), 0);
}

}  // namespace
