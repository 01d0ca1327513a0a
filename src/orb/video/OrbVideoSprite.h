#pragma once

#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/util/OwnerLink.h"
#include "platform/media/Video.h"

// A sprite that shows a video: its graphic is the picture of `bitmap`, which plays the file
// through libVLC. After every step the video's volume follows the game's sound volume (0 while
// muted); a video playing when the window loses focus pauses until focus comes back.
class OrbVideoSprite : public OrbSprite {
    RT_CLASS(OrbVideoSprite);

public:
    explicit OrbVideoSprite(double x = 0, double y = 0);
    // Leaves the game's signals, so that a sprite let go without destroy leaves nothing behind.
    ~OrbVideoSprite() override;

    // The video; play, pause and its events go through it.
    rt::Ref<platform::Video> bitmap;

    // Opens the file with libVLC media options; false when it cannot be opened.
    bool load(const std::string& location, const std::vector<std::string>& options = {});
    // Pauses the video, then kills the sprite.
    void kill() override;
    // Leaves the game's signals and disposes of the video.
    void destroy() override;

private:
    void leaveSignals();

    // Listeners held so that they can be removed again. They reach the sprite through `link_`,
    // so the video's event and the game's signals do not keep it alive.
    rt::Value showPicture_, followVolume_, pauseOnFocusLost_, resumeOnFocus_;
    bool pausedByFocus_ = false;
    rt::Ref<OwnerLink<OrbVideoSprite>> link_ = rt::make<OwnerLink<OrbVideoSprite>>(this);
};
