/*
 * Runs the tweens held in one script-visible list. The factories build a tween, or renew a spare
 * one, set it up and append it with `add`. The game step then calls `update`, which advances the
 * active tweens and afterwards finishes those that reached their end. Removal swaps the last entry
 * into the gap, so walks that may remove entries go backwards or hold their own references.
 * Destroyed tweens of three classes are laid aside by `remove` and renewed once nothing else
 * refers to them. `destroy` has to empty both the list and the spares, because the tweens in them
 * refer back to the manager.
 */
#include "orb/tweens/OrbTweenManager.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/tweens/TweenFieldPath.h"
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
#include "runtime/EntriesOf.h"
#include "runtime/Function.h"
#include "runtime/ScriptDoor.h"

namespace {
// Whether `completeAll` and `completeTweensOf` jump the tween to its end.
bool completable(const OrbTween& tween) {
    // Bits 2 and 4 mark the looping and ping-pong types, which have no final end to jump to. A
    // type of 8 gives 8 & 6 = 0 and passes, while 4 gives 4 and is refused. An inactive tween is
    // refused whatever its type.
    return (tween.type & (2 | 4)) == 0 && tween.active;
}
}  // namespace

OrbTweenManager::OrbTweenManager() : _tweens(rt::make<rt::Array>()) {
    set_visible(false);
    // A manager constructed while `OrbG::signals` is null gets no listener, and `destroy` makes
    // the same check before removing it.
    if (OrbG::signals) OrbG::signals->preStateSwitch->add(clearListener());
}

// Looks `clear` up by its reflected name instead of storing a function value. The constructor and
// `destroy` each fetch it anew, so taking the listener off relies on the signal recognising both
// values as the same function.
rt::Value OrbTweenManager::clearListener() {
    static const rt::Name kClear("clear");
    return rt::getField(rt::Value(this), kClear);
}

// The listener goes before the list is emptied, so a later state switch no longer reaches this
// manager. `_tweens` is tested first because `clear` goes through `tweens()`, which throws on a
// null list.
void OrbTweenManager::destroy() {
    OrbBasic::destroy();
    if (OrbG::signals) OrbG::signals->preStateSwitch->remove(clearListener());
    // Each tween holds its manager (the spares laid aside too), so the tweens left would keep
    // both alive.
    if (_tweens) clear();
    spareVarTweens_.clear();
    spareOtherTweens_.clear();
}

// The tween is deactivated, and destroyed if asked, even when it is not in the list; only the list
// and spare handling depend on finding it. Taking the parameter by value keeps the tween alive
// after its entry is overwritten.
rt::Ref<OrbTween> OrbTweenManager::remove(rt::Ref<OrbTween> tween, bool destroy) {
    if (!tween) return nullptr;
    tween->set_active(false);
    if (destroy) tween->destroy();
    auto& items = tweens().items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].rawObject() != tween.get()) continue;
        // Fills the gap without shifting the rest, at the price of order: removing B from [A, B,
        // C, D] leaves [A, D, C].
        items[i] = std::move(items.back());
        items.pop_back();
        // Only a destroyed tween that was found here becomes a spare. One removed with `destroy`
        // false still belongs to the caller and must not be renewed under it.
        if (destroy) keepSpare(tween);
        break;
    }
    return tween;
}

void OrbTweenManager::reserveFieldTweens(size_t count) {
    // The limit only grows. A count of 10 leaves the initial 64 in place, while 200 raises it to
    // 200, and a later smaller count does not lower it again.
    spareLimit_ = std::max(spareLimit_, count);
    spareVarTweens_.reserve(spareLimit_);
    // Makes room in the live list as well, so that adding that many tweens on top of the present
    // ones need not reallocate it.
    tweens().items.reserve(tweens().items.size() + count);
    while (spareVarTweens_.size() < count) spareVarTweens_.push_back(rt::make<VarTween>(rt::Value(), rt::Ref(this)));
}

void OrbTweenManager::reservePathTweens(size_t count) {
    spareOtherTweens_.reserve(kOtherSpareLimit);
    // Counts the spares of one class already waiting and makes only the difference. Angle tweens
    // and quad paths share the single limit of 16, and angle tweens are laid first: starting with
    // no spares, a count of 10 lays 10 angle tweens and leaves room for 6 quad paths.
    const auto lay = [&](const std::type_info& type, auto make) {
        size_t kept = 0;
        for (const rt::Ref<OrbTween>& spare : spareOtherTweens_) {
            const OrbTween& held = *spare;
            if (typeid(held) == type) ++kept;
        }
        for (; kept < count && spareOtherTweens_.size() < kOtherSpareLimit; ++kept) spareOtherTweens_.push_back(make());
    };
    lay(typeid(AngleTween), [this] { return rt::Ref<OrbTween>(rt::make<AngleTween>(rt::Value(), rt::Ref(this))); });
    lay(typeid(QuadPath), [this] { return rt::Ref<OrbTween>(rt::make<QuadPath>(rt::Value(), rt::Ref(this))); });
}

// Compares the exact dynamic class, so an instance of a subclass is not kept. Whoever removed the
// tween may still hold it at this point; that is checked later, in `takeSpare`. When the store is
// full the tween is simply not kept.
void OrbTweenManager::keepSpare(const rt::Ref<OrbTween>& tween) {
    const OrbTween& removed = *tween;
    const std::type_info& type = typeid(removed);
    if (type == typeid(VarTween)) {
        if (spareVarTweens_.size() < spareLimit_) spareVarTweens_.push_back(tween);
    } else if (type == typeid(AngleTween) || type == typeid(QuadPath)) {
        if (spareOtherTweens_.size() < kOtherSpareLimit) spareOtherTweens_.push_back(tween);
    }
}

rt::Ref<OrbTween> OrbTweenManager::takeSpare(std::vector<rt::Ref<OrbTween>>& spares, const std::type_info& type) {
    for (size_t i = spares.size(); i-- > 0;) {
        const OrbTween& spare = *spares[i];
        // A count of 1 means the spares hold the only reference. A script that kept a removed
        // tween raises the count, and renewing it then would turn the script's tween into a
        // different one. Such a spare is passed over and stays for a later call.
        if (typeid(spare) != type || spares[i]->refCount() != 1) continue;
        rt::Ref<OrbTween> taken = std::move(spares[i]);
        // The order of the spares carries no meaning, so the last one fills the gap.
        spares[i] = std::move(spares.back());
        spares.pop_back();
        return taken;
    }
    return nullptr;
}

template <class T>
rt::Ref<T> OrbTweenManager::renewedOrMade(const rt::Value& options) {
    // Must pick the same store that `keepSpare` uses for the class, or the spares would never be
    // found.
    auto& spares = std::is_same_v<T, VarTween> ? spareVarTweens_ : spareOtherTweens_;
    if (const rt::Ref<OrbTween> spare = takeSpare(spares, typeid(T))) {
        // The static cast is valid because `takeSpare` matched the class exactly.
        rt::Ref<T> tween(static_cast<T*>(spare.get()));
        tween->renew(options, rt::Ref(this));
        return tween;
    }
    return rt::make<T>(options, rt::Ref(this));
}

// Does not go through `remove`, so nothing destroyed here is kept as a spare. Entries that are not
// tweens are skipped by the loop but dropped with the rest when the list is emptied.
void OrbTweenManager::clear() {
    rt::Array& list = tweens();
    for (size_t i = 0; i < list.items.size(); ++i) {
        if (rt::Ref<OrbTween> tween = list.items[i].as<OrbTween>()) {
            tween->set_active(false);
            tween->destroy();
        }
    }
    list.items.clear();
}

// Calls `update` but not `finish`; the end-of-run handling comes from the manager's own `update`,
// when its pass finds the tween finished.
void OrbTweenManager::completeAll() {
    for (OrbTween& tween : rt::entriesOf<OrbTween>(&tweens()))
        if (completable(tween)) tween.update(OrbTween::TO_END);
}

// Shared walk behind the cancel, complete and visit methods. A null object throws before anything
// is touched. A missing or empty path list means the whole object, whereas a list whose paths all
// fail to resolve leaves no targets and so matches nothing.
template <class F>
void OrbTweenManager::forEachMatching(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths, F&& f) {
    if (object.isNull()) throw rt::Error(rt::Value("Cannot cancel tween variables of an object that is null."));
    // The owner and last field of each path; routes that meet a value that is not an object add none.
    // Without paths, the object as a whole (no list made).
    std::vector<std::pair<rt::Value, rt::Value>> targets;
    const bool whole = !fieldPaths || fieldPaths->length() == 0;
    if (!whole) {
        for (const rt::Value& path : fieldPaths->items) {
            const std::string text = path.toString();
            const TweenFieldPath::Resolved at = TweenFieldPath::resolve(object, text);
            if (at.failedAt.empty() && TweenFieldPath::isObject(at.owner))
                targets.emplace_back(at.owner, rt::Value(at.field));
        }
    }
    // Backwards, so that removals (the last tween moves into a visited place) and tweens added by
    // `f` (appended) are never visited twice.
    // The list is held: `f` may run a script that replaces it. An entry that is no tween is left out.
    const rt::Ref<rt::Array> list(&tweens());
    for (size_t i = list->items.size(); i-- > 0;) {
        // `f` may take out several tweens at once. If the list shrinks from 5 to 2 while index 4
        // is handled, indices 3 and 2 are skipped here and the walk resumes at 1.
        if (i >= list->items.size()) continue;
        const rt::Ref<OrbTween> tween(list->items[i].as<OrbTween>());
        if (!tween) continue;
        if (whole) {
            if (tween->isTweenOf(object, rt::Value())) f(tween);
            continue;
        }
        for (const auto& [owner, field] : targets) {
            if (tween->isTweenOf(owner, field)) {
                f(tween);
                // Stops at the first matching path, so a tween that changes several of the named
                // fields is handed to `f` once.
                break;
            }
        }
    }
}

void OrbTweenManager::cancelTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
    // Cancelling may start the next tween of a chain. If that one is appended to the list, this
    // walk does not reach it, so it survives the call.
    forEachMatching(object, fieldPaths, [](const rt::Ref<OrbTween>& tween) { tween->cancel(); });
}

void OrbTweenManager::completeTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths) {
    // Looping, ping-pong and inactive tweens that match are left as they are, not cancelled.
    forEachMatching(object, fieldPaths, [](const rt::Ref<OrbTween>& tween) {
        if (completable(*tween)) tween->update(OrbTween::TO_END);
    });
}

void OrbTweenManager::forEachTweensOf(const rt::Value& object, const rt::Ref<rt::Array>& fieldPaths,
                                      const rt::Value& function) {
    forEachMatching(object, fieldPaths, [&](const rt::Ref<OrbTween>& tween) { rt::callValue(function, rt::Value(tween)); });
}

void OrbTweenManager::forEach(const rt::Value& function) {
    // The function may replace the list: the walk stays on the one it began with.
    const rt::Ref<rt::Array> list(&tweens());
    // Walks forwards and re-reads the length, so tweens appended by the function are visited too.
    // If the function removes the current tween, the last one moves into its index, which this
    // walk has already passed.
    for (size_t i = 0; i < list->items.size(); ++i) rt::callValue(function, list->items[i]);
}

// Works in two passes, so a callback run by `finish` sees the other tweens already advanced for
// this step.
void OrbTweenManager::update(double elapsed) {
    // Every active tween is advanced before any of them finishes; the walk re-reads the length, so
    // tweens appended during it are reached, and a `clear` ends it.
    std::vector<rt::Ref<OrbTween>> finished = std::exchange(finishedScratch_, {});
    finished.clear();
    // Each tween's work is the work of the script that changed it lately or made it, all of it
    // (the tweens of one script one account), and none once its maker was stopped. A tween that
    // fails (a property that is not a number, a function that raises) is the failure of the
    // script that made it: reported on its log, the tween stopped.
    const rt::ScriptLoad::Settling settling;
    // Returns false both when the work fails and when it is not run at all, since `ran` starts out
    // false. The caller stops the tween in either case.
    const auto worked = [](const rt::Ref<OrbTween>& tween, auto&& work) {
        bool ran = false;
        tween->madeBy.work([&] { ran = rt::ScriptDoor::enterFor(tween->_script, work); });
        return ran;
    };
    for (OrbTween& listed : rt::entriesOf<OrbTween>(&tweens())) {
        if (!listed.active) continue;
        // Holds the tween through its step, as a callback may remove it from the list and drop the
        // last other reference.
        const rt::Ref<OrbTween> tween(&listed);
        if (!worked(tween, [&] { tween->update(elapsed); })) {
            stopFailed(tween);
            continue;
        }
        if (tween->finished) finished.push_back(tween);
    }
    for (const rt::Ref<OrbTween>& tween : finished)
        if (!worked(tween, [&] { tween->finish(); })) stopFailed(tween);
    // Drops the references before the buffer is stored for the next step. Left in place, they
    // would keep finished tweens alive and hold their count above 1, so `takeSpare` would pass
    // them over.
    finished.clear();
    finishedScratch_ = std::move(finished);
}

void OrbTweenManager::stopFailed(const rt::Ref<OrbTween>& tween) {
    // Without its chain or callbacks, which would run the failed work on.
    tween->setVarsOnEnd();
    // Destroys the tween too, by the default argument, so a failed tween of a renewable class can
    // still end up among the spares.
    remove(tween);
}

// The setup arguments go unchanged to the class's own `tween` method, so each factory must list
// them in that method's order. `add` is left at its default of not starting, because the setup has
// already started the tween.
template <class T, class... Setup>
rt::Ref<T> OrbTweenManager::make(const rt::Value& options, Setup&&... setup) {
    rt::Ref<T> tween;
    if constexpr (std::is_same_v<T, VarTween> || std::is_same_v<T, AngleTween>) tween = renewedOrMade<T>(options);
    else tween = rt::make<T>(options, rt::Ref(this));
    tween->tween(std::forward<Setup>(setup)...);
    return add(tween);
}

// Serves motions with different geometry through one parameter pack: `linearMotion` passes six
// values to `setMotion`, `cubicMotion` nine. The object is set before the motion.
template <class M, class... Geometry>
rt::Ref<M> OrbTweenManager::makeMotion(const rt::Value& options, const rt::Ref<rt::Object>& object,
                                       Geometry... geometry) {
    auto motion = rt::make<M>(options, rt::Ref(this));
    motion->setObject(object);
    motion->setMotion(geometry...);
    return add(motion);
}

rt::Ref<VarTween> OrbTweenManager::tween(const rt::Value& object, const rt::Value& values, double duration,
                                         const rt::Value& options) {
    return make<VarTween>(options, object, values, duration);
}

rt::Ref<NumTween> OrbTweenManager::num(double from, double to, double duration, const rt::Value& options,
                                       const rt::Value& tweenFunction) {
    return make<NumTween>(options, from, to, duration, tweenFunction);
}

rt::Ref<ShakeTween> OrbTweenManager::shake(const rt::Ref<rt::Object>& sprite, double intensity, double duration,
                                           int32_t axes, const rt::Value& options) {
    return make<ShakeTween>(options, sprite, intensity, duration, axes);
}

rt::Ref<AngleTween> OrbTweenManager::angle(const rt::Ref<rt::Object>& sprite, double fromAngle, double toAngle,
                                           double duration, const rt::Value& options) {
    // The sprite comes first for callers but last in the setup, as with `color`.
    return make<AngleTween>(options, fromAngle, toAngle, duration, sprite);
}

rt::Ref<ColorTween> OrbTweenManager::color(const rt::Ref<rt::Object>& sprite, double duration, int32_t fromColor,
                                           int32_t toColor, const rt::Value& options) {
    return make<ColorTween>(options, duration, fromColor, toColor, sprite);
}

rt::Ref<LinearMotion> OrbTweenManager::linearMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                                    double toX, double toY, double durationOrSpeed, bool useDuration,
                                                    const rt::Value& options) {
    return makeMotion<LinearMotion>(options, object, fromX, fromY, toX, toY, durationOrSpeed, useDuration);
}

rt::Ref<QuadMotion> OrbTweenManager::quadMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                                double controlX, double controlY, double toX, double toY,
                                                double durationOrSpeed, bool useDuration, const rt::Value& options) {
    return makeMotion<QuadMotion>(options, object, fromX, fromY, controlX, controlY, toX, toY, durationOrSpeed,
                                  useDuration);
}

rt::Ref<CubicMotion> OrbTweenManager::cubicMotion(const rt::Ref<rt::Object>& object, double fromX, double fromY,
                                                  double aX, double aY, double bX, double bY, double toX, double toY,
                                                  double duration, const rt::Value& options) {
    return makeMotion<CubicMotion>(options, object, fromX, fromY, aX, aY, bX, bY, toX, toY, duration);
}

rt::Ref<CircularMotion> OrbTweenManager::circularMotion(const rt::Ref<rt::Object>& object, double centerX,
                                                        double centerY, double radius, double angle, bool clockwise,
                                                        double durationOrSpeed, bool useDuration,
                                                        const rt::Value& options) {
    return makeMotion<CircularMotion>(options, object, centerX, centerY, radius, angle, clockwise, durationOrSpeed,
                                      useDuration);
}

// Takes a path already made, so that `linearPath` can pass a new one and `quadPath` a renewed one.
// The points are added before `setMotion`, which receives only the timing. Null `points` add none.
template <class Path>
rt::Ref<Path> OrbTweenManager::addPath(rt::Ref<Path> path, const rt::Ref<rt::Object>& object,
                                       const rt::Ref<rt::Array>& points, double durationOrSpeed, bool useDuration) {
    static const rt::Name kX("x"), kY("y");
    // Coordinates are read by property name, so a point can be any object that offers `x` and `y`.
    if (points)
        for (const rt::Value& point : points->items)
            path->addPoint(rt::getProperty(point, kX).toFloat(), rt::getProperty(point, kY).toFloat());
    path->setObject(object);
    path->setMotion(durationOrSpeed, useDuration);
    return add(path);
}

rt::Ref<LinearPath> OrbTweenManager::linearPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                                                double durationOrSpeed, bool useDuration, const rt::Value& options) {
    return addPath(rt::make<LinearPath>(options, rt::Ref(this)), object, points, durationOrSpeed, useDuration);
}

rt::Ref<QuadPath> OrbTweenManager::quadPath(const rt::Ref<rt::Object>& object, const rt::Ref<rt::Array>& points,
                                            double durationOrSpeed, bool useDuration, const rt::Value& options) {
    return addPath(renewedOrMade<QuadPath>(options), object, points, durationOrSpeed, useDuration);
}

// The braces give the defaults of the trailing arguments for calls from scripts. They repeat those
// in the header and have to be changed together with them. The two reserve methods and
// `stopFailed` are not registered.
RT_REFLECT(OrbTweenManager, "orb.tweens.OrbTweenManager", OrbBasic) {
    using M = OrbTweenManager;
    r.construct([](rt::Args) { return rt::make<OrbTweenManager>(); });
    // Lets scripts swap the list in the middle of a walk, which is why `forEach` and
    // `forEachMatching` hold the one they began with.
    r.field("_tweens", &M::_tweens);
    // `add` is a template, so each tween class needs its own instantiation registered under its
    // own name. A new tween class needs another line here to be added from scripts this way.
    r.method("add_orb_tweens_OrbTween", &M::add<OrbTween>, {false});
    r.method("add_orb_tweens_misc_VarTween", &M::add<VarTween>, {false});
    r.method("add_orb_tweens_misc_NumTween", &M::add<NumTween>, {false});
    r.method("add_orb_tweens_misc_ColorTween", &M::add<ColorTween>, {false});
    r.method("add_orb_tweens_misc_AngleTween", &M::add<AngleTween>, {false});
    r.method("add_orb_tweens_misc_ShakeTween", &M::add<ShakeTween>, {false});
    r.method("add_orb_tweens_motion_LinearMotion", &M::add<LinearMotion>, {false});
    r.method("add_orb_tweens_motion_QuadMotion", &M::add<QuadMotion>, {false});
    r.method("add_orb_tweens_motion_CubicMotion", &M::add<CubicMotion>, {false});
    r.method("add_orb_tweens_motion_CircularMotion", &M::add<CircularMotion>, {false});
    r.method("add_orb_tweens_motion_LinearPath", &M::add<LinearPath>, {false});
    r.method("add_orb_tweens_motion_QuadPath", &M::add<QuadPath>, {false});
    r.method("remove", &M::remove, {true});
    // `clearListener` looks up this very name, so renaming it here would break the state-switch
    // listener.
    r.method("clear", &M::clear);
    r.method("completeAll", &M::completeAll);
    r.method("cancelTweensOf", &M::cancelTweensOf, {rt::Value()});
    r.method("completeTweensOf", &M::completeTweensOf, {rt::Value()});
    r.method("forEachTweensOf", &M::forEachTweensOf);
    r.method("forEach", &M::forEach);
    r.method("update", &M::update);
    r.method("destroy", &M::destroy);
    r.method("tween", &M::tween, {1.0, rt::Value()});
    r.method("num", &M::num, {1.0, rt::Value(), rt::Value()});
    r.method("shake", &M::shake, {0.05, 1.0, OrbAxes::XY, rt::Value()});
    r.method("angle", &M::angle, {1.0, rt::Value()});
    r.method("color", &M::color, {1.0, rt::Value(), rt::Value(), rt::Value()});
    r.method("linearMotion", &M::linearMotion, {1.0, true, rt::Value()});
    r.method("quadMotion", &M::quadMotion, {1.0, true, rt::Value()});
    r.method("cubicMotion", &M::cubicMotion, {1.0, rt::Value()});
    r.method("circularMotion", &M::circularMotion, {1.0, true, rt::Value()});
    r.method("linearPath", &M::linearPath, {1.0, true, rt::Value()});
    r.method("quadPath", &M::quadPath, {1.0, true, rt::Value()});
}
