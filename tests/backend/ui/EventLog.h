#pragma once

// A state that records every widget event it receives as "<id>" (and the sender), and a keyboard
// script for the widget tests.

#include <SDL.h>

#include <string>
#include <vector>

#include "WidgetGame.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "orb/OrbState.h"

class EventLogState : public OrbState, public VorpaUIEvent {
    RT_CLASS(EventLogState);

public:
    void UIEvent(const std::string& id, const rt::Value& sender) override {
        ids.push_back(id);
        senders.push_back(sender);
    }
    std::vector<std::string> ids;
    std::vector<rt::Value> senders;
};

class WidgetKeys : public WidgetGame {
protected:
    // Plays a key script: lower-case letters, digits and punctuation are typed as they stand;
    // <name> presses a key: left, right, home, end, bs, del, ins, enter, esc, space, acute, tilde,
    // cedilla, up, down, alt, f1, or a letter or digit; the prefixes S- and C- hold Shift and Control
    // through the press (Shift goes down first, so the keyboard manager sees it held).
    void keys(const std::string& script) {
        for (size_t i = 0; i < script.size(); ++i) {
            if (script[i] != '<') {
                tap(static_cast<SDL_Keycode>(script[i]));
                continue;
            }
            const size_t close = script.find('>', i);
            std::string name = script.substr(i + 1, close - i - 1);
            i = close;
            uint16_t mod = KMOD_NONE;
            for (;;) {
                if (name.rfind("S-", 0) == 0) mod |= KMOD_LSHIFT;
                else if (name.rfind("C-", 0) == 0) mod |= KMOD_LCTRL;
                else break;
                name = name.substr(2);
            }
            if (mod & KMOD_LSHIFT) sdlKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
            if (mod & KMOD_LCTRL) sdlKey(true, SDLK_LCTRL, mod & KMOD_LCTRL);
            tap(keyNamed(name), mod);
            if (mod & KMOD_LCTRL) sdlKey(false, SDLK_LCTRL, mod & KMOD_LSHIFT);
            if (mod & KMOD_LSHIFT) sdlKey(false, SDLK_LSHIFT);
        }
    }

private:
    static SDL_Keycode keyNamed(const std::string& name) {
        static const std::pair<const char*, SDL_Keycode> named[] = {
            {"left", SDLK_LEFT},     {"right", SDLK_RIGHT},   {"home", SDLK_HOME},      {"end", SDLK_END},
            {"bs", SDLK_BACKSPACE},  {"del", SDLK_DELETE},    {"ins", SDLK_INSERT},     {"enter", SDLK_RETURN},
            {"esc", SDLK_ESCAPE},    {"space", SDLK_SPACE},   {"up", SDLK_UP},          {"down", SDLK_DOWN},
            {"alt", SDLK_LALT},      {"f1", SDLK_F1},
            // The dead acute and tilde keys and the c-cedilla key of a Portuguese keyboard.
            {"acute", 0xB4},         {"tilde", '~'},          {"cedilla", 0xE7},
        };
        for (const auto& [key, code] : named)
            if (name == key) return code;
        return static_cast<SDL_Keycode>(name[0]);
    }
};

// A recording state entered with the widget pictures known and no field holding the keyboard.
class WidgetInStateTest : public WidgetKeys {
protected:
    void SetUp() override {
        WidgetKeys::SetUp();
        knowWidgetImages();
        VorpaUIInputText::focusOn = nullptr;
        state = enterState(rt::make<EventLogState>());
    }
    void TearDown() override {
        VorpaUIInputText::focusOn = nullptr;
        WidgetKeys::TearDown();
    }

    rt::Ref<EventLogState> state;
};
