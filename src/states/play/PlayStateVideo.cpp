// Videos before the countdown, after the song's end and over the running song.

#include <cmath>

#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "platform/media/Video.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "substates/GameOverSubstate.h"

// Both ways out of a cutscene video, the missing file and the finished or skipped callback, come
// through here; `endingSong` decides which side of the song resumes.
void PlayState::startAndEnd() {
    if (endingSong) endSong();
    else startCountdown();
}

rt::Ref<VideoSprite> PlayState::startVideo(const std::string& videoName, bool midSong, bool skippable, bool looping,
                                           bool playNow) {
    inCutscene = !midSong;
    canPause = midSong;
    const std::string path = Paths::video(videoName);
    if (!GameFiles::exists(path)) {
        addTextToDebug("Video not found: " + path, 0xFFFF0000);
        // Nothing would ever leave the cutscene: the song goes on at once.
        if (!midSong) {
            inCutscene = false;
            canPause = true;
            startAndEnd();
        }
        return nullptr;
    }
    videoCutscene = rt::make<VideoSprite>(path, midSong, skippable, looping);
    if (midSong) {
        // Only a video over the running song takes the playback rate, so that it keeps pace with
        // the music.
        if (videoCutscene->videoSprite && videoCutscene->videoSprite->bitmap)
            videoCutscene->videoSprite->bitmap->setRate(static_cast<float>(playbackRate));
    } else {
        // The callback holds the link and not `this`: if it runs once the state is gone, the
        // target is null and it does nothing.
        const rt::Ref<OwnerLink<PlayState>> link = _link;
        const rt::Value done = rt::makeFunction("videoDone", 0, [link](std::span<const rt::Value>) {
            PlayState* self = link->target;
            if (!self) return rt::Value();
            const rt::Ref<rt::Array> sections(rt::getField(SONG, "notes").as<rt::Array>());
            // Sixteen steps make a section, so step 37 looks up section 2; the camera is moved
            // only when that section exists.
            if (!self->isDead && self->generatedMusic && sections && !sections->get(static_cast<int32_t>(std::floor(self->curStep / 16.0))).isNull() &&
                !self->endingSong && !self->isCameraOnForcedPos) {
                self->moveCameraSection();
                OrbG::camera->snapToTarget();
            }
            // Cleared before `startAndEnd`, so whatever that starts finds the cutscene over and
            // anything it stores here is not wiped afterwards.
            self->videoCutscene = nullptr;
            self->canPause = true;
            self->inCutscene = false;
            self->startAndEnd();
            return rt::Value();
        });
        videoCutscene->finishCallback = done;
        videoCutscene->onSkip = done;
    }
    // Once the player is dead the game over substate takes the video in place of this state.
    if (isDead && GameOverSubstate::instance) GameOverSubstate::instance->add(videoCutscene.get());
    else add(videoCutscene.get());
    if (playNow) videoCutscene->play();
    return videoCutscene;
}
