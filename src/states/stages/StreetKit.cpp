/*
 * Shared plumbing for the street stages: sounds, the rain filter, game-over settings and the video
 * ending. The host helpers fetch the current state on every call, so they follow a state switch
 * and do nothing without a state. The game-over functions write to the screen's class rather than
 * to an instance, so they can run before such a screen is opened. `endSongWithVideo` combines the
 * host helpers with the stage's own setters.
 */
#include "states/stages/StreetKit.h"

#include <span>

#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/OrbCamera.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "platform/filters/ShaderFilter.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"

std::vector<int32_t> StreetKit::frameRange(int32_t first, int32_t last) {
    std::vector<int32_t> out;
    // A `first` greater than `last` gives an empty list.
    for (int32_t i = first; i <= last; ++i) out.push_back(i);
    return out;
}

rt::Ref<OrbSound> StreetKit::keptSound(const std::string& key) {
    auto sound = rt::make<OrbSound>();
    OrbG::sound->list->add(sound.get());
    sound->loadEmbedded(rt::Value(Paths::sound(key)));
    return sound;
}

rt::Value StreetKit::hostGet(const char* name) {
    const rt::Value state(OrbG::get_state());
    return state.isNull() ? rt::Value() : rt::getProperty(state, rt::Name(name));
}

void StreetKit::hostSet(const char* name, const rt::Value& value) {
    const rt::Value state(OrbG::get_state());
    if (!state.isNull()) rt::setProperty(state, rt::Name(name), value);
}

rt::Value StreetKit::hostCall(const char* name, std::initializer_list<rt::Value> args) {
    const rt::Value state(OrbG::get_state());
    if (state.isNull()) return rt::Value();
    // The span only views the caller's argument list, which lives until this call returns.
    return rt::callMethod(state, rt::Name(name), std::span<const rt::Value>(args.begin(), args.size()));
}

void StreetKit::rainOnCamera(const rt::Ref<RainShader>& rain) {
    // The list is new, so filters the camera already had are not carried over into it.
    auto filters = rt::make<rt::Array>();
    filters->push(rt::Value(rt::make<platform::ShaderFilter>(rain)));
    OrbG::camera->setFilters(rt::Value(filters));
}

namespace {

// The game-over screen's class as a value, or null in a build without it.
rt::Value gameOverScreen() {
    // Looked up by name on each call, so this code needs no include of that screen.
    const rt::ClassInfo* screen = rt::ClassInfo::byName("substates.GameOverSubstate");
    return screen ? rt::Value(static_cast<const rt::Object*>(screen)) : rt::Value();
}

}  // namespace

void StreetKit::gameOverDeathDelay(double seconds) {
    const rt::Value screen = gameOverScreen();
    if (!screen.isNull()) rt::setField(screen, "deathDelay", seconds);
}

void StreetKit::gameOverExplosion() {
    const rt::Value screen = gameOverScreen();
    if (screen.isNull()) return;
    rt::setField(screen, "deathSoundName", rt::Value("zrk_loss_sfx-vira-explode"));
    rt::setField(screen, "loopSoundName", rt::Value("gameOverStart-vira-explode"));
    rt::setField(screen, "characterName", rt::Value("vira-explosion-dead"));
}

void StreetKit::gameOverDefaults(const char* deathSound, const char* loop, const char* end, const char* character) {
    const rt::Value screenClass = gameOverScreen();
    if (screenClass.isNull()) return;
    // Writes a default only where the chart's own entry is blank. A chart entry with text is left
    // alone here, and with no chart loaded all four defaults are written.
    const auto fill = [&](const char* chartKey, const char* field, const char* value) {
        const rt::Value named = PlayState::SONG.isNull() ? rt::Value() : rt::getField(PlayState::SONG, rt::Name(chartKey));
        std::string text = named.isNull() ? std::string() : named.toString();
        text.erase(0, text.find_first_not_of(" \t\r\n"));
        // For blank text both searches find nothing: the first erase clears the string, and here
        // the "not found" value plus 1 wraps to 0, which is still a valid position. "  x " becomes
        // "x".
        text.erase(text.find_last_not_of(" \t\r\n") + 1);
        if (text.empty()) rt::setField(screenClass, rt::Name(field), rt::Value(value));
    };
    fill("gameOverSound", "deathSoundName", deathSound);
    fill("gameOverLoop", "loopSoundName", loop);
    fill("gameOverEnd", "endSoundName", end);
    fill("gameOverChar", "characterName", character);
}

void StreetKit::endSongWithVideo(BaseStage& stage, const char* video) {
    // The ending flags are set and both cameras hidden before the video is requested, so the code
    // that starts it already sees the song as ending.
    hostSet("endingSong", true);
    stage.set_inCutscene(true);
    stage.set_canPause(false);
    OrbTransitionableState::skipNextTransIn = true;
    OrbG::camera->set_visible(false);
    if (const rt::Ref<OrbCamera> hud = stage.get_camHUD()) hud->set_visible(false);
    // A host without `startVideo` ends the song straight away through the stage.
    if (rt::hasField(stage.get_game(), "startVideo")) hostCall("startVideo", {rt::Value(video)});
    else stage.endSong();
}
