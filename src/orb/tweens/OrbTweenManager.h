#pragma once

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/tweens/OrbTween.h"
#include "runtime/Array.h"
#include "runtime/Error.h"

// Keeps a list of tweens and advances them once per game step: every active tween is advanced
// first, then the tweens that reached their end are finished in the order they were found. A
// removal moves the last tween into the freed place. The global manager is a plugin of the game.
// Every manager empties itself at each state switch (`clear` listens to the game-wide
// `preStateSwitch` signal from construction to `destroy`).
class OrbTweenManager : public OrbBasic {
    RT_CLASS(OrbTweenManager);

public:
    OrbTweenManager();

    // Appends the tween (no check for one already present) and starts it when asked; null is
    // ignored. Returns the tween.
    template <class T = OrbTween>
    rt::Ref<T> add(rt::Ref<T> tween, bool start = false) {
        if (!tween) return nullptr;
        tweens().push(rt::Value(tween));
        if (start) tween->start();
        return tween;
    }
    // Deactivates the tween, destroys it unless told not to, and takes its first copy out of the
    // list. Returns the tween.
    rt::Ref<OrbTween> remove(rt::Ref<OrbTween> tween, bool destroy = true);
    // Ends and takes out a tween whose work failed.
    void stopFailed(const rt::Ref<OrbTween>& tween);
    // Deactivates and destroys every tween without callbacks, then empties the list.
    void clear();
    // Jumps every active tween that neither loops nor ping-pongs to its end.
    void completeAll();
    void cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);
    void completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths = nullptr);
    // Calls the function with each tween that changes the object (or one of the dotted field paths
    // of it), walking the list from its end.
    void forEachTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths, const rt::Value& function);
    // Calls the function with each element of the list, in order.
    void forEach(const rt::Value& function);
    void update(double elapsed) override;
    // Stops listening to state switches and clears the list and the spares.
    void destroy() override;

    // Lays aside new field tweens until `count` wait for `tween` to renew them, and keeps as many
    // spares from then on, so that a burst of that many field tweens makes none.
    void reserveFieldTweens(size_t count);
    // Lays aside new angle tweens and quad paths until `count` of each wait for `angle` and
    // `quadPath` to renew them, so that as many sprites turning along paths at once make none.
    void reservePathTweens(size_t count);

    rt::Ref<VarTween> tween(const rt::Value& object, const rt::Value& values, double duration = 1,
                            const rt::Value& options = {});
    rt::Ref<NumTween> num(double from, double to, double duration = 1, const rt::Value& options = {},
                          const rt::Value& tweenFunction = {});
    rt::Ref<ShakeTween> shake(const rt::Ref<rt::Object>& sprite, double intensity = 0.05, double duration = 1,
                              int32_t axes = OrbAxes::XY, const rt::Value& options = {});
    rt::Ref<AngleTween> angle(const rt::Ref<rt::Object>& sprite, double fromAngle, double toAngle,
                              double duration = 1, const rt::Value& options = {});
    rt::Ref<ColorTween> color(const rt::Ref<rt::Object>& sprite, double duration, int32_t fromColor, int32_t toColor,
                              const rt::Value& options = {});
    rt::Ref<LinearMotion> linearMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY, double toX,
                                       double toY, double durationOrSpeed = 1, bool useDuration = true,
                                       const rt::Value& options = {});
    rt::Ref<QuadMotion> quadMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY, double controlX,
                                   double controlY, double toX, double toY, double durationOrSpeed = 1,
                                   bool useDuration = true, const rt::Value& options = {});
    rt::Ref<CubicMotion> cubicMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY, double aX,
                                     double aY, double bX, double bY, double toX, double toY, double duration = 1,
                                     const rt::Value& options = {});
    rt::Ref<CircularMotion> circularMotion(const rt::Ref<rt::Object>& object, double centerX, double centerY,
                                           double radius, double angle, bool clockwise, double durationOrSpeed = 1,
                                           bool useDuration = true, const rt::Value& options = {});
    rt::Ref<LinearPath> linearPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                                   double durationOrSpeed = 1, bool useDuration = true,
                                   const rt::Value& options = {});
    rt::Ref<QuadPath> quadPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                               double durationOrSpeed = 1, bool useDuration = true, const rt::Value& options = {});

    // The tweens in update order (elements are OrbTween values); scripts may replace it.
    rt::Ref<rt::Array> _tweens;

private:
    rt::Array& tweens() const {
        if (!_tweens) rt::throwNullReference();
        return *_tweens;
    }
    // This manager's `clear` as a function value, the listener of state switches.
    rt::Value clearListener();
    template <class F>
    void forEachMatching(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths, F&& f);
    // Constructs a tween of this manager, sets it up (which starts it) and adds it.
    template <class T, class... Setup>
    rt::Ref<T> make(const rt::Value& options, Setup&&... setup);
    template <class M, class... Geometry>
    rt::Ref<M> makeMotion(const rt::Value& options, const rt::Ref<rt::Object>& object, Geometry... geometry);
    template <class Path>
    rt::Ref<Path> addPath(rt::Ref<Path> path, const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                          double durationOrSpeed, bool useDuration);

    // Scratch list of the tweens finished in one step, kept to avoid allocating every step.
    std::vector<rt::Ref<OrbTween>> finishedScratch_;
    // Field tweens removed and destroyed, kept (up to a limit) to be renewed by `tween` once
    // nothing else holds them.
    std::vector<rt::Ref<OrbTween>> spareVarTweens_;
    size_t spareLimit_ = 64;
    // Angle tweens and quad paths kept the same way (a few), for `angle` and `quadPath`.
    std::vector<rt::Ref<OrbTween>> spareOtherTweens_;
    static constexpr size_t kOtherSpareLimit = 16;
    // Keeps a removed and destroyed tween of a kind that is renewed, while there is room.
    void keepSpare(const rt::Ref<OrbTween>& tween);
    // A kept spare of exactly the class that nothing else holds, taken out of the spares; null
    // when none is.
    static rt::Ref<OrbTween> takeSpare(std::vector<rt::Ref<OrbTween>>& spares, const std::type_info& type);
    // A kept spare of the class renewed with the options, or a new tween of this manager.
    template <class T>
    rt::Ref<T> renewedOrMade(const rt::Value& options);
};
