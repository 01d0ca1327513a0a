#pragma once

#include <cstdint>

#include "orb/OrbState.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

class OrbTimer;

// The engine's animated logo, shown before a state: a five-piece emblem drawn piece by piece in
// step with the jingle, the engine's name under it in the colour of the newest piece, then both
// fade out and the splash switches to `nextState`. Emblem and name are display objects placed
// straight on the stage (the cameras draw nothing of the splash) and taken off when it leaves.
//
// While it runs the cameras' background is black, steps are variable, the game keeps running
// without focus and keys are ignored; the outro restores all of that.
class OrbSplash : public OrbState {
    RT_CLASS(OrbSplash);

public:
    // While true, `create` plays no jingle.
    static bool muted;

    explicit OrbSplash(NextState nextState = {});

    rt::Ref<platform::Sprite> _sprite;
    rt::Ref<platform::Graphics> _gfx;
    rt::Ref<platform::TextField> _text;
    // Index-aligned: step i paints with _functions[i] and colours the name with _colors[i] at
    // _times[i] seconds.
    rt::Ref<rt::Array> _times;
    rt::Ref<rt::Array> _colors;
    rt::Ref<rt::Array> _functions;
    int32_t _curPart = 0;
    uint32_t _cachedBgColor = 0;
    bool _cachedTimestep = false;
    bool _cachedAutoPause = false;
    NextState nextState;

    void create() override;
    // Restores what `create` changed, takes emblem and name off the stage, then completes.
    void startOutro(const rt::Value& onOutroComplete) override;
    // Centres the emblem 20 scaled pixels above the stage's middle and the name across the
    // stage 80 below it, both at the game's display scale.
    void onResize(int32_t width, int32_t height) override;
    void destroy() override;

    // One step of the animation: the next piece and name colour; after the last, the fade-outs.
    void timerCallback(const rt::Value& timer = {});
    // Requests the switch to `nextState`.
    void complete();
    void drawGreen();
    void drawYellow();
    void drawRed();
    void drawBlue();
    void drawLightBlue();

private:
    // Undoes what `create` changed: background, stepping, focus pausing, keys, display objects.
    void restore();
};
