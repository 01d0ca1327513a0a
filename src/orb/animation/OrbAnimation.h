#pragma once

#include "orb/animation/OrbBaseAnimation.h"
#include "runtime/Array.h"

// A named sequence of frame indices of one sprite's frame collection, played at a frame rate,
// once or in a loop, forwards or backwards. A frame with a duration of its own is held for that
// long instead. A new animation is finished and paused until it is played.
class OrbAnimation : public OrbBaseAnimation {
    RT_CLASS(OrbAnimation);

public:
    // `frames` is stored, not copied: the list may be shared with other animations.
    OrbAnimation(OrbAnimationController* parent, std::optional<std::string> name, rt::Ref<rt::Array> frames,
                 double frameRate = 0, bool looped = true, bool flipX = false, bool flipY = false);

    // Laid out so that no field leaves a hole: the first fills the base class's tail.
    // Position within `frames` (not a frame index).
    int32_t curFrame = 0;
    double frameRate = 0;
    // Seconds per frame: 1 / frameRate for a positive rate, else 0.
    double frameDuration = 0;
    // Frame indices in playing order.
    rt::Ref<rt::Array> frames;
    double timeScale = 1.0;
    // Seconds accumulated toward the next frame change.
    double _frameTimer = 0;
    // Where the sequence wraps to (forwards) or from (backwards).
    int32_t loopPoint = 0;
    bool finished = true;
    bool paused = true;
    bool looped = true;
    bool reversed = false;
    bool flipX = false;
    bool flipY = false;

    // Starts the sequence at `frame` (counted from the end when reversed; negative: a random
    // position), or only unpauses a running animation asked for in the same direction.
    void play(bool force = false, bool reversed = false, int32_t frame = 0);
    void restart();
    // Finished and paused; the position stays.
    void stop();
    // Stops on the first position of the current direction.
    void reset();
    // Stops on the last position of the current direction.
    void finish();
    void pause();
    void resume();
    // Turns the direction; a finished animation starts over in the new one.
    void reverse();
    void update(double elapsed) override;
    // The frame's own duration when it has one, else `frameDuration`.
    double getCurrentFrameDuration() const;
    // Moves to position `p`, finishing a sequence that ran past its end; returns `p`.
    int32_t set_curFrame(int32_t p);
    double set_frameRate(double rate);
    double get_delay() const { return frameDuration; }
    double set_delay(double value);
    int32_t get_numFrames() const { return frames ? frames->length() : 0; }
    rt::Ref<OrbBaseAnimation> clone(OrbAnimationController* newParent) override;
    void destroy() override;

private:
    // The frame index at a position; 0 outside the sequence.
    int32_t frameIndexAt(int32_t position) const { return frames ? frames->get(position).toInt() : 0; }
    // Tells the controller's finish callback.
    void reportFinish();
};
