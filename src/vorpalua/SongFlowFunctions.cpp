/*
 * Registers the functions that drive a running song from a script. Most act on the current
 * PlayState, which playState and game fetch, throwing a null reference error when there is none.
 * The simple functions forward to the state's methods by name, while those in implementSongChanges
 * replace or leave the song and so also deal with the music, the camera and static flags that
 * outlive the state. Those static values are written in a set order around each state switch.
 */
#include "vorpalua/SongFlowFunctions.h"

#include <array>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/media/Sound.h"
#include "runtime/Error.h"
#include "states/LoadingState.h"
#include "states/PlayState.h"
#include "substates/PauseSubState.h"
#include "vorpalua/GroobaLua.h"

namespace {

// Turns a missing play state into a runtime error here, so callers can use the reference without a
// check of their own.
PlayState& playState() {
    if (!PlayState::instance) rt::throwNullReference();
    return *PlayState::instance;
}

// The same state wrapped as a Value, the form that rt::callMethod needs to call a method by name.
rt::Value game() { return rt::Value(static_cast<const rt::Object*>(&playState())); }

}  // namespace

namespace {

// The dialogue file of that name in the song's data folder, its language variant first; a name
// that would leave the content folders counts as missing.
bool startDialogue(const LuaArgs& a) {
    const std::string name = a.text(0, "null");
    const std::string folder = "data/" + Paths::formatToSongPath(Song::loadedSongName.value_or("")) + "/";
    // For the name "intro" and language "xx" this tries intro_xx.json, and the next line falls
    // back to intro.json when that does not exist.
    std::string path = Paths::getPath(folder + name + "_" + ClientPrefs::data->language.value_or("") + ".json");
    if (!GameFiles::exists(path)) path = Paths::getPath(folder + name + ".json");
    GroobaLua::luaTrace("startDialogue: Trying to load dialogue: " + path);
    if (GameFiles::isContained(name) && GameFiles::exists(path)) {
        const rt::Value script = DialogueBoxVorpa::parseDialogue(path);
        const rt::Array* lines = rt::getField(script, "dialogue").asArray();
        // A file that lacks a "dialogue" list, or has an empty one, is reported as badly formatted
        // and never reaches the play state.
        if (lines && lines->length() > 0) {
            PlayState::instance->startDialogue(script, a.text(1, ""));
            GroobaLua::luaTrace("startDialogue: Successfully loaded dialogue", false, false, 0xFF008000);
            return true;
        }
        GroobaLua::luaTrace("startDialogue: Your dialogue file is badly formatted!", false, false, 0xFFFF0000);
        return false;
    }
    GroobaLua::luaTrace("startDialogue: Dialogue file not found", false, false, 0xFFFF0000);
    // With no dialogue to show, the song moves on by itself: it ends if it was already ending,
    // otherwise the countdown starts. A script that held either back for the dialogue is thus not
    // left waiting.
    if (PlayState::instance->endingSong) PlayState::instance->endSong();
    else PlayState::instance->startCountdown();
    return false;
}

}  // namespace

void SongFlowFunctions::implement(GroobaLua& script) {
    script.addCallback("precacheImage", [](const LuaArgs& a) {
        // The returned graphic is dropped, as the call is made for the loading alone; the same
        // goes for the sound and music below.
        Paths::image(a.text(0, "null"), std::nullopt, a.boolean(1, true));
        return rt::Value();
    });
    script.addCallback("precacheSound", [](const LuaArgs& a) {
        Paths::sound(a.text(0, "null"));
        return rt::Value();
    });
    script.addCallback("precacheMusic", [](const LuaArgs& a) {
        Paths::music(a.text(0, "null"));
        return rt::Value();
    });
    script.addCallback("triggerEvent", [](const LuaArgs& a) {
        // The two event values default to empty text, and the event is stamped with the present
        // song position, so it counts as happening now.
        rt::callMethod(game(), "triggerEvent", std::array{rt::Value(a.text(0, "null")), rt::Value(a.text(1, "")),
                                                          rt::Value(a.text(2, "")), rt::Value(Conductor::songPosition)});
        return rt::Value(true);
    });
    script.addCallback("startCountdown", [](const LuaArgs&) {
        rt::callMethod(game(), "startCountdown", {});
        return rt::Value(true);
    });
    script.addCallback("endSong", [](const LuaArgs&) {
        rt::callMethod(game(), "KillNotes", {});
        rt::callMethod(game(), "endSong", {});
        return rt::Value(true);
    });
    script.addCallback("getSongPosition", [](const LuaArgs&) { return rt::Value(Conductor::songPosition); });

    script.addCallback("startDialogue", [](const LuaArgs& a) {
        // Called only for its check: startDialogue uses PlayState::instance directly, so a missing
        // state must throw before it runs.
        game();
        return rt::Value(startDialogue(a));
    });
    implementSongChanges(script);
}

void SongFlowFunctions::implementSongChanges(GroobaLua& script) {
    script.addCallback("loadSong", [](const LuaArgs& a) {
        std::string name = a.text(0).value_or("");
        // An empty or absent name means the song loaded now, so a script can switch difficulty
        // alone.
        if (name.empty()) name = Song::loadedSongName.value_or("");
        int32_t difficulty = a.has(1) ? a.integer(1, -1) : -1;
        // Both a missing difficulty and an explicit -1 mean the current one.
        if (difficulty == -1) difficulty = PlayState::storyDifficulty;
        // The chart and the difficulty are put in place before the new PlayState is constructed
        // below.
        Song::loadFromJson(Highscore::formatSong(name, difficulty), name);
        PlayState::storyDifficulty = difficulty;
        if (const rt::Ref<OrbState> current = OrbG::get_state()) current->persistentUpdate = false;
        LoadingState::loadAndSwitchState(rt::make<PlayState>(), false, true);
        OrbSound& music = rt::deref(OrbG::sound->music);
        // The old song's music, and its vocals where it has any, are paused and set to volume 0
        // once the switch has been requested.
        music.pause();
        music.set_volume(0);
        PlayState& play = playState();
        if (play.vocals) {
            play.vocals->pause();
            play.vocals->set_volume(0);
        }
        OrbG::camera->set_followLerp(0);
        return rt::Value();
    });
    script.addCallback("restartSong", [](const LuaArgs& a) {
        // Fetching the state first means that outside a song this throws before the camera or
        // anything else is touched.
        playState().persistentUpdate = false;
        OrbG::camera->set_followLerp(0);
        PauseSubState::restartSong(a.boolean(0, false));
        return rt::Value(true);
    });
    script.addCallback("exitSong", [](const LuaArgs& a) {
        // These flags are static and must be set before the state switch they are meant to affect.
        if (a.boolean(0, false)) {
            OrbTransitionableState::skipNextTransIn = true;
            OrbTransitionableState::skipNextTransOut = true;
        }
        PlayState& play = playState();
        play.transitioning = true;
        // A true answer means the chart editor takes over, so the menu switch, its music and the
        // resets below are skipped.
        if (play.backToChartEditor()) return rt::Value(true);
        MusicBeatState::switchState(PlayState::songMenu());
        DiscordClient::resetClientID();
        OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")));
        // Both flags are static and would otherwise carry over into the next song.
        PlayState::changedDifficulty = false;
        PlayState::chartingMode = false;
        OrbG::camera->set_followLerp(0);
        Mods::loadTopMod();
        return rt::Value(true);
    });
    script.addCallback("startVideo", [](const LuaArgs& a) {
        const std::string file = a.text(0, "null");
        PlayState& play = playState();
        // Checked before the current cutscene is touched, so a wrong file name leaves a running
        // video alone.
        if (!GameFiles::exists(Paths::video(file))) {
            GroobaLua::luaTrace("startVideo: Video file not found: " + file, false, false, 0xFFFF0000);
            return rt::Value(false);
        }
        if (play.videoCutscene) {
            // Taken out of the state before it is destroyed, so the state does not go on holding a
            // destroyed object.
            play.remove(play.videoCutscene.get());
            play.videoCutscene->destroy();
        }
        // The second and third Lua arguments are passed in swapped order: startVideo("x", false,
        // true) in Lua becomes startVideo("x", true, false, false, true) here. Keep the indexes as
        // they are when editing this call.
        play.videoCutscene = play.startVideo(file, a.boolean(2, false), a.boolean(1, true), a.boolean(3, false),
                                             a.boolean(4, true));
        return rt::Value(true);
    });
}
