#pragma once

// The song's game with the menus a player goes to after a song (MenusWork), bound to the game's
// menu keys, and two weeks for the story menu to choose between.

#include <string>

#include "../MenusWork.h"
#include "PlayStateSong.h"

class MenusAfterTheSong : public MenusWork<PlayStateSong> {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        for (const auto& [action, code] : kMenuKeys)
            Controls::instance->keyboardBinds->set(action, rt::make<rt::Array>(std::initializer_list<rt::Value>{code}));
        // Two weeks, so that the story menu has a selection to move.
        for (const char* name : {"first", "second"})
            write(std::string("mods/weeks/") + name + ".json",
                  std::string(R"({"songs": [["Test", "dad", [0, 0, 0]]], "weekCharacters": ["", "", ""], "storyName": ")") +
                      name + R"(", "startUnlocked": true})");
        TitleState::initialized = true;
    }
    void TearDown() override {
        TitleState::initialized = false;
        PlayStateSong::TearDown();
    }

    // The song with a script (HScript; none when empty), played by the computer for up to `frames`
    // or to its end, and then left for song selection if it is still on; whether it was left
    // within them, and what the console said meanwhile.
    bool playAndLeave(const std::string& hscript, int32_t frames, std::string* console = nullptr) {
        if (!hscript.empty()) write("mods/scripts/a.hx", hscript);
        chart({"[500,0,0]"}, 1500);
        testing::internal::CaptureStdout();
        EXPECT_NO_THROW({
            play();
            // Gone already when its script destroyed it.
            if (PlayState::instance) PlayState::instance->cpuControlled = true;
            stepUntil(songLeft, frames);
        });
        const bool left = songLeft();
        if (!left) EXPECT_NO_THROW(enter(rt::make<FreeplayState>()));
        const std::string said = testing::internal::GetCapturedStdout();
        if (console) *console = said;
        EXPECT_TRUE(songLeft()) << "the song is left";
        return left;
    }
    static bool songLeft() { return OrbG::get_state() && !dynamic_cast<PlayState*>(OrbG::get_state().get()); }

private:
    static constexpr std::pair<const char*, int32_t> kMenuKeys[] = {
        {"ui_up", OrbKey::UP}, {"ui_down", OrbKey::DOWN}, {"accept", OrbKey::ENTER}, {"back", OrbKey::ESCAPE}};
};
