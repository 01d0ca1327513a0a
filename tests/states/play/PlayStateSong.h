#pragma once

// A running game with a small song written under "mods/": characters "bf", "dad" and "gf"
// drawn from one sprite sheet, a chart "test" at 120 BPM whose notes the test gives, and silent
// instrumental and vocal tracks of the song's length. `play` builds the play state on it.
//
// The music plays without a device, its channels following the application's manual clock, which
// every step advances by the step's 17 ms: the song runs on the engine's clock alone, whatever the
// machine's load. Each test starts from a new game's progress and leaves none behind.

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "../../BudgetClock.h"
#include "../../backend/BeatGame.h"
#include "../../orb/SilentAudio.h"
#include "../GameProgress.h"
#include "../SilentWav.h"
#include "backend/Controls.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/app/ManualClock.h"
#include "platform/display/BitmapData.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/FreeplayState.h"
#include "states/PlayState.h"
#include "vorpalua/DebugLuaText.h"

class PlayStateSong : public BeatGame {
protected:
    void SetUp() override {
        useSilentAudio();
        platform::AudioDevice::close();
        BeatGame::SetUp();
        clearCaches();
        previousControls = Controls::instance;
        Controls::instance = rt::make<Controls>();
        Controls::instance->keyboardBinds = rt::make<rt::StringMap>();
        for (const auto& [action, code] : kLaneKeys)
            Controls::instance->keyboardBinds->set(action, rt::make<rt::Array>(std::initializer_list<rt::Value>{code}));
        LogStyle::WARNING->throwException = false;
        folder("mods/images/icons");
        PlayState::set_stageUI("normal");
        resetGameProgress();
        characterSheet();
        for (const char* name : {"bf", "dad", "gf"}) {
            character(name);
            // Two square frames: normal and losing.
            platform::BitmapData(16, 8, true, 0xFF00FF00).savePng("mods/images/icons/" + std::string(name) + ".png");
        }
    }
    void TearDown() override {
        resetGameProgress();
        PlayState::set_stageUI("normal");
        BeatGame::TearDown();
        clearCaches();
        Controls::instance = previousControls;
    }

    // The lanes' keys: A, S, W, D.
    static constexpr std::pair<const char*, int32_t> kLaneKeys[] = {
        {"note_left", 65}, {"note_down", 83}, {"note_up", 87}, {"note_right", 68}};
    rt::Ref<Controls> previousControls;

    // One update step: the clock moves with it and the sounds' ends are noticed.
    void step() {
        static_cast<platform::ManualClock&>(app->clock()).advance(17);
        BeatGame::step();
        platform::SoundMixer::update();
    }

    // Graphics cached by one test are gone with its game.
    static void clearCaches() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        if (OrbG::bitmap) OrbG::bitmap->reset();
    }

    // "mods/images/chars.png" with 8×8 frames named after the animations.
    static void characterSheet() {
        const char* prefixes[] = {"idle", "left", "down", "up", "right", "miss"};
        std::string xml = R"(<TextureAtlas imagePath="chars.png">)";
        int32_t x = 0;
        for (const char* prefix : prefixes)
            for (int32_t i = 0; i < 2; ++i, x += 8) {
                char frame[128];
                std::snprintf(frame, sizeof frame, R"(<SubTexture name="%s%04d" x="%d" y="0" width="8" height="8"/>)",
                              prefix, i, x);
                xml += frame;
            }
        png("mods/images/chars.png", 0xFFFFFFFF, x);
        write("mods/images/chars.xml", xml + "</TextureAtlas>");
    }
    static void character(const std::string& name) {
        const auto anim = [](const char* animName, const char* prefix) {
            return std::string(R"({"anim":")") + animName + R"(","name":")" + prefix + R"(","fps":24,"loop":false})";
        };
        write("mods/characters/" + name + ".json",
              R"({"image":"chars","scale":1,"sing_duration":4,"healthicon":")" + name +
                  R"(","healthbar_colors":[10,20,30],"position":[0,0],"camera_position":[0,0],"animations":[)" +
                  anim("idle", "idle") + "," + anim("singLEFT", "left") + "," + anim("singDOWN", "down") + "," +
                  anim("singUP", "up") + "," + anim("singRIGHT", "right") + "," + anim("singLEFTmiss", "miss") + "]}");
    }
    static void silence(const std::string& path, int32_t milliseconds) { write(path, silentWav(milliseconds)); }
    // The chart "test" at 120 BPM with one section per list of note entries (JSON arrays), the
    // first section the opponent's, and tracks of `lengthMs`.
    static void chart(const std::vector<std::string>& sections, int32_t lengthMs = 4000, const std::string& extra = "") {
        std::string notes;
        for (size_t i = 0; i < sections.size(); ++i)
            notes += std::string(i ? "," : "") + R"({"sectionBeats":4,"mustHitSection":)" + (i % 2 ? "true" : "false") +
                     R"(,"sectionNotes":[)" + sections[i] + "]}";
        write("mods/data/test/test.json",
              R"({"song":{"song":"Test","bpm":120,"speed":1,"needsVoices":true,"player1":"bf","player2":"dad",)"
              R"("gfVersion":"gf","stage":"none","events":[],"format":"vorpa_v1",)" +
                  extra + R"("notes":[)" + notes + "]}}");
        silence("mods/songs/test/Inst.ogg", lengthMs);
        silence("mods/songs/test/Voices.ogg", lengthMs);
        Song::loadFromJson("test");
    }
    // The object's place among the group's members, -1 when not among them.
    static int32_t memberIndex(const OrbGroup& group, const OrbBasic* object) {
        const auto& items = group.members->items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].as<OrbBasic>() == object) return static_cast<int32_t>(i);
        return -1;
    }
    // The play state on the loaded chart, made current.
    rt::Ref<PlayState> play() { return enter(rt::make<PlayState>()); }
    // Steps frames until the play state has left for song selection or `seconds` of the song's
    // clock have run; whether it left.
    bool playUntilSongSelection(int32_t seconds) {
        const auto left = [] { return dynamic_cast<FreeplayState*>(OrbG::get_state().get()) != nullptr; };
        stepUntil(left, seconds * 60);
        return left();
    }
    // Steps frames until the song has left for song selection or `seconds` have run, gathering
    // the script log's lines each frame while the play state is current (lines fade, and go with
    // the state); whether it left.
    bool playGatheringLog(const rt::Ref<PlayState>& state, int32_t seconds, std::set<std::string>& lines) {
        const auto left = [] { return dynamic_cast<FreeplayState*>(OrbG::get_state().get()) != nullptr; };
        stepUntil(
            [&] {
                if (OrbG::get_state() == state && state->luaDebugGroup && state->luaDebugGroup->members)
                    for (const rt::Value& member : state->luaDebugGroup->members->items)
                        if (const auto* line = member.as<DebugLuaText>(); line && line->alive) lines.insert(line->text);
                return left();
            },
            seconds * 60);
        return left();
    }
    // The play state on the loaded chart, played by the computer to its end and for some frames of
    // the menu after it, where nothing of the song's scripts may run; the script log's lines. The
    // scripts' time budget is on a clock of its own, a millisecond a look: a call that never ends
    // runs out of it within 5,000 looks.
    std::set<std::string> playScriptedSongToItsEnd() {
        const BudgetClock clock(1);
        const auto state = play();
        std::set<std::string> lines;
        playedByTheComputer(state, 10, lines);
        EXPECT_NO_THROW(stepUntil([] { return false; }, 30));
        return lines;
    }
    // The play state played by the computer for up to `seconds`, gathering the script log's lines;
    // it must have run to its end.
    void playedByTheComputer(const rt::Ref<PlayState>& state, int32_t seconds, std::set<std::string>& lines) {
        PlayState::instance->cpuControlled = true;
        bool left = false;
        EXPECT_NO_THROW(left = playGatheringLog(state, seconds, lines));
        EXPECT_TRUE(left) << "the song ran to its end";
    }
    // Whether a line holds the piece of text.
    static bool anySays(const std::set<std::string>& lines, const std::string& piece) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(piece) != std::string::npos; });
    }
    // Frames of 1/60 s until the predicate holds or the limit passes; the frames run.
    template <class F>
    int32_t stepUntil(F done, int32_t limit = 2000) {
        int32_t frames = 0;
        while (!done() && frames < limit) {
            step();
            ++frames;
        }
        return frames;
    }
};
