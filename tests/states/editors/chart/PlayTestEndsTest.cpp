// However a play test ends, the chart editor comes back with the chart as edited, its whole undo
// history (every step undoes and redoes as before) and the section it showed; the two ways that
// would leave the edits behind (a difficulty change, leaving charting mode) ask first.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ChartEditingGame.h"
#include "../content/DialogTestSupport.h"
#include "backend/Difficulty.h"
#include "states/FreeplayState.h"
#include "states/editors/content/Prompt.h"
#include "states/editors/content/WindowClose.h"
#include "runtime/Json.h"
#include "states/editors/content/VorpaJsonPrinter.h"
#include "substates/GameOverSubstate.h"
#include "substates/PauseSubState.h"

namespace {

class PlayTestEndsTest;
using Step = std::function<void(PlayTestEndsTest&, PlayState&)>;

struct PlayTestEnd {
    const char* name;
    Step end;
};

void PrintTo(const PlayTestEnd& c, std::ostream* os) { *os << c.name; }

class PlayTestEndsTest : public ChartEditingGame, public ::testing::WithParamInterface<PlayTestEnd> {
public:
    // Edits of every kind the history keeps, in the editor's second section: a note placed, one
    // placed and deleted, one placed and dragged two rows down.
    void edit() {
        tap(SDLK_d);
        ASSERT_EQ(editor->curSec, 1);
        click(laneX(0), rowY(0));
        click(laneX(1), rowY(2));
        click(laneX(1), rowY(2));
        click(laneX(2), rowY(4));
        sdlKey(true, SDLK_LCTRL, KMOD_LCTRL);
        mouseTo(laneX(2), rowY(4));
        mouseDown();
        sdlKey(false, SDLK_LCTRL);
        mouseTo(laneX(2), rowY(6));
        mouseUp();
    }
    std::vector<std::string> sortedEntries() const {
        std::vector<std::string> out = chartEntries();
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> stepNames() const {
        std::vector<std::string> out;
        for (const rt::Value& step : editor->undoActions->items) out.push_back(rt::getField(step, "name").toString());
        return out;
    }

    PlayState* playTest() {
        tap(SDLK_RETURN);
        PlayState* play = reach<PlayState>(1800);
        if (play) EXPECT_TRUE(framesUntil([&] { return play->startedCountdown; }, 600));
        return play;
    }
    // The pause menu opened with its key and the entry of that label chosen with the arrows.
    void choosePaused(const std::string& label) {
        tap(SDLK_RETURN);
        auto* menu = dynamic_cast<PauseSubState*>(game->_state->subState.get());
        ASSERT_NE(menu, nullptr);
        const auto& items = menu->menuItems->items;
        const auto at = std::find(items.begin(), items.end(), rt::Value(label));
        ASSERT_NE(at, items.end()) << label;
        for (auto i = items.begin(); i != at; ++i) tap(SDLK_DOWN);
        tap(SDLK_RETURN);
    }
    void die(PlayState& play) {
        play.set_health(0);
        ASSERT_TRUE(framesUntil([] { return GameOverSubstate::instance != nullptr; }, 120));
        frames(30);
    }
    // The question asked over the pause menu, answered with one of its buttons once settled.
    Prompt* asked() const {
        const OrbState* menu = game->_state->subState.get();
        return menu ? dynamic_cast<Prompt*>(menu->subState.get()) : nullptr;
    }
    void answer(bool accept) {
        frames(10);
        click(accept ? 540 : 740, 400);
        frames(2);
    }
};

const PlayTestEnd kEnds[] = {
    {"endSong", [](PlayTestEndsTest& t, PlayState&) { t.choosePaused("End Song"); }},
    {"pauseExit", [](PlayTestEndsTest& t, PlayState&) { t.choosePaused("Exit to menu"); }},
    {"chartEditorKey", [](PlayTestEndsTest& t, PlayState&) { t.tap(SDLK_7); }},
    // The way the game leaves a song stopped by an error.
    {"songError",
     [](PlayTestEndsTest&, PlayState& play) {
         MusicBeatState::switchState(play.leaveAfterFailure(rt::Error(rt::Value("broke"))));
     }},
    {"gameOverEscape",
     [](PlayTestEndsTest& t, PlayState& play) {
         t.die(play);
         t.tap(SDLK_ESCAPE);
     }},
    {"retryThenExit",
     [](PlayTestEndsTest& t, PlayState& play) {
         t.die(play);
         t.tap(SDLK_RETURN);
         PlayState* again = nullptr;
         ASSERT_TRUE(t.framesUntil([&] {
             again = t.current<PlayState>();
             return again && again != &play && again->startedCountdown && !again->subState;
         }));
         EXPECT_TRUE(PlayState::chartingMode) << "the retry is a play test still";
         t.choosePaused("Exit to menu");
     }},
};

TEST_P(PlayTestEndsTest, TheEditorComesBackWithTheChartItsHistoryAndItsView) {
    editor = rt::Ref<ChartingState>(openEditor());
    ASSERT_NE(editor, nullptr);
    const std::string opened = editor->chartText();
    edit();
    const std::string edited = editor->chartText();
    const std::vector<std::string> editedEntries = sortedEntries();
    const std::vector<std::string> steps = stepNames();
    ASSERT_EQ(steps, (std::vector<std::string>{"Move Note", "Add Note", "Delete Note", "Add Note", "Add Note"}));
    ASSERT_TRUE(editor->hasUnsavedEdits());

    PlayState* play = playTest();
    ASSERT_NE(play, nullptr);
    GetParam().end(*this, *play);
    ChartingState* back = reach<ChartingState>(1800);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back, editor.get());
    editor = rt::Ref<ChartingState>(back);
    frame();
    EXPECT_EQ(editor->chartText(), edited);
    EXPECT_TRUE(editor->hasUnsavedEdits());
    EXPECT_EQ(editor->curSec, 1) << "the section left";
    EXPECT_EQ(stepNames(), steps);

    for (size_t i = 0; i < steps.size(); ++i) keyWith(SDLK_LCTRL, SDLK_z);
    EXPECT_EQ(editor->chartText(), opened) << "every step undone";
    EXPECT_FALSE(editor->hasUnsavedEdits());
    for (size_t i = 0; i < steps.size(); ++i) keyWith(SDLK_LCTRL, SDLK_y);
    EXPECT_EQ(sortedEntries(), editedEntries) << "and redone";
}

INSTANTIATE_TEST_SUITE_P(Ends, PlayTestEndsTest, ::testing::ValuesIn(kEnds),
                         [](const auto& info) { return std::string(info.param.name); });

// A difficulty change and leaving charting mode would play on without the editor: with unsaved
// edits they ask, and Cancel keeps the play test, whose end still brings the edits back.
TEST_F(PlayTestEndsTest, LeavingChartingModeOrTheDifficultyAsksWhileEditsAreUnsaved) {
    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Easy", "Normal", "Hard"});
    editor = rt::Ref<ChartingState>(openEditor());
    ASSERT_NE(editor, nullptr);
    click(laneX(0), rowY(0));
    const std::string edited = editor->chartText();
    PlayState* play = playTest();
    ASSERT_NE(play, nullptr);

    choosePaused("Leave Charting Mode");
    ASSERT_NE(asked(), nullptr);
    answer(false);
    EXPECT_TRUE(PlayState::chartingMode);
    choosePaused("Change Difficulty");
    tap(SDLK_DOWN);
    tap(SDLK_RETURN);
    ASSERT_NE(asked(), nullptr);
    answer(false);
    EXPECT_TRUE(PlayState::chartingMode);
    EXPECT_EQ(current<PlayState>(), play);
    tap(SDLK_ESCAPE);

    choosePaused("End Song");
    editor = rt::Ref<ChartingState>(reach<ChartingState>(1800));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->chartText(), edited);

    // Accepted, the play test becomes a normal play, whose exit goes to the song list.
    play = playTest();
    ASSERT_NE(play, nullptr);
    choosePaused("Leave Charting Mode");
    ASSERT_NE(asked(), nullptr);
    answer(true);
    play = reach<PlayState>(1800);
    ASSERT_NE(play, nullptr);
    EXPECT_FALSE(PlayState::chartingMode);
    ASSERT_TRUE(framesUntil([&] { return play->startedCountdown; }, 600));
    choosePaused("Exit to menu");
    EXPECT_NE(reach<FreeplayState>(1800), nullptr);
}

// The window's close during a play test keeps the kept chart's unsaved edits in a backup, which
// the next start names.
TEST_F(PlayTestEndsTest, ClosingTheWindowDuringAPlayTestKeepsTheEditsInABackup) {
    windowclose::install(app->stage());
    editor = rt::Ref<ChartingState>(openEditor());
    ASSERT_NE(editor, nullptr);
    click(laneX(0), rowY(0));
    const std::string edited = editor->chartText();
    ASSERT_NE(playTest(), nullptr);
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(app->window());
    SDL_PushEvent(&close);
    EXPECT_FALSE(app->runFrame());
    const std::optional<std::string> named = windowclose::takeNote();
    ASSERT_TRUE(named);
    const rt::Value kept = rt::Json::parse(dialogtest::readFile(named->substr(named->rfind('\n') + 1)));
    kept.asRecord()->remove("__original_path");
    EXPECT_EQ(VorpaJsonPrinter::print(kept, std::vector<std::string>{"sectionNotes", "events"}), edited);
}

}  // namespace
