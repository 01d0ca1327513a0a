// What the play state does when a frame fails: with scripts running, it mends what they broke of
// its own objects, those of its stages and those of the sub-states over it; otherwise it ends the
// song and leaves for its menu with the error shown.

#include <algorithm>
#include <string>

#include "backend/DiscordClient.h"
#include "backend/GameLog.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "orb/OrbCamera.h"
#include "orb/OrbCameraFollowStyle.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/Intact.h"
#include "runtime/Error.h"
#include "states/FreeplayState.h"
#include "states/PlayState.h"
#include "states/StoryMenuState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/play/DamageRepair.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
// The most sub-states over the song that are looked through for an owner.
constexpr int32_t kMostSubStates = 8;

}  // namespace

bool PlayState::runsScripts() { return scriptsStarted_ || MusicBeatState::runsScripts(); }

std::optional<std::string> PlayState::ownerName(const rt::Object& owner) const {
    if (&owner == this) return std::string();
    for (int32_t i = 0; stages && i < stages->length(); ++i)
        if (stages->get(i).rawObject() == &owner) return "stages[" + std::to_string(i) + "]";
    std::string name = "subState";
    const OrbState* over = subState.get();
    for (int32_t depth = 0; over && depth < kMostSubStates; ++depth, over = over->subState.get(), name += ".subState")
        if (over == &owner) return name;
    return std::nullopt;
}

std::vector<OwnedObjects*> PlayState::currentOwners() {
    std::erase_if(owned_, [this](const OwnedObjects& owned) { return !ownerName(*owned.owner); });
    std::vector<OwnedObjects*> owners;
    for (OwnedObjects& owned : owned_) owners.push_back(&owned);
    return owners;
}

void PlayState::rememberOwned(rt::Object& owner) {
    const std::optional<std::string> name = ownerName(owner);
    if (!name) return;
    currentOwners();
    auto known =
        std::find_if(owned_.begin(), owned_.end(), [&](const OwnedObjects& o) { return o.owner.get() == &owner; });
    if (known == owned_.end()) {
        // A sub-state draws its own objects; a stage's are this state's.
        auto* root = dynamic_cast<OrbState*>(&owner);
        known = owned_.insert(owned_.end(), OwnedObjects(rt::Ref<rt::Object>(&owner), root ? *root : *this, *name));
    }
    known->remember();
}

bool PlayState::repairScriptDamage(const rt::Error& failure) {
    if (!runsScripts()) return false;
    const rt::Ref<OrbCamera> gameCamera = camGame;
    DamageRepair repair(currentOwners());
    repair.run();
    if (camGame && camGame != gameCamera) {
        camGame->follow(camFollow, OrbCameraFollowStyle::LOCKON, 0);
        camGame->set_zoom(defaultCamZoom);
    }
    if (!intact(OrbG::camera.get()) && intact(camGame.get())) {
        OrbG::camera = camGame;
        repair.said.push_back("OrbG.camera was broken by a script and is the game camera again");
    }
    if (repair.said.empty()) return false;
    const std::string reason = failure.value().toString();
    for (const std::string& line : repair.said) {
        addTextToDebug("ERROR: " + line + " (" + reason + ")", kRed);
        GameLog::trace(line + " (" + reason + ")");
    }
    for (OwnedObjects* owner : currentOwners()) owner->remember();
    return true;
}

NextState PlayState::leaveAfterFailure(const rt::Error& failure) {
    const std::string message = std::string("The song was stopped by an error:\n") + failure.what();
    addTextToDebug("ERROR: " + message, kRed);
    // Nothing of the song is heard or runs again.
    endingSong = true;
    transitioning = true;
    paused = true;
    canPause = false;
    canResync = false;
    updateTime = false;
    for (OrbSound* voice : {vocals.get(), opponentVocals.get()})
        if (voice && voice->exists) voice->pause();
    // A play test goes back to the chart editor, with the work it kept as the test began.
    if (const rt::Ref<ChartingState> editor = ChartingState::returnFromPlayTest()) return showingFailure(editor, message);
    deathCounter = 0;
    seenCutscene = false;
    chartingMode = false;
    changedDifficulty = false;
    Mods::loadTopMod();
    DiscordClient::resetClientID();
    if (OrbG::sound) OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")));
    const rt::Ref<MusicBeatState> menu = isStoryMode ? rt::Ref<MusicBeatState>(rt::make<StoryMenuState>())
                                                     : rt::Ref<MusicBeatState>(rt::make<FreeplayState>());
    return showingFailure(menu, message);
}
