/*
 * Runs one tile as a small state machine over four clips cut from a frame strip. A start stores
 * the pending status, update counts up to the delay, and onTime passes the status to setStatus,
 * which plays the matching clip. When the clip for IN or OUT ends, the animation controller calls
 * onFinishAnim, which settles the tile. Each new run needs its own start, since that is what
 * clears the finished flag.
 */
#include "orb/addons/transition/OrbTransitionSprite.h"

#include "orb/addons/transition/GraphicTransTileDiamond.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Function.h"

namespace {

const char* animationOf(int32_t status) {
    switch (status) {
        case TransitionStatus::IN: return "in";
        case TransitionStatus::OUT: return "out";
        case TransitionStatus::FULL: return "full";
        default: return "empty";
    }
}

// Both ends are included and the sign of step picks the end test: (15, 1, -1) counts down to 1,
// while (1, 0, 1) gives an empty list. The step must not be zero.
rt::Ref<rt::Array> frameList(int32_t from, int32_t to, int32_t step) {
    auto list = rt::make<rt::Array>();
    for (int32_t i = from; step > 0 ? i <= to : i >= to; i += step) list->push(rt::Value(i));
    return list;
}

}  // namespace

OrbTransitionSprite::OrbTransitionSprite(double x, double y, double delay, const rt::Value& graphic,
                                         int32_t frameWidth, int32_t frameHeight, int32_t frameRate)
    : OrbSprite(x, y), _delay(delay) {
    // The sprite stores this handler itself, so it captures a plain pointer; a counted reference
    // would make the sprite keep itself alive.
    _finishHandler = rt::Value(rt::makeFunction("onFinishAnim", 1, [this](std::span<const rt::Value> args) {
        onFinishAnim(args.empty() ? std::string() : args[0].toString());
        return rt::Value();
    }));
    rt::Value strip = graphic;
    if (strip.isNull()) {
        strip = rt::Value(OrbGraphic::fromClass(rt::Value(GraphicTransTileDiamond::staticClass())));
        frameWidth = frameHeight = 32;
    }
    loadGraphic(strip, true, frameWidth, frameHeight);
    // The parameter hides the member of the same name, hence `this->`. Without a graphic no clips
    // are added and status keeps its initial value.
    if (!this->graphic) return;
    this->graphic->persist = true;
    this->graphic->set_destroyOnNoUse(false);
    // With 17 frames, "empty" is frame 0, "in" runs 1 to 15, "full" is 16 and "out" runs 15 down
    // to 1.
    const int32_t n = get_numFrames();
    animation->add("empty", frameList(0, 0, 1), 0, false);
    animation->add("in", frameList(1, n - 2, 1), frameRate, false);
    animation->add("full", frameList(n - 1, n - 1, 1), 0, false);
    animation->add("out", frameList(n - 2, 1, -1), frameRate, false);
    setStatus(TransitionStatus::FULL);
}

void OrbTransitionSprite::start(int32_t newStatus) {
    _starting = true;
    _finished = false;
    _count = 0;
    _newStatus = newStatus;
}

void OrbTransitionSprite::setStatus(int32_t newStatus) {
    animation->play(std::string(animationOf(newStatus)));
    animation->finishCallback = _finishHandler;
    status = newStatus;
}

void OrbTransitionSprite::startStatus(int32_t newStatus) { setStatus(newStatus); }

void OrbTransitionSprite::update(double elapsed) {
    OrbSprite::update(elapsed);
    if (!_starting) return;
    _count += elapsed;
    // With a delay of 0.1 and steps of 0.04 the count reaches 0.12 on the third update, which
    // fires. A delay of 0 still waits for the next update.
    if (_count >= _delay) onTime();
}

void OrbTransitionSprite::onTime() {
    _starting = false;
    _count = 0;
    setStatus(_newStatus);
    _newStatus = TransitionStatus::NONE;
}

void OrbTransitionSprite::onFinishAnim(const std::string&) {
    if (_finished) return;
    // Set before settling, so a finish report from the end clip played next is ignored.
    _finished = true;
    if (status == TransitionStatus::IN) setStatus(TransitionStatus::FULL);
    else if (status == TransitionStatus::OUT) setStatus(TransitionStatus::EMPTY);
}

RT_REFLECT(OrbTransitionSprite, "orb.addons.transition.OrbTransitionSprite", OrbSprite) {
    // The frame size and rate defaults repeat those of the declared constructor and must change
    // with them.
    r.construct([](rt::Args a) {
        return rt::make<OrbTransitionSprite>(a.num(0), a.num(1), a.num(2), a.value(3), a.integer(4, 32), a.integer(5, 32),
                                             a.integer(6, 40));
    });
    r.field("_delay", &OrbTransitionSprite::_delay);
    r.field("_count", &OrbTransitionSprite::_count);
    r.field("_starting", &OrbTransitionSprite::_starting);
    r.field("_finished", &OrbTransitionSprite::_finished);
    r.field("status", &OrbTransitionSprite::status);
    r.field("_newStatus", &OrbTransitionSprite::_newStatus);
    r.method("start", &OrbTransitionSprite::start);
    r.method("onTime", &OrbTransitionSprite::onTime);
    r.method("setStatus", &OrbTransitionSprite::setStatus);
    r.method("startStatus", &OrbTransitionSprite::startStatus);
    r.method("onFinishAnim", &OrbTransitionSprite::onFinishAnim);
}
