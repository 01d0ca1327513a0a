#pragma once

#include <cstdint>
#include <string>

#include "platform/display/Sprite.h"

// The volume overlay: a dark box at the top centre of the window with the label "VOLUME" and ten
// bars, one lit per tenth of the master volume. `show` puts it at the top edge for one second;
// then it slides up out of the window in two seconds and, once hidden, writes the master mute
// and volume into the engine save. A display object above the game, updated by the game object
// with the frame's real time while `active` is set.
class OrbSoundTray : public platform::Sprite {
    RT_CLASS(OrbSoundTray);

public:
    // Builds the tray, hidden just above the window.
    OrbSoundTray();

    bool active = false;
    // Seconds left before the tray starts to slide away.
    double _timer = 0;
    // The ten volume bars (Bitmap), left to right.
    rt::Ref<rt::Array> _bars;
    // Width of the background in the tray's own pixels.
    int32_t _width = 80;
    double _defaultScale = 2.0;
    std::string volumeUpSound = "orb/sounds/beep";
    std::string volumeDownSound = "orb/sounds/beep";
    // When set, `show` plays no sound.
    bool silent = false;

    // Shows the tray at the top edge with the bars of the current volume and plays its sound
    // (the up sound with `up`).
    void show(bool up = false);
    // One frame of `ms` real milliseconds: the wait, then the slide; the save is written when
    // the tray has gone.
    void update(double ms);
    // Back to the default scale, centred horizontally in the window.
    void screenCenter();
};
