// A charter's session from start to end: the editor opened from the play state by the debug key
// on a generated song, the chart edited with the mouse and keys, every undoable edit undone and
// redone, the chart saved and read back by the game's chart loader.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ChartEditingGame.h"
#include "backend/Song.h"
#include "runtime/Json.h"
#include "states/LoadingState.h"
#include "states/PlayState.h"

namespace {

class ChartingStateEndToEndTest : public ChartEditingGame {
protected:
    void SetUp() override {
        ChartEditingGame::SetUp();
        previousPath = Song::chartPath;
    }
    void TearDown() override {
        Song::chartPath = previousPath;
        PlayState::chartingMode = false;
        ChartEditingGame::TearDown();
    }
    // The time of a row of the shown section at the 16th snap.
    double rowTime(int32_t row) const {
        const double start = editor->cachedSectionTimes->get(editor->curSec).toFloat();
        const double end = editor->cachedSectionTimes->get(editor->curSec + 1).toFloat();
        return start + (end - start) / 16 * row;
    }
    // The first row of the shown section whose cell in this lane holds no note.
    int32_t freeRow(int32_t lane) const {
        for (int32_t row = 0; row < 16; ++row) {
            bool taken = false;
            for (const rt::Value& v : editor->notes->items) {
                const MetaNote* n = v.as<MetaNote>();
                taken |= n->chartNoteData == lane && std::abs(n->strumTime - rowTime(row)) < (rowTime(1) - rowTime(0)) / 2;
            }
            if (!taken) return row;
        }
        return -1;
    }
    // Every note entry of a chart as text, sorted, and the tempo of each section.
    static std::vector<std::string> notesOf(const rt::Value& chart) {
        std::vector<std::string> out;
        for (const rt::Value& section : rt::getField(chart, "notes").asArray()->items)
            for (const rt::Value& note : rt::getField(section, "sectionNotes").asArray()->items)
                out.push_back(rt::Json::stringify(note));
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> temposOf(const rt::Value& chart) {
        std::vector<std::string> out;
        for (const rt::Value& section : rt::getField(chart, "notes").asArray()->items)
            out.push_back(rt::Value(rt::getField(section, "sectionBeats")).toString() + " " +
                          rt::getField(section, "changeBPM").toString() + " " + rt::getField(section, "bpm").toString());
        return out;
    }
    std::vector<std::string> sortedEntries() const {
        std::vector<std::string> out = chartEntries();
        std::sort(out.begin(), out.end());
        return out;
    }

    std::optional<std::string> previousPath;
};

TEST_F(ChartingStateEndToEndTest, EditsUndoneAndRedoneSaveAndReloadAsEdited) {
    // The song played from a mod's copy of its chart, which the editor then saves over.
    const std::string own = "mods/data/nocturnal-protocol/nocturnal-protocol.json";
    const std::string chart = rt::Json::stringify(Song::getChart("nocturnal-protocol"));
    std::filesystem::create_directories("mods/data/nocturnal-protocol");
    std::ofstream(own) << chart;
    Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
    ASSERT_EQ(Song::loadedChartFile, own);
    LoadingState::prepareToSong();
    enter(LoadingState::getNextState(rt::make<PlayState>(), false, false));
    PlayState* play = reach<PlayState>(1800);
    ASSERT_NE(play, nullptr);
    ASSERT_TRUE(framesUntil([&] { return play->startedCountdown; }, 600));
    tap(SDLK_7);
    editor = rt::Ref<ChartingState>(reach<ChartingState>());
    ASSERT_NE(editor, nullptr);
    ChartingState& e = *editor;
    frame();
    const std::vector<std::string> before = chartEntries();

    // Left clicks place a note at a free snapped row of each lane, and a click on one deletes it.
    for (int32_t lane = 0; lane < 8; ++lane) {
        const int32_t row = freeRow(lane);
        ASSERT_GE(row, 0) << lane;
        click(laneX(lane), rowY(row) + 7);
        ASSERT_NE(noteAt(rowTime(row), lane), nullptr) << lane;
    }
    const int32_t placed = e.notes->length();
    const MetaNote* last = e.selectedNotes->get(0).as<MetaNote>();
    const double lastTime = last->strumTime;
    click(laneX(7), rowY(static_cast<int32_t>(std::lround((lastTime - rowTime(0)) / (rowTime(1) - rowTime(0))))));
    EXPECT_EQ(e.notes->length(), placed - 1);
    EXPECT_EQ(noteAt(lastTime, 7), nullptr);

    // A right-button box selects the section's notes, Ctrl-drag moves them down two rows, Ctrl+X
    // cuts them and Ctrl+V pastes them into the next section, dropped by a click.
    boxSelect(laneX(0), rowY(0), laneX(7), rowY(7));
    const int32_t boxed = e.selectedNotes->length();
    ASSERT_GT(boxed, 0);
    sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
    mouseTo(laneX(3), rowY(2));
    mouseDown();
    sdlKey(false, SDLK_LCTRL);
    mouseTo(laneX(3), rowY(4));
    mouseUp();
    EXPECT_EQ(e.selectedNotes->length(), boxed);
    keyWith(SDLK_LCTRL, SDLK_x);
    EXPECT_EQ(e.notes->length(), placed - 1 - boxed);
    e.loadSection(1);
    keyWith(SDLK_LCTRL, SDLK_v);
    click(laneX(0), rowY(0));
    EXPECT_EQ(e.notes->length(), placed - 1);
    const std::vector<std::string> after = sortedEntries();
    ASSERT_NE(chartEntries(), before);

    // Every undoable step back to the identical chart, and forward again.
    const int32_t steps = e.undoActions->length();
    ASSERT_GE(steps, 8);
    for (int32_t i = 0; i < steps; ++i) keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(chartEntries(), before);
    for (int32_t i = 0; i < steps; ++i) keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(sortedEntries(), after);

    // Q and E lengthen and shorten the selected sustains, the three presses one undo step.
    ASSERT_GT(e.selectedNotes->length(), 0);
    MetaNote* held = e.selectedNotes->get(0).as<MetaNote>();
    const double sustain = held->sustainLength;
    tap(SDLK_e);
    tap(SDLK_e);
    tap(SDLK_q);
    EXPECT_GT(held->sustainLength, sustain);
    EXPECT_EQ(e.undoActions->length(), std::min(steps + 1, 15));
    EXPECT_EQ(rt::getField(e.undoActions->get(0), "name"), rt::Value("Sustain Length"));
    const std::vector<std::string> edited = sortedEntries();

    // Saved with Ctrl+S and read back by the game's loader: notes, sustains, types, tempo and
    // events as edited.
    keyWith(SDLK_LCTRL, SDLK_s);
    EXPECT_EQ(e.outputTxt->text, "Saved to " + own);
    const rt::Value reloaded = Song::getChart("nocturnal-protocol");
    ASSERT_FALSE(reloaded.isNull());
    EXPECT_EQ(notesOf(reloaded), notesOf(PlayState::SONG));
    std::vector<std::string> editorNotes;
    for (const rt::Value& v : e.notes->items) editorNotes.push_back(rt::Json::stringify(rt::Value(v.as<MetaNote>()->songData)));
    std::sort(editorNotes.begin(), editorNotes.end());
    EXPECT_EQ(notesOf(reloaded), editorNotes);
    EXPECT_EQ(temposOf(reloaded), temposOf(PlayState::SONG));
    EXPECT_EQ(rt::Json::stringify(rt::getField(reloaded, "events")), rt::Json::stringify(rt::getField(PlayState::SONG, "events")));
    EXPECT_EQ(sortedEntries(), edited);
}

}  // namespace
