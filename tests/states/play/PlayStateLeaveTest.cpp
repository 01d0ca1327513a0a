// A frame error that no repair mends, while a song's scripts run: the song ends and the game goes
// back to the menu the song came from, which shows the error; the script log and the console get
// it too, and the save keeps what it held.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayStateSong.h"
#include "backend/Highscore.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "states/StoryMenuState.h"
#include "vorpalua/DebugLuaText.h"

namespace {

class PlayStateLeave : public PlayStateSong {
protected:
    // The song with a script running, whose frames then fail on an error of their own.
    rt::Ref<PlayState> failingSong() {
        write("mods/scripts/a.lua", "function onCreatePost() end");
        chart({"[500,0,0]"}, 6000);
        const auto state = play();
        state->updateIconsScale = rt::Value(rt::makeFunction("fault", 1, [](std::span<const rt::Value>) -> rt::Value {
            throw rt::Error(rt::Value("fault of the frame"));
        }));
        return state;
    }
    static std::vector<std::string> logLines(const PlayState& state) {
        std::vector<std::string> lines;
        if (state.luaDebugGroup && state.luaDebugGroup->members)
            for (const rt::Value& member : state.luaDebugGroup->members->items)
                if (const auto* line = member.as<DebugLuaText>(); line && line->alive) lines.push_back(line->text);
        return lines;
    }
    static bool anyHolds(const std::vector<std::string>& lines, const std::string& piece) {
        const auto holds = [&](const std::string& line) { return line.find(piece) != std::string::npos; };
        return std::any_of(lines.begin(), lines.end(), holds);
    }
};

TEST_F(PlayStateLeave, TheSongIsLeftForSongSelectionShowingTheError) {
    Highscore::saveScore("other", 500, 1);
    const auto state = failingSong();
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(step());
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("fault of the frame"), std::string::npos) << console;
    EXPECT_TRUE(anyHolds(logLines(*state), "fault of the frame"));
    EXPECT_TRUE(state->endingSong);

    EXPECT_NO_THROW(step());
    const auto* menu = dynamic_cast<FreeplayState*>(OrbG::get_state().get());
    ASSERT_NE(menu, nullptr) << "song selection, at once";
    EXPECT_NE(menu->failureShown.find("fault of the frame"), std::string::npos) << menu->failureShown;
    // Song selection goes on, the error over it.
    EXPECT_NO_THROW(stepUntil([] { return false; }, 60));
    EXPECT_EQ(OrbG::get_state().get(), menu);

    rebindSave();
    Highscore::load();
    EXPECT_EQ(Highscore::getScore("other", 1), 500) << "the save kept its score";
    EXPECT_EQ(Highscore::getScore("test", 1), 0) << "the song left no score";
}

TEST_F(PlayStateLeave, AStorySongIsLeftForTheStoryMenu) {
    write("mods/weeks/week.json", R"({"songs": [["Test", "dad", [0, 0, 0]]], "weekCharacters": ["", "", ""],)"
                                  R"( "storyName": "week", "startUnlocked": true})");
    PlayState::isStoryMode = true;
    PlayState::storyPlaylist = rt::make<rt::Array>(std::initializer_list<rt::Value>{"test", "test"});
    failingSong();
    stepUntil([] { return dynamic_cast<StoryMenuState*>(OrbG::get_state().get()) != nullptr; }, 3);
    const auto* menu = dynamic_cast<StoryMenuState*>(OrbG::get_state().get());
    ASSERT_NE(menu, nullptr) << rt::className(rt::Value(OrbG::get_state()));
    EXPECT_NE(menu->failureShown.find("fault of the frame"), std::string::npos) << menu->failureShown;
}

// A script that destroys the play state itself leaves no screen to go on with.
TEST_F(PlayStateLeave, APlayStateItsScriptDestroyedIsLeft) {
    write("mods/scripts/a.hx", "function onSongStart() { game.destroy(); }");
    chart({"[500,0,0]"}, 6000);
    play();
    FreeplayState* menu = nullptr;
    EXPECT_NO_THROW(stepUntil([&] { return (menu = dynamic_cast<FreeplayState*>(OrbG::get_state().get())); }, 600));
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->failureShown, "");
}

// The error shown is the start of a long one.
TEST_F(PlayStateLeave, ALongErrorIsShownInPart) {
    write("mods/scripts/a.lua", "function onCreatePost() end");
    chart({"[500,0,0]"}, 6000);
    const auto state = play();
    state->updateIconsScale = rt::Value(rt::makeFunction("fault", 1, [](std::span<const rt::Value>) -> rt::Value {
        throw rt::Error(rt::Value(std::string(100000, 'x')));
    }));
    stepUntil([] { return dynamic_cast<FreeplayState*>(OrbG::get_state().get()) != nullptr; }, 3);
    const auto* menu = dynamic_cast<FreeplayState*>(OrbG::get_state().get());
    ASSERT_NE(menu, nullptr);
    EXPECT_LT(menu->failureShown.size(), 1000u);
    EXPECT_TRUE(menu->failureShown.ends_with("...")) << menu->failureShown.substr(menu->failureShown.size() - 10);
}

}  // namespace
