#pragma once

// The chart editor on a small chart of its own: sections of 4 beats at 100 BPM (2400 ms each, 150
// ms a step) with the notes and events a test gives, driven by real SDL mouse and keyboard events.
// `chartEntries` reads the edited chart back from the editor's sprites, as saving writes it.

#include <SDL.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "ChartEditorGame.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"

class ChartEditingGame : public ChartEditorGame {
protected:
    void TearDown() override {
        editor = nullptr;
        ChartEditorGame::TearDown();
    }

    static rt::Ref<rt::Array> list(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }
    static rt::Value note(double time, int32_t lane, double sustain = 0) {
        return rt::Value(list({time, lane, sustain}));
    }
    static rt::Value event(double time, const std::string& name, const std::string& v1 = "", const std::string& v2 = "") {
        return rt::Value(list({time, rt::Value(list({rt::Value(list({name, v1, v2}))}))}));
    }

    // A chart of `sections` sections of 4 beats at 100 BPM; each note goes into the section that
    // holds its time.
    static rt::Value chart(int32_t sections, const std::vector<rt::Value>& notes,
                           const std::vector<rt::Value>& events = {}) {
        auto list = rt::make<rt::Array>();
        for (int32_t i = 0; i < sections; ++i) {
            auto section = rt::make<rt::Record>();
            section->set("sectionNotes", rt::Value(rt::make<rt::Array>()));
            section->set("sectionBeats", 4);
            section->set("mustHitSection", true);
            section->set("gfSection", false);
            section->set("altAnim", false);
            section->set("changeBPM", false);
            section->set("bpm", 100);
            list->push(rt::Value(section));
        }
        for (const rt::Value& n : notes) {
            const int32_t s = std::clamp(static_cast<int32_t>(n.asArray()->get(0).toFloat() / 2400), 0, sections - 1);
            rt::getField(list->get(s), "sectionNotes").asArray()->push(n);
        }
        auto song = rt::make<rt::Record>();
        song->set("song", "Test");
        song->set("bpm", 100);
        song->set("speed", 1);
        song->set("notes", rt::Value(list));
        song->set("events", rt::Value(rt::make<rt::Array>(events)));
        song->set("format", "vorpa_v1");
        return rt::Value(song);
    }

    // The editor open on the chart, as the play state's chart-editor key opens it.
    ChartingState& editorOn(const rt::Value& song) {
        PlayState::SONG = song;
        editor = rt::make<ChartingState>();
        EXPECT_EQ(open(editor), editor.get());
        return *editor;
    }

    // Window points of the current section's grid at zoom 1: the centre of a lane's cell in a row
    // (lane -1 is the event column).
    int32_t laneX(int32_t lane) const {
        return static_cast<int32_t>(editor->gridBg->x) + ChartingState::GRID_SIZE * (lane + 1) + ChartingState::GRID_SIZE / 2;
    }
    int32_t rowY(int32_t row) const {
        return static_cast<int32_t>(editor->gridBg->y - editor->scrollY) + ChartingState::GRID_SIZE * row +
               ChartingState::GRID_SIZE / 2;
    }
    // A click with a modifier key held (SDLK_LSHIFT, SDLK_LCTRL, SDLK_LALT).
    void clickWith(SDL_Keycode modifier, int32_t x, int32_t y) {
        const uint16_t mod = modifier == SDLK_LSHIFT ? KMOD_LSHIFT : modifier == SDLK_LCTRL ? KMOD_LCTRL : KMOD_LALT;
        sdlKey(true, modifier, mod);
        click(x, y);
        sdlKey(false, modifier);
    }
    void keyWith(SDL_Keycode modifier, SDL_Keycode key) {
        const uint16_t mod = modifier == SDLK_LSHIFT ? KMOD_LSHIFT : modifier == SDLK_LCTRL ? KMOD_LCTRL : KMOD_LALT;
        sdlKey(true, modifier, mod);
        tap(key, mod);
        sdlKey(false, modifier);
    }
    // Keys that go down together, in one frame, and come up in the next.
    void keysInOneFrame(std::initializer_list<SDL_Keycode> keys) {
        for (const bool down : {true, false}) {
            for (const SDL_Keycode key : keys) {
                SDL_Event e{};
                e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
                e.key.windowID = SDL_GetWindowID(app->window());
                e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
                e.key.keysym.sym = key;
                e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                SDL_PushEvent(&e);
            }
            frame();
        }
    }
    // A box drawn with the right button from one point to another.
    void boxSelect(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
        mouseTo(fromX - 1, fromY - 1);
        mouseButton(true, SDL_BUTTON_RIGHT);
        for (int32_t i = 0; i <= 4; ++i) mouseTo(fromX + (toX - fromX) * i / 4, fromY + (toY - fromY) * i / 4);
        mouseButton(false, SDL_BUTTON_RIGHT);
        frame();
    }

    // Every note and event entry the editor's sprites hold, as text, in the sprites' order; the
    // sprites' own times and lanes must agree with their entries.
    std::vector<std::string> chartEntries() const {
        std::vector<std::string> out;
        for (const rt::Ref<rt::Array>& sprites : {editor->notes, editor->events})
            for (const rt::Value& v : sprites->items) {
                const MetaNote* n = v.as<MetaNote>();
                EXPECT_EQ(rt::Value(n->strumTime), n->songData->get(0));
                if (!n->isEvent) EXPECT_EQ(n->chartNoteData, n->songData->get(1).toInt());
                out.push_back(rt::Value(n->songData).toString());
            }
        return out;
    }

    // The sprite holding the note entry at this time in this lane, or null.
    MetaNote* noteAt(double time, int32_t lane) const {
        for (const rt::Value& v : editor->notes->items) {
            MetaNote* n = v.as<MetaNote>();
            if (n->strumTime == time && n->chartNoteData == lane) return n;
        }
        return nullptr;
    }

    static rt::Value data(std::initializer_list<std::pair<const char*, rt::Value>> fields) {
        auto record = rt::make<rt::Record>();
        for (const auto& [name, value] : fields) record->set(name, value);
        return rt::Value(record);
    }

    rt::Ref<ChartingState> editor;
};
