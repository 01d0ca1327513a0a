// Charts no editor writes open without a crash or a hang: lanes outside the grid, negative times,
// lengths that are no number, a crowded section, thousands of tempo changes and no sections.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ChartEditingGame.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

namespace {

using ChartingStateHostileChartsTest = ChartEditingGame;

TEST_F(ChartingStateHostileChartsTest, OpenWithoutACrashOrAHang) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        std::function<rt::Value()> make;
        int32_t notes;    // note sprites the editor holds
        int32_t unshown;  // of them, those the grid has no place for
    } cases[] = {
        {"lanes outside 0-7", [] { return chart(2, {note(0, -3), note(150, 8), note(300, 1000000), note(450, 2)}); }, 4, 3},
        {"negative times", [] { return chart(2, {note(-1e9, 0), note(-1, 5), note(300, 1)}); }, 3, 0},
        {"lengths that are no number",
         [nan] {
             return chart(2, {note(0, 0, nan), note(150, 1, std::numeric_limits<double>::infinity()), note(300, 2, -1e308)});
         },
         3, 0},
        {"100,000 notes in one section",
         [] {
             std::vector<rt::Value> many;
             many.reserve(100000);
             for (int32_t i = 0; i < 100000; ++i) many.push_back(note(i * 0.024, i % 8));
             return chart(1, many);
         },
         100000, 0},
        {"10,000 tempo changes",
         [] {
             rt::Value song = chart(10000, {note(0, 0), note(2400, 5)});
             const rt::Array& sections = *rt::getField(song, "notes").asArray();
             for (int32_t i = 0; i < sections.length(); ++i) {
                 rt::setField(sections.get(i), "changeBPM", true);
                 rt::setField(sections.get(i), "bpm", 60 + i % 200);
             }
             return song;
         },
         2, 0},
        {"no sections", [] { return chart(0, {}); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartingState& e = editorOn(c.make());
        ASSERT_EQ(current<ChartingState>(), &e);
        EXPECT_EQ(e.notes->length(), c.notes);
        const std::string report = "Notes not shown (no lane or time on the grid): " + std::to_string(c.unshown) +
                                   "; they stay in the chart.";
        EXPECT_EQ(e.outputTxt->text == report, c.unshown > 0) << e.outputTxt->text;
        if (c.unshown > 0) EXPECT_EQ(e.curRenderedNotes->length, c.notes - c.unshown) << "all in the first section";
        for (int32_t i = 0; i < 3; ++i) frame();
        // Scripts walk every section, and beyond.
        const rt::Value self(editor);
        for (const rt::Value& sec : {rt::Value(0), rt::Value(1), rt::Value(-1), rt::Value(9999), rt::Value(2147483647),
                                     rt::Value(), rt::Value(nan), rt::Value(1e308), rt::Value("x")}) {
            try {
                rt::callMethod(self, "loadSection", std::vector<rt::Value>{sec});
            } catch (const rt::Error&) {
            }
        }
        EXPECT_NO_THROW(e.loadSection());
        tap(SDLK_d);
        tap(SDLK_a);
        frame();
        // What the grid could not show is still in the chart it writes.
        e.updateChartData();
        int32_t kept = 0;
        if (const rt::Array* sections = rt::getField(PlayState::SONG, "notes").asArray())
            for (const rt::Value& section : sections->items) kept += rt::getField(section, "sectionNotes").asArray()->length();
        EXPECT_EQ(kept, c.notes);
        editor = nullptr;
    }
}

}  // namespace
