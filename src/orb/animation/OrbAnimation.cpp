/*
 * Moves one animation through its list of frame indices as time passes. update collects scaled
 * time in `_frameTimer` and takes one step for each frame duration used up. Steps, play, reset and
 * finish all go through set_curFrame, which settles the position, passes on the frame index and
 * reports a finished sequence to the controller's callback. That callback is script code and may
 * drop the animation, so the methods that go on working afterwards hold a reference to it.
 */
#include "orb/animation/OrbAnimation.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

OrbAnimation::OrbAnimation(OrbAnimationController* parent, std::optional<std::string> name,
                           rt::Ref<rt::Array> frames, double frameRate, bool looped, bool flipX, bool flipY)
    : OrbBaseAnimation(parent, std::move(name)) {
    // Goes through the setter because `frameDuration` has to be derived from the rate.
    set_frameRate(frameRate);
    this->frames = std::move(frames);
    this->looped = looped;
    this->flipX = flipX;
    this->flipY = flipY;
}

void OrbAnimation::play(bool force, bool reversed, int32_t frame) {
    const rt::Ref<OrbAnimation> keep(this);
    paused = false;
    // In this case `frame` is ignored and the position stays.
    if (!force && !finished && reversed == this->reversed) return;
    this->reversed = reversed;
    _frameTimer = 0;
    // With no frame duration the animation is a still: the chosen position is shown and update
    // does not advance it.
    finished = frameDuration == 0;
    const int32_t last = get_numFrames() - 1;
    int32_t position;
    if (frame < 0) {
        position = OrbG::random->int_(0, last);
    } else {
        // With 6 frames, `frame` 9 is cut to 5, and `frame` 2 played in reverse starts at position
        // 5 - 2 = 3.
        position = std::min(frame, last);
        if (reversed) position = last - position;
    }
    set_curFrame(position);
    if (finished) reportFinish();
}

void OrbAnimation::restart() { play(true, reversed, 0); }

// Only sets the flags, so an animation cut short is not reported as finished.
void OrbAnimation::stop() {
    finished = true;
    paused = true;
}

// As stop() has set `finished`, set_curFrame runs the finish callback here and in finish() as
// well.
void OrbAnimation::reset() {
    stop();
    set_curFrame(reversed ? get_numFrames() - 1 : 0);
}

void OrbAnimation::finish() {
    stop();
    set_curFrame(reversed ? 0 : get_numFrames() - 1);
}

void OrbAnimation::pause() { paused = true; }

void OrbAnimation::resume() { paused = false; }

void OrbAnimation::reverse() {
    reversed = !reversed;
    // play gets past its early return because the animation is finished. A paused one that is not
    // finished stays paused.
    if (finished) play(false, reversed, 0);
}

void OrbAnimation::update(double elapsed) {
    const rt::Ref<OrbAnimation> keep(this);
    double duration = getCurrentFrameDuration();
    // Without a positive duration (a rate of 0, or a negative `delay`) the timer would never run out.
    if (!(duration > 0) || finished || paused) return;
    _frameTimer += elapsed * timeScale;
    // A huge step (a time scale or frame rate of 1e308 from a script) advances a bounded number
    // of frames and drops the rest of the time, instead of stepping without end.
    constexpr int32_t kMaxFramesPerUpdate = 1024;
    // At 0.1 seconds per frame, 0.25 seconds make two steps and leave 0.05 in the timer for the
    // next update.
    for (int32_t steps = 0; _frameTimer > duration && !finished; ++steps) {
        if (steps == kMaxFramesPerUpdate) {
            _frameTimer = 0;
            break;
        }
        _frameTimer -= duration;
        const int32_t last = get_numFrames() - 1;
        int32_t next;
        // With `loopPoint` 2 and last position 5, a loop goes from 5 to 2 forwards and from 2 to 5
        // backwards. Without looping the step runs past the end, to 6 or -1, and set_curFrame
        // turns that into the finish.
        if (reversed) next = looped && curFrame == loopPoint ? last : rt::wrapSub(curFrame, 1);
        else next = looped && curFrame == last ? loopPoint : rt::wrapAdd(curFrame, 1);
        set_curFrame(next);
        if (finished) break;
        // Read again, as the new frame may have a duration of its own.
        duration = getCurrentFrameDuration();
        if (!(duration > 0)) break;
    }
}

double OrbAnimation::getCurrentFrameDuration() const {
    const OrbAnimationController* controller = parent;
    const double own = controller ? controller->getFrameDuration(frameIndexAt(curFrame)) : 0;
    return own > 0 ? own : frameDuration;
}

int32_t OrbAnimation::set_curFrame(int32_t p) {
    const rt::Ref<OrbAnimation> keep(this);
    const int32_t last = get_numFrames() - 1;
    // How far the sequence has run in its own direction.
    const int32_t run = reversed ? rt::wrapSub(last, p) : p;
    if (run < 0) {
        curFrame = OrbG::random->int_(0, last);
    } else if (!looped && run > last) {
        finished = true;
        curFrame = reversed ? 0 : last;
    } else {
        curFrame = p;
    }
    // The frame is passed on before the report, so the finish callback runs with the last frame
    // already set.
    set_curIndex(frameIndexAt(curFrame));
    if (finished) reportFinish();
    return p;
}

double OrbAnimation::set_frameRate(double rate) {
    frameRate = rate;
    // A rate of 25 gives 0.04 seconds; zero, negative and NaN rates give 0.
    frameDuration = rate > 0 ? 1.0 / rate : 0;
    return rate;
}

double OrbAnimation::set_delay(double value) {
    // `frameRate` keeps its value, and that is what clone passes on.
    frameDuration = value;
    return value;
}

rt::Ref<OrbBaseAnimation> OrbAnimation::clone(OrbAnimationController* newParent) {
    // The copy shares the frame list, so indices appended to one show up in both. It starts
    // finished and paused, with default `timeScale` and `loopPoint`.
    return rt::make<OrbAnimation>(newParent, name, frames, frameRate, looped, flipX, flipY);
}

void OrbAnimation::destroy() {
    // Only this reference is dropped; the list is left intact for others that share it.
    frames = nullptr;
    name.reset();
    OrbBaseAnimation::destroy();
}

void OrbAnimation::reportFinish() {
    if (parent && !parent->finishCallback.isNull())
        rt::callValue(parent->finishCallback, rt::Convert<std::optional<std::string>>::toValue(name));
}

RT_REFLECT(OrbAnimation, "orb.animation.OrbAnimation", OrbBaseAnimation) {
    r.construct([](rt::Args a) {
        return rt::make<OrbAnimation>(a.object<OrbAnimationController>(0),
                                      rt::Convert<std::optional<std::string>>::fromValue(a.value(1)),
                                      rt::Ref<rt::Array>(a.object<rt::Array>(2)), a.num(3), a.flag(4, true),
                                      a.flag(5), a.flag(6));
    });
    r.property("frameRate", &OrbAnimation::frameRate, nullptr, &OrbAnimation::set_frameRate);
    r.property("curFrame", &OrbAnimation::curFrame, nullptr, &OrbAnimation::set_curFrame);
    r.property("numFrames", &OrbAnimation::get_numFrames);
    r.field("frameDuration", &OrbAnimation::frameDuration);
    r.property("delay", &OrbAnimation::get_delay, &OrbAnimation::set_delay);
    r.field("finished", &OrbAnimation::finished);
    r.field("paused", &OrbAnimation::paused);
    r.field("looped", &OrbAnimation::looped);
    r.field("loopPoint", &OrbAnimation::loopPoint);
    r.field("reversed", &OrbAnimation::reversed);
    r.field("flipX", &OrbAnimation::flipX);
    r.field("flipY", &OrbAnimation::flipY);
    r.field("frames", &OrbAnimation::frames);
    r.field("timeScale", &OrbAnimation::timeScale);
    r.field("_frameTimer", &OrbAnimation::_frameTimer);
    r.method("play", &OrbAnimation::play, {false, false, 0});
    r.method("restart", &OrbAnimation::restart);
    r.method("stop", &OrbAnimation::stop);
    r.method("reset", &OrbAnimation::reset);
    r.method("finish", &OrbAnimation::finish);
    r.method("pause", &OrbAnimation::pause);
    r.method("resume", &OrbAnimation::resume);
    r.method("reverse", &OrbAnimation::reverse);
    r.method("getCurrentFrameDuration", &OrbAnimation::getCurrentFrameDuration);
}
