/*
 * Holds the timing, repetition and chaining that tweens share. Options configure a tween, start()
 * resets its clock, update() turns elapsed time into scale and raises finished, and a separate
 * call to finish() then decides whether the tween ends, loops or turns round. _secondsSinceStart
 * counts the delay as well as the playing time, so progress is measured after subtracting the
 * delay. When a tween ends or is cancelled, the first tween of its queue is started and inherits
 * the rest of the queue. The static creators at the end forward to the global manager, which must
 * be set before they are used.
 */
#include "orb/tweens/OrbTween.h"

#include <algorithm>
#include <cmath>

#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/misc/AngleTween.h"
#include "orb/tweens/misc/ColorTween.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/tweens/misc/ShakeTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/tweens/motion/CircularMotion.h"
#include "orb/tweens/motion/CubicMotion.h"
#include "orb/tweens/motion/LinearMotion.h"
#include "orb/tweens/motion/LinearPath.h"
#include "orb/tweens/motion/QuadMotion.h"
#include "orb/tweens/motion/QuadPath.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

namespace {
// The type bits as the tween's own logic reads them.
constexpr int32_t kPersist = 1;
// One bit per kind, so that kBackward can be added to another: 18 is looping and backward.
constexpr int32_t kLooping = 2;
constexpr int32_t kPingpong = 4;
constexpr int32_t kOneshot = 8;
constexpr int32_t kBackward = 16;
}  // namespace

// These are the values scripts read and may overwrite. set_type() and finish() test the constants
// above, so writing here changes what is passed in, not how it is understood.
int32_t OrbTween::PERSIST = kPersist;
int32_t OrbTween::LOOPING = kLooping;
int32_t OrbTween::PINGPONG = kPingpong;
int32_t OrbTween::ONESHOT = kOneshot;
int32_t OrbTween::BACKWARD = kBackward;
rt::Ref<OrbTweenManager> OrbTween::globalManager;

OrbTween::OrbTween(rt::Value options, rt::Ref<OrbTweenManager> manager) {
    noticeChanges();
    configure(std::move(options), std::move(manager));
}

// Brings a used tween back to its starting state so the object can serve again, then configures it
// as the constructor does.
void OrbTween::renew(rt::Value options, rt::Ref<OrbTweenManager> manager) {
    _script = rt::RunningScript::current();
    madeBy.renew();
    active = finished = backward = _running = _waitingForRestart = false;
    duration = scale = startDelay = loopDelay = _secondsSinceStart = _delayToUse = 0;
    // Must be 0 before configure(): only then does set_startDelay() put the new delay into effect,
    // and set_loopDelay() leaves the clock alone.
    executions = 0;
    _chainedTweens = nullptr;
    _nextTweenInChain = nullptr;
    configure(std::move(options), std::move(manager));
}

void OrbTween::configure(rt::Value options, rt::Ref<OrbTweenManager> manager) {
    static const rt::Name kType("type"), kOnStart("onStart"), kOnUpdate("onUpdate"), kOnComplete("onComplete"),
        kEase("ease"), kStartDelay("startDelay"), kLoopDelay("loopDelay");
    // Comes first, because it guarantees a record with a type for the reads that follow.
    options = resolveTweenOptions(std::move(options));
    set_type(rt::getField(options, kType).toInt());
    onStart = rt::getField(options, kOnStart);
    onUpdate = rt::getField(options, kOnUpdate);
    onComplete = rt::getField(options, kOnComplete);
    ease = rt::getField(options, kEase);
    setDelays(rt::getField(options, kStartDelay).toFloat(), rt::getField(options, kLoopDelay).toFloat());
    // Without a manager of its own the tween takes the global one of this moment; replacing
    // globalManager later does not move it.
    this->manager = manager ? std::move(manager) : globalManager;
}

OrbTween::~OrbTween() = default;

rt::Value OrbTween::resolveTweenOptions(rt::Value options) {
    static const rt::Name kType("type");
    if (options.isNull()) return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {kType, rt::Value(kOneshot)}}));
    // The default is written into the options passed in, not into a fresh record.
    if (rt::getField(options, kType).isNull()) rt::setField(options, kType, rt::Value(kOneshot));
    return options;
}

// Normalises the bits so that a kind is present in the plain cases: 0 becomes one-shot, and 16
// alone becomes 17, persistent and backward. Left at 16, the type would match no branch in
// finish(), which strips the backward bit. The direction flag is reset from the bits each time.
int32_t OrbTween::set_type(int32_t value) {
    if (value == 0) value = kOneshot;
    else if (value == kBackward) value = kPersist | kBackward;
    backward = (value & kBackward) != 0;
    return type = value;
}

bool OrbTween::set_active(bool value) {
    active = value;
    // Carries out a restart that was put off while the tween was inactive. When value is false,
    // restart() merely notes the wait again.
    if (_waitingForRestart) restart();
    return value;
}

// The sign is dropped. Once a run has been completed the value is stored but no longer changes the
// delay in effect.
double OrbTween::set_startDelay(double value) {
    const double delay = std::fabs(value);
    if (executions == 0) _delayToUse = delay;
    return startDelay = delay;
}

// Before the first completed run this only stores the delay; from then on it also adjusts the
// running clock.
double OrbTween::set_loopDelay(double value) {
    const double delay = std::fabs(value);
    if (executions > 0) {
        _secondsSinceStart = duration * get_percent() + std::max(delay - loopDelay, 0.0);
        _delayToUse = delay;
    }
    return loopDelay = delay;
}

// Linear progress before easing and direction, held at 0 during the delay. It divides by the
// duration, so it needs one other than 0.
double OrbTween::get_percent() const { return std::max(_secondsSinceStart - _delayToUse, 0.0) / duration; }

// Moves the clock only; scale follows at the next update(). With duration 2 and a delay of 1,
// setting 0.25 puts the clock at 1.5.
double OrbTween::set_percent(double value) { return _secondsSinceStart = duration * value + _delayToUse; }

OrbTween* OrbTween::setDelays(double startDelay, double loopDelay) {
    set_startDelay(startDelay);
    set_loopDelay(loopDelay);
    return this;
}

OrbTween* OrbTween::start() {
    // Cleared before set_active(true) below, which would otherwise call restart(), come back here
    // and never end.
    _waitingForRestart = false;
    _secondsSinceStart = 0;
    _delayToUse = currentDelay();
    // A zero-length tween is left inactive, and the running and finished flags keep their values.
    // doNextTween() handles this case for chained tweens.
    if (duration == 0) {
        set_active(false);
        return this;
    }
    set_active(true);
    _running = false;
    finished = false;
    return this;
}

// An inactive tween is not woken: the request waits until set_active(true).
void OrbTween::restart() {
    if (active) start();
    else _waitingForRestart = true;
}

// Advances the clock by elapsed seconds. During the delay it returns before touching scale or
// calling anything. With delay 1 and duration 2, a clock of 2 gives a scale of 0.5 before easing.
void OrbTween::update(double elapsed) {
    _secondsSinceStart += elapsed;
    const double delay = currentDelay();
    if (_secondsSinceStart < delay) return;
    scale = std::max(_secondsSinceStart - delay, 0.0) / duration;
    if (!ease.isNull()) scale = applyEase(scale);
    // Applied after the ease, so a backward run retraces the same curve instead of easing the
    // reversed time.
    if (backward) scale = 1 - scale;
    // Strictly later than the delay: a step landing exactly on it computes scale and may call
    // onUpdate, while onStart waits for the next step.
    if (_secondsSinceStart > delay && !_running) {
        _running = true;
        call(onStart);
    }
    // The end value is set outright, so it is exact whatever the ease returned, and it replaces
    // the division by 0 of a zero-length tween. onUpdate is not called on this last step;
    // onComplete follows from finish().
    if (_secondsSinceStart >= delay + duration) {
        scale = backward ? 0 : 1;
        finished = true;
    } else {
        call(onUpdate);
    }
}

void OrbTween::finish() {
    // Keeps the tween alive to the end of the method, as the callback or the manager may drop the
    // last other reference.
    const rt::Ref<OrbTween> self(this);
    // Counted before onComplete, so the callback sees this run included. Saturating keeps the
    // count from wrapping to a negative number, which the tests for a completed run would misread.
    executions = rt::saturatingAdd(executions, 1);
    call(onComplete);
    // Read after the callback, so a type changed in onComplete already decides what happens now.
    const int32_t kind = type & ~kBackward;
    if (kind == kPersist || kind == kOneshot) {
        onEnd();
        _secondsSinceStart = startDelay + duration;
        // A persistent tween stays with its manager and can be started again; a one-shot is
        // removed.
        if (kind == kOneshot && manager) manager->remove(self);
    } else if (kind == kLooping || kind == kPingpong) {
        // Keeps the time by which the run overshot: with duration 2, no delay and a clock of 2.3,
        // 0.3 remains and scale becomes 0.15. It survives in scale only, since start() sets the
        // clock to 0 again.
        _secondsSinceStart = std::fmod(_secondsSinceStart - _delayToUse, duration) + _delayToUse;
        scale = std::max(_secondsSinceStart - _delayToUse, 0.0) / duration;
        if (!ease.isNull() && scale > 0 && scale < 1) scale = applyEase(scale);
        if (kind == kPingpong) {
            // Turned before scale is mirrored, so the 0.15 of a run that now goes back becomes
            // 0.85 without an ease.
            backward = !backward;
            if (backward) scale = 1 - scale;
        }
        // restart() rather than start(), so a tween made inactive in onComplete waits instead of
        // running on.
        restart();
    }
}

// The tween is marked as ended before the next one in its queue starts.
void OrbTween::onEnd() {
    setVarsOnEnd();
    processTweenChain();
}

void OrbTween::setVarsOnEnd() {
    set_active(false);
    _running = false;
    finished = true;
}

// Ends the tween early without calling onComplete. The queue still moves on, because onEnd()
// starts the next tween; cancelChain() stops that one too.
void OrbTween::cancel() {
    const rt::Ref<OrbTween> self(this);
    onEnd();
    if (manager) manager->remove(self);
}

void OrbTween::cancelChain() {
    const rt::Ref<OrbTween> self(this);
    // A chain a script closed into a ring ends where it began.
    if (_cancellingChain) return;
    _cancellingChain = true;
    // Clears the flag on every way out, an exception included, so the chain can be cancelled again
    // later.
    const struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{_cancellingChain};
    // Stops the tween this one already started, and through it those further down. The queue is
    // dropped before cancel(), whose onEnd() would otherwise start its first entry.
    if (_nextTweenInChain) _nextTweenInChain->cancelChain();
    _chainedTweens = nullptr;
    cancel();
}

// Drops the callbacks and the links to the manager and other tweens, which could otherwise keep
// each other alive in a cycle. It does not cancel the tweens it was linked to.
void OrbTween::destroy() {
    onStart = onUpdate = onComplete = ease = rt::Value();
    manager = nullptr;
    _chainedTweens = nullptr;
    _nextTweenInChain = nullptr;
}

// A plain tween has no target, so it matches no object or field.
bool OrbTween::isTweenOf(const rt::Value&, const rt::Value&) { return false; }

OrbTween* OrbTween::then(const rt::Ref<OrbTween>& tween) { return addChainedTween(tween); }

// Queues a number tween from 0 to 0 that only takes up time. Like then(), it returns this tween,
// so further calls append to the same queue, after the pause.
OrbTween* OrbTween::wait(double seconds) { return then(num(0, 0, seconds)); }

OrbTween* OrbTween::addChainedTween(const rt::Ref<OrbTween>& tween) {
    if (!tween) rt::throwNullReference();
    // Makes the tween inactive, which doNextTween() relies on to start it when its turn comes, and
    // then takes it out of its manager so it does not run before that.
    tween->setVarsOnEnd();
    if (!tween->manager) rt::throwNullReference();
    tween->manager->remove(tween, false);
    if (!_chainedTweens) _chainedTweens = rt::make<rt::Array>();
    _chainedTweens->push(rt::Value(tween));
    return this;
}

void OrbTween::setChain(const rt::Ref<rt::Array>& chain) {
    if (!chain) return;
    if (!_chainedTweens) {
        // Adopts the given array itself; a tween that already has a queue gets a new joined one
        // below, with its own entries first, and the given array stays unchanged.
        _chainedTweens = chain;
        return;
    }
    auto joined = rt::make<rt::Array>(_chainedTweens->items);
    joined->items.insert(joined->items.end(), chain->items.begin(), chain->items.end());
    _chainedTweens = joined;
}

// Takes the first tween off the queue, starts it and hands it the rest. With three queued, the
// first runs and receives the other two, which it passes on in the same way when it ends.
void OrbTween::processTweenChain() {
    if (!_chainedTweens || _chainedTweens->items.empty()) return;
    const rt::Value first = _chainedTweens->items.front();
    _chainedTweens->items.erase(_chainedTweens->items.begin());
    _nextTweenInChain = first.as<OrbTween>();
    doNextTween(_nextTweenInChain);
    // Cleared only after doNextTween(), which reads it to hand the rest over.
    _chainedTweens = nullptr;
}

void OrbTween::doNextTween(const rt::Ref<OrbTween>& next) {
    if (!next) rt::throwNullReference();
    // A tween that is already active is neither restarted nor added again; it just receives the
    // rest of the queue.
    if (!next->active) {
        next->start();
        // A zero-length tween would stay inactive and stall everything queued after it: it runs
        // instead as a tween whose end is reached on its first step past its delay.
        if (next->duration == 0) {
            next->_running = false;
            next->finished = false;
            next->set_active(true);
        }
        if (!manager) rt::throwNullReference();
        // The next tween runs under this tween's manager, even if it was created with another.
        manager->add(next);
    }
    next->setChain(_chainedTweens);
}

// A callback gets the tween as its one argument; an unset one is skipped.
void OrbTween::call(const rt::Value& callback) {
    if (!callback.isNull()) rt::callValue(callback, rt::Value(this));
}

double OrbTween::applyEase(double t) const { return rt::callValue(ease, t).toFloat(); }

// Every static creator and cancel call below goes through here, so without a global manager they
// throw instead of returning null.
OrbTweenManager& OrbTween::global() {
    if (!globalManager) rt::throwNullReference();
    return *globalManager;
}

rt::Ref<VarTween> OrbTween::tween(const rt::Value& object, const rt::Value& values, double duration,
                                  const rt::Value& options) {
    return global().tween(object, values, duration, options);
}

rt::Ref<NumTween> OrbTween::num(double from, double to, double duration, const rt::Value& options,
                                const rt::Value& tweenFunction) {
    return global().num(from, to, duration, options, tweenFunction);
}

rt::Ref<ShakeTween> OrbTween::shake(const rt::Ref<rt::Object>& sprite, double intensity, double duration,
                                    int32_t axes, const rt::Value& options) {
    return global().shake(sprite, intensity, duration, axes, options);
}

rt::Ref<AngleTween> OrbTween::angle(const rt::Ref<rt::Object>& sprite, double fromAngle, double toAngle,
                                    double duration, const rt::Value& options) {
    return global().angle(sprite, fromAngle, toAngle, duration, options);
}

rt::Ref<ColorTween> OrbTween::color(const rt::Ref<rt::Object>& sprite, double duration, int32_t fromColor,
                                    int32_t toColor, const rt::Value& options) {
    return global().color(sprite, duration, fromColor, toColor, options);
}

rt::Ref<LinearMotion> OrbTween::linearMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                             double toX, double toY, double durationOrSpeed, bool useDuration,
                                             const rt::Value& options) {
    return global().linearMotion(object, fromX, fromY, toX, toY, durationOrSpeed, useDuration, options);
}

rt::Ref<QuadMotion> OrbTween::quadMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                         double controlX, double controlY, double toX, double toY,
                                         double durationOrSpeed, bool useDuration, const rt::Value& options) {
    return global().quadMotion(object, fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed, useDuration,
                               options);
}

rt::Ref<CubicMotion> OrbTween::cubicMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY, double aX,
                                           double aY, double bX, double bY, double toX, double toY, double duration,
                                           const rt::Value& options) {
    return global().cubicMotion(object, fromX, fromY, aX, aY, bX, bY, toX, toY, duration, options);
}

rt::Ref<CircularMotion> OrbTween::circularMotion(const rt::Ref<rt::Object>& object, double centerX, double centerY,
                                                 double radius, double angle, bool clockwise, double durationOrSpeed,
                                                 bool useDuration, const rt::Value& options) {
    return global().circularMotion(object, centerX, centerY, radius, angle, clockwise, durationOrSpeed, useDuration,
                                   options);
}

rt::Ref<LinearPath> OrbTween::linearPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                                         double durationOrSpeed, bool useDuration, const rt::Value& options) {
    return global().linearPath(object, points, durationOrSpeed, useDuration, options);
}

rt::Ref<QuadPath> OrbTween::quadPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                                     double durationOrSpeed, bool useDuration, const rt::Value& options) {
    return global().quadPath(object, points, durationOrSpeed, useDuration, options);
}

// Reaches only the tweens of the global manager, as does completeTweensOf(); those under another
// manager need the call made on it.
void OrbTween::cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
    global().cancelTweensOf(object, fieldPaths);
}

void OrbTween::completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
    global().completeTweensOf(object, fieldPaths);
}

RT_REFLECT(OrbTween, "orb.tweens.OrbTween", rt::Object) {
    using T = OrbTween;
    r.construct([](rt::Args a) { return rt::make<OrbTween>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("manager", &T::manager);
    // Script writes go through the setter while reads take the field directly, so setting active
    // from a script also triggers a waiting restart. type and the two delays are bound the same
    // way.
    r.property("active", &T::active, nullptr, &T::set_active);
    r.field("duration", &T::duration);
    r.property("type", &T::type, nullptr, &T::set_type);
    // Has no field behind it: it is worked out from the clock on each read and moves the clock on
    // each write.
    r.property("percent", &T::get_percent, &T::set_percent);
    r.field("finished", &T::finished);
    r.field("scale", &T::scale);
    r.field("backward", &T::backward);
    r.field("executions", &T::executions);
    r.property("startDelay", &T::startDelay, nullptr, &T::set_startDelay);
    r.property("loopDelay", &T::loopDelay, nullptr, &T::set_loopDelay);
    r.field("_secondsSinceStart", &T::_secondsSinceStart);
    r.field("_delayToUse", &T::_delayToUse);
    r.field("_running", &T::_running);
    r.field("_waitingForRestart", &T::_waitingForRestart);
    r.field("_chainedTweens", &T::_chainedTweens);
    r.field("_nextTweenInChain", &T::_nextTweenInChain);
    r.functionField("ease", &T::ease);
    r.functionField("onStart", &T::onStart);
    r.functionField("onUpdate", &T::onUpdate);
    r.functionField("onComplete", &T::onComplete);
    r.method("setDelays", &T::setDelays, {rt::Value(), rt::Value()});
    r.method("start", &T::start);
    r.method("restart", &T::restart);
    r.method("update", &T::update);
    r.method("finish", &T::finish);
    r.method("onEnd", &T::onEnd);
    r.method("setVarsOnEnd", &T::setVarsOnEnd);
    r.method("cancel", &T::cancel);
    r.method("cancelChain", &T::cancelChain);
    r.method("destroy", &T::destroy);
    r.method("isTweenOf", &T::isTweenOf);
    r.method("then", &T::then);
    r.method("wait", &T::wait);
    r.method("addChainedTween", &T::addChainedTween);
    r.method("setChain", &T::setChain);
    r.method("processTweenChain", &T::processTweenChain);
    r.method("doNextTween", &T::doNextTween);
    r.staticMethod("resolveTweenOptions", &T::resolveTweenOptions);
    r.staticField("PERSIST", &T::PERSIST);
    r.staticField("LOOPING", &T::LOOPING);
    r.staticField("PINGPONG", &T::PINGPONG);
    r.staticField("ONESHOT", &T::ONESHOT);
    r.staticField("BACKWARD", &T::BACKWARD);
    r.staticField("globalManager", &T::globalManager);
    // The lists after the static creators fill in trailing arguments a script omits, such as a
    // duration of 1 and no options here.
    r.staticMethod("tween", &T::tween, {1.0, rt::Value()});
    r.staticMethod("num", &T::num, {1.0, rt::Value(), rt::Value()});
    r.staticMethod("shake", &T::shake, {0.05, 1.0, OrbAxes::XY, rt::Value()});
    r.staticMethod("angle", &T::angle, {1.0, rt::Value()});
    r.staticMethod("color", &T::color, {1.0, rt::Value(), rt::Value(), rt::Value()});
    r.staticMethod("linearMotion", &T::linearMotion, {1.0, true, rt::Value()});
    r.staticMethod("quadMotion", &T::quadMotion, {1.0, true, rt::Value()});
    r.staticMethod("cubicMotion", &T::cubicMotion, {1.0, rt::Value()});
    r.staticMethod("circularMotion", &T::circularMotion, {1.0, true, rt::Value()});
    r.staticMethod("linearPath", &T::linearPath, {1.0, true, rt::Value()});
    r.staticMethod("quadPath", &T::quadPath, {1.0, true, rt::Value()});
    r.staticMethod("cancelTweensOf", &T::cancelTweensOf, {rt::Value()});
    r.staticMethod("completeTweensOf", &T::completeTweensOf, {rt::Value()});
}
