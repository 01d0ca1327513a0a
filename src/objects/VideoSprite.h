#pragma once

#include <string>

#include "orb/addons/display/OrbPieDial.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/video/OrbVideoSprite.h"

// A cutscene video on the top camera: full screen over a black cover, or over the running scene
// without one (`waiting`). When skippable, holding accept for `_timeToSkip` seconds skips it,
// with a dial at the lower right that fills during the hold. At the end of the video it calls
// `finishCallback` and destroys itself; a skip calls `onSkip` and ends the same way, without
// `finishCallback`. A looping video has no end: its owner destroys it.
class VideoSprite : public OrbTypedSpriteGroup {
    RT_CLASS(VideoSprite);

public:
    VideoSprite(const std::string& videoName, bool waiting, bool canSkip = false, bool shouldLoop = false);

    // () -> nothing; may be null.
    rt::Value finishCallback;
    rt::Value onSkip;
    double _timeToSkip = 1;
    double holdingTime = 0;
    rt::Ref<OrbVideoSprite> videoSprite;
    rt::Ref<OrbPieDial> skipSprite;
    rt::Ref<OrbSprite> cover;
    bool canSkip = false;
    std::string videoName;
    bool waiting = false;
    bool alreadyDestroyed = false;

    void play();
    void pause();
    void resume();
    // Unless destroyed: `finishCallback`, then destroy.
    void finishVideo();
    // Makes the dial when turned on, removes it when turned off.
    bool set_canSkip(bool value);
    // The dial shows the hold's progress.
    void updateSkipAlpha();
    void update(double elapsed) override;
    void destroy() override;

private:
    // Listeners on the video's events, held so that destroy can take them away.
    rt::Value onEnd_, onFormat_;
};
