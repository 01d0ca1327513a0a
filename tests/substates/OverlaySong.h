#pragma once

// The test song of the play state tests with the menu actions bound as the game binds them
// (pause and accept on ENTER, back on BACKSPACE, the arrows for the menu directions, R for
// reset), menu sounds and music written under "mods/", and helpers that press keys and step
// until a state of a class is current.

#include <string>

#include "../states/play/PlayStateSong.h"
#include "orb/input/keyboard/OrbKey.h"

class OverlaySong : public PlayStateSong {
protected:
    void SetUp() override {
        PlayStateSong::SetUp();
        const std::pair<const char*, int32_t> menuKeys[] = {
            {"pause", OrbKey::ENTER}, {"accept", OrbKey::ENTER}, {"back", OrbKey::BACKSPACE},
            {"ui_up", OrbKey::UP},    {"ui_down", OrbKey::DOWN}, {"ui_left", OrbKey::LEFT},
            {"ui_right", OrbKey::RIGHT}, {"reset", OrbKey::R}};
        for (const auto& [action, code] : menuKeys)
            Controls::instance->keyboardBinds->set(action, rt::make<rt::Array>(std::initializer_list<rt::Value>{code}));
        for (const char* name : {"scrollMenu", "cancelMenu", "confirmMenu"})
            silence(std::string("mods/sounds/") + name + ".ogg", 100);
        for (const char* name : {"menuTheme", "gameOver", "gameOverEnd", "breakfast"})
            silence(std::string("mods/music/") + name + ".ogg", 1000);
        silence("mods/sounds/zrk_loss_sfx.ogg", 100);
        const std::string font = read("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
        for (const char* name : {"gloamy.ttf", "vcr.ttf"}) write(std::string("mods/fonts/") + name, font);
    }

    // One press of a key: down for one step, then up for one step.
    void press(int32_t code) {
        keyDown(code);
        step();
        keyUp(code);
        step();
    }
    template <class S>
    static S* current() {
        return dynamic_cast<S*>(OrbG::get_state().get());
    }
    // The play state's open sub-state as S, or null.
    template <class S>
    static S* overlay() {
        return PlayState::instance ? dynamic_cast<S*>(PlayState::instance->subState.get()) : nullptr;
    }
    // A character file whose death animations come from the shared sheet: "firstDeath" of two
    // frames, then a looping "deathLoop" and a "deathConfirm".
    static void deathCharacter(const std::string& name) {
        const auto anim = [](const char* animName, const char* prefix, bool loop) {
            return std::string(R"({"anim":")") + animName + R"(","name":")" + prefix +
                   R"(","fps":24,"loop":)" + (loop ? "true" : "false") + "}";
        };
        write("mods/characters/" + name + ".json",
              R"({"image":"chars","scale":1,"sing_duration":4,"healthicon":"bf","healthbar_colors":[10,20,30],)"
              R"("position":[30,40],"camera_position":[0,0],"animations":[)" +
                  anim("firstDeath", "miss", false) + "," + anim("deathLoop", "idle", true) + "," +
                  anim("deathConfirm", "up", false) + "]}");
    }
};
