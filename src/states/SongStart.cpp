/*
 * Takes a single song from its chart to the play state. The steps share PlayState::SONG, so the
 * chart has to be loaded before its audio is checked, and both come before the fade that ends in
 * the new state.
 */
#include "states/SongStart.h"

#include "backend/Difficulty.h"
#include "backend/GameLog.h"
#include "backend/Song.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Error.h"
#include "states/FreeplayState.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"

namespace songstart {

// Turns a runtime error into a log line and a null result, so that the menu can stay open.
// Exceptions of other types pass through.
rt::Value tryChart(const std::string& chart, const std::string& folder) {
    try {
        return Song::loadFromJson(chart, folder);
    } catch (const rt::Error& error) {
        GameLog::trace("ERROR! " + error.value().toString());
        return rt::Value();
    }
}

bool audioMissing(MusicBeatState& menu) {
    const std::optional<std::string> missing = Song::missingAudio(PlayState::SONG);
    if (!missing) return false;
    menufx::playSound("cancelMenu");
    menu.showFailure(*missing);
    return true;
}

void playAfterFade() {
    PlayState::isStoryMode = false;
    Difficulty::list = rt::make<rt::Array>(std::initializer_list<rt::Value>{"Easy", "Normal", "Hard"});
    // Every way into the song menus leaves the menu music playing; without one there is nothing to fade.
    if (OrbG::sound->music)
        OrbTween::tween(rt::Value(OrbG::sound->music), menufx::fields({{"pitch", 0.3}, {"volume", 0}}), 2,
                        menufx::tweenOptions(OrbEase::cubeOut));
    OrbG::camera->fade(0xFF000000, 2, false, menufx::action("toSong", [] {
                           // Undoes the tween's pitch of 0.3 before the play state is made. The
                           // music is tested again because it may have gone during the two seconds
                           // of the fade.
                           if (OrbG::sound->music) OrbG::sound->music->set_pitch(1);
                           FreeplayState::destroyFreeplayVocals();
                           MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<PlayState>())));
                       }));
}

}  // namespace songstart
