/*
 * Plays music and sounds for scripts and lets them control a sound later by its tag. Here
 * playSound stores a tagged sound in the script-variables map, and the other functions find it
 * again through stored or target. When a tagged sound finishes, its callback clears the map entry,
 * unless it loops, and then tells the Lua scripts. A function that finds no sound does nothing or
 * answers a neutral number.
 */
#include "vorpalua/SoundFunctions.h"

#include <array>

#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "platform/media/Sound.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"

namespace {

// Storing, finding and removing a sound must all build the key here, or they would miss each
// other's entries.
std::string keyOf(const std::string& tag) { return LuaUtils::formatVariable("sound_" + tag); }

// Null when the key has no entry or the entry is not a sound.
OrbSound* stored(const std::string& tag) {
    return rt::deref(MusicBeatState::getVariables()).get(keyOf(tag)).as<OrbSound>();
}

// The sound of a non-empty tag, else the music; null when there is none.
OrbSound* target(const LuaArgs& a) {
    const std::string tag = a.text(0, "");
    if (!tag.empty()) return stored(tag);
    return OrbG::sound ? OrbG::sound->music.get() : nullptr;
}

rt::Value soundFile(const std::string& folder, const std::string& name) {
    return rt::Value(Paths::returnSound(folder + "/" + name));
}

rt::Value playSound(const LuaArgs& a) {
    const rt::Value file = soundFile("sounds", a.text(0, "null"));
    const std::optional<std::string> tag = a.text(2);
    // Without a tag the sound is just started: nothing is stored, no script is told of its end,
    // and the result is nil.
    if (!tag || tag->empty()) {
        rt::deref(OrbG::sound).play(file, a.number(1, 1));
        return rt::Value();
    }
    const std::string key = keyOf(*tag);
    const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
    // Whatever holds the key is stopped and destroyed before the new sound starts, so one tag
    // never leaves two sounds playing. The entry is an untyped value, hence the calls by name.
    if (const rt::Value old = rt::deref(variables).get(key); !old.isNull()) {
        rt::callMethod(old, "stop", {});
        rt::callMethod(old, "destroy", {});
    }
    const bool loop = a.boolean(3);
    const std::string tagText = *tag;
    // The closure holds the map itself, so the entry is removed from the map it was put in even if
    // getVariables gives another one by then. Scripts receive the tag as it was written, not the
    // formatted key.
    const auto finished = rt::makeFunction("onSoundFinished", -1, [tagText, key, variables, loop](std::span<const rt::Value>) {
        // Removed before the scripts are called: a script that replays the same tag from
        // onSoundFinished would otherwise lose its new entry. A looping sound keeps its entry so
        // that it can still be stopped by tag.
        if (!loop) variables->remove(key);
        // A sound can end when no play state exists, and then there are no scripts to tell.
        if (PlayState::instance)
            rt::callMethod(rt::Value(static_cast<const rt::Object*>(PlayState::instance)), "callOnLuas",
                           std::array{rt::Value("onSoundFinished"),
                                      rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(tagText)}))});
        return rt::Value();
    });
    const rt::Ref<OrbSound> sound =
        rt::deref(OrbG::sound).play(file, a.number(1, 1), loop, nullptr, true, rt::Value(finished));
    variables->set(key, rt::Value(sound));
    // The script gets the full key under which the sound is stored, not the tag it passed.
    return rt::Value(key);
}

template <class F>
GroobaLua::LuaFunction onTarget(F&& body) {
    // The body is copied into the returned function. With no sound to act on it is skipped, and
    // the script gets nil either way.
    return [body](const LuaArgs& a) {
        if (OrbSound* sound = target(a)) body(*sound, a);
        return rt::Value();
    };
}

}  // namespace

void SoundFunctions::implement(GroobaLua& script) {
    script.addCallback("playMusic", [](const LuaArgs& a) {
        rt::deref(OrbG::sound).playMusic(soundFile("music", a.text(0, "null")), a.number(1, 1), a.boolean(2));
        return rt::Value();
    });
    script.addCallback("playSound", playSound);
    script.addCallback("stopSound", [](const LuaArgs& a) {
        const std::string tag = a.text(0, "");
        if (OrbSound* sound = target(a)) {
            sound->stop();
            // Only a tagged sound has a map entry to drop. An entry that is not a sound never gets
            // this far, as target returns null for it.
            if (!tag.empty()) rt::deref(MusicBeatState::getVariables()).remove(keyOf(tag));
        }
        return rt::Value();
    });
    script.addCallback("pauseSound", onTarget([](OrbSound& sound, const LuaArgs&) { sound.pause(); }));
    script.addCallback("resumeSound", onTarget([](OrbSound& sound, const LuaArgs&) { sound.play(); }));
    script.addCallback("soundFadeIn", onTarget([](OrbSound& sound, const LuaArgs& a) {
                           sound.fadeIn(a.number(1), a.number(2), a.number(3, 1));
                       }));
    script.addCallback("soundFadeOut", onTarget([](OrbSound& sound, const LuaArgs& a) {
                           sound.fadeOut(a.number(1), a.number(2));
                       }));
    script.addCallback("soundFadeCancel", onTarget([](OrbSound& sound, const LuaArgs&) {
                           // No fade may have been started on this sound, in which case the tween
                           // is null.
                           if (sound.fadeTween) sound.fadeTween->cancel();
                       }));
    script.addCallback("getSoundVolume", [](const LuaArgs& a) {
        const OrbSound* sound = target(a);
        // A missing sound reads as volume 0, just as getSoundTime below gives time 0, so scripts
        // always receive a number.
        return rt::Value(sound ? sound->get_volume() : 0.0);
    });
    script.addCallback("setSoundVolume", onTarget([](OrbSound& sound, const LuaArgs& a) { sound.set_volume(a.number(1)); }));
    script.addCallback("getSoundTime", [](const LuaArgs& a) {
        const OrbSound* sound = target(a);
        return rt::Value(sound ? sound->get_time() : 0.0);
    });
    script.addCallback("setSoundTime", onTarget([](OrbSound& sound, const LuaArgs& a) { sound.set_time(a.number(1)); }));
    // A tagged sound only: the music's pitch is not read here.
    script.addCallback("getSoundPitch", [](const LuaArgs& a) {
        const OrbSound* sound = stored(a.text(0, "null"));
        // A missing sound reads as 1, the pitch of unaltered playback.
        return rt::Value(sound ? sound->get_pitch() : 1.0);
    });
    script.addCallback("setSoundPitch", onTarget([](OrbSound& sound, const LuaArgs& a) {
                           // Has to be read before the pause below, which would make it false.
                           // With it, a sound that was already paused stays paused after the pitch
                           // change.
                           const bool wasPlaying = sound.get_playing();
                           const bool doPause = a.boolean(2);
                           if (doPause) sound.pause();
                           sound.set_pitch(a.number(1));
                           if (doPause && wasPlaying) sound.play();
                       }));
}
