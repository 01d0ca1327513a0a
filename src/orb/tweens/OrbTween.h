#pragma once

#include <cstdint>

#include "orb/util/IOrbDestroyable.h"
#include "orb/util/OrbAxes.h"
#include "runtime/Array.h"
#include "runtime/MadeBy.h"
#include "runtime/Reflect.h"
#include "runtime/RunningScript.h"

class OrbTweenManager;
class VarTween;
class NumTween;
class ColorTween;
class AngleTween;
class ShakeTween;
class LinearMotion;
class QuadMotion;
class CubicMotion;
class CircularMotion;
class LinearPath;
class QuadPath;

// Base of every tween: turns the time since it started into a progress `scale` between 0 and 1,
// shaped by an optional ease, and reports the start, every step and the end of each run through
// callbacks. Owns the timing (start delay, loop delay, duration), the tween types, the execution
// count and the chain of tweens run one after another. Subclasses run `update` here first and then
// apply `scale` to their targets.
//
// Options come as a dynamic record with the optional keys "type", "onStart", "onUpdate",
// "onComplete", "ease", "startDelay" and "loopDelay"; callbacks are function values called with the
// tween, the ease a function value of one number.
class OrbTween : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbTween);

public:
    // Tween types, readable (and writable) by name; the tween's own logic uses the fixed values.
    static int32_t PERSIST;
    static int32_t LOOPING;
    static int32_t PINGPONG;
    static int32_t ONESHOT;
    static int32_t BACKWARD;

    // The manager that the static factories use; created by the plugin front end.
    static rt::Ref<OrbTweenManager> globalManager;

    // A step long enough to reach the end of any run.
    static constexpr double TO_END = 1.79e308;

    explicit OrbTween(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);
    ~OrbTween() override;

    // Makes a destroyed tween as a new one of these options and manager would be, so that a
    // manager can use it again instead of allocating another.
    void renew(rt::Value options, rt::Ref<OrbTweenManager> manager);

    // A null record becomes a new one-shot record; a record without "type" gets ONESHOT written in.
    static rt::Value resolveTweenOptions(rt::Value options);

    int32_t set_type(int32_t value);
    bool set_active(bool value);
    double set_startDelay(double value);
    double set_loopDelay(double value);
    double get_percent() const;
    double set_percent(double value);
    OrbTween* setDelays(double startDelay = 0, double loopDelay = 0);

    // Begins a run.
    virtual OrbTween* start();
    // Starts again now when active, else when next activated.
    void restart();
    // One step of `elapsed` seconds.
    virtual void update(double elapsed);
    // End-of-run handling, called by the manager after its update pass.
    void finish();
    virtual void onEnd();
    void setVarsOnEnd();
    // Stops without `onComplete`; starts the chain's next tween.
    void cancel();
    // Cancels this tween and everything chained after it.
    void cancelChain();
    void destroy() override;
    // Whether this tween changes the object (that field of it, when one is given).
    virtual bool isTweenOf(const rt::Value& object, const rt::Value& field);

    // Queues a tween to run when this one ends; returns this tween, so calls can be strung.
    OrbTween* then(const rt::Ref<OrbTween>& tween);
    // Queues a pause of that many seconds (a number tween of the global manager).
    OrbTween* wait(double seconds);
    OrbTween* addChainedTween(const rt::Ref<OrbTween>& tween);
    void setChain(const rt::Ref<rt::Array>& chain);
    void processTweenChain();
    void doNextTween(const rt::Ref<OrbTween>& next);

    // Factories on the global manager (see OrbTweenManager).
    static rt::Ref<VarTween> tween(const rt::Value& object, const rt::Value& values, double duration = 1,
                                   const rt::Value& options = {});
    static rt::Ref<NumTween> num(double from, double to, double duration = 1, const rt::Value& options = {},
                                 const rt::Value& tweenFunction = {});
    static rt::Ref<ShakeTween> shake(const rt::Ref<rt::Object>& sprite, double intensity = 0.05, double duration = 1,
                                     int32_t axes = OrbAxes::XY, const rt::Value& options = {});
    static rt::Ref<AngleTween> angle(const rt::Ref<rt::Object>& sprite, double fromAngle, double toAngle,
                                     double duration = 1, const rt::Value& options = {});
    static rt::Ref<ColorTween> color(const rt::Ref<rt::Object>& sprite, double duration, int32_t fromColor,
                                     int32_t toColor, const rt::Value& options = {});
    static rt::Ref<LinearMotion> linearMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                              double toX, double toY, double durationOrSpeed = 1,
                                              bool useDuration = true, const rt::Value& options = {});
    static rt::Ref<QuadMotion> quadMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                          double controlX, double controlY, double toX, double toY,
                                          double durationOrSpeed = 1, bool useDuration = true,
                                          const rt::Value& options = {});
    static rt::Ref<CubicMotion> cubicMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                            double aX, double aY, double bX, double bY, double toX, double toY,
                                            double duration = 1, const rt::Value& options = {});
    static rt::Ref<CircularMotion> circularMotion(const rt::Ref<rt::Object>& object, double centerX,
                                                  double centerY, double radius, double angle, bool clockwise,
                                                  double durationOrSpeed = 1, bool useDuration = true,
                                                  const rt::Value& options = {});
    static rt::Ref<LinearPath> linearPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                                          double durationOrSpeed = 1, bool useDuration = true,
                                          const rt::Value& options = {});
    static rt::Ref<QuadPath> quadPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                                      double durationOrSpeed = 1, bool useDuration = true,
                                      const rt::Value& options = {});
    static void cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);
    static void completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);

    rt::Ref<OrbTweenManager> manager;
    // The script that made the tween, whose log takes its later failures (rt::RunningScript).
    rt::Ref<rt::Object> _script = rt::RunningScript::current();
    // Whom the game's update of the tween is for (out of scripts' reach).
    rt::MadeBy madeBy;
    rt::MadeBy* madeByRecord() noexcept override { return &madeBy; }
    bool active = false;
    double duration = 0;
    rt::Value ease;
    rt::Value onStart;
    rt::Value onUpdate;
    rt::Value onComplete;
    int32_t type = 0;
    bool finished = false;
    double scale = 0;
    bool backward = false;
    int32_t executions = 0;
    double startDelay = 0;
    double loopDelay = 0;
    double _secondsSinceStart = 0;
    double _delayToUse = 0;
    bool _running = false;
    bool _waitingForRestart = false;
    rt::Ref<rt::Array> _chainedTweens;
    rt::Ref<OrbTween> _nextTweenInChain;
    bool _cancellingChain = false;  // within cancelChain: a ring of tweens is cancelled once

protected:
    // The delay in force for the current run: the loop delay once a run has completed.
    double currentDelay() const { return executions > 0 ? loopDelay : startDelay; }

private:
    // The options and manager as the constructor takes them.
    void configure(rt::Value options, rt::Ref<OrbTweenManager> manager);
    static OrbTweenManager& global();
    void call(const rt::Value& callback);
    double applyEase(double t) const;
};
