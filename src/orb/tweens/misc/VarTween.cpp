/*
 * Tweens named fields by resolving their paths once and then writing to the owners found. `tween`
 * fills the list of property infos with end values, and the first step past the delay turns these
 * into start values and ranges. A NaN start value marks an info that still awaits this, so the
 * stage a tween is in can be read from the list itself. Later steps write start plus range times
 * the base tween's progress.
 */
#include "orb/tweens/misc/VarTween.h"

#include <cmath>

#include "orb/tweens/OrbTweenManager.h"
#include "orb/tweens/TweenFieldPath.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace {
const rt::Name kObject("object"), kField("field"), kStartValue("startValue"), kRange("range");

[[noreturn]] void throwMissing(const std::string& what) {
    throw rt::Error(rt::Value("The object does not have the property " + what));
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }
}  // namespace

VarTween::VarTween(rt::Value options, rt::Ref<OrbTweenManager> manager)
    : OrbTween(std::move(options), std::move(manager)) {
    // Room for the one property most tweens change, so that a spare laid aside starts without
    // allocating.
    _propertyInfos.reserve(1);
}

VarTween* VarTween::tween(const rt::Value& object, const rt::Value& properties, double duration) {
    _object = object;
    _properties = properties;
    // A reused tween must not keep the fields of its previous run; clearing leaves the reserved
    // room in place.
    _propertyInfos.clear();
    this->duration = duration;
    start();
    initializeVars();
    return this;
}

void VarTween::initializeVars() {
    if (!TweenFieldPath::isObject(_properties))
        throw rt::Error(rt::Value("Unsupported properties container - use an object containing key/value pairs."));
    const auto add = [this](const std::string& path) {
        const TweenFieldPath::Resolved at = TweenFieldPath::resolve(_object, path);
        if (!at.failedAt.empty()) throwMissing(quoted(at.failedAt) + " in " + quoted(path));
        // For {"scale.x": 2} this stores the scale object, the field x, a NaN start and 2 as the
        // range. The end value is read with the whole path as one key, not by following its dots.
        // Since the owner is kept, replacing the target's scale object later does not redirect the
        // tween.
        _propertyInfos.push_back(
            {at.owner, rt::Name(at.field), std::numeric_limits<double>::quiet_NaN(),
             TweenFieldPath::read(_properties, rt::Name(path)).toFloat()});
    };
    // A record's paths are read in place; an object's are listed first.
    if (const rt::Record* record = _properties.asRecord()) {
        for (const auto& [path, value] : record->fields()) add(path.str());
    } else {
        for (const std::string& path : rt::fieldNames(_properties)) add(path);
    }
}

// Reads the current values and turns end values into distances: a start of 0.5 with an end of 2
// leaves a range of 1.5. It must run once per set-up, as a second run would subtract a start value
// from a range already reduced.
void VarTween::setStartValues() {
    for (PropertyInfo& info : _propertyInfos) {
        const rt::Value current = TweenFieldPath::read(info.object, info.field);
        // A null value is reported as a missing property, while one that converts to NaN is
        // reported as not numeric. NaN could not be stored as a start anyway, since it means "not
        // taken yet".
        if (current.isNull()) throwMissing(quoted(info.field.str()));
        const double start = current.toFloat();
        if (std::isnan(start)) throw rt::Error(rt::Value("The property " + quoted(info.field.str()) + " is not numeric."));
        info.startValue = start;
        info.range -= start;
    }
}

void VarTween::update(double elapsed) {
    // Nothing is written while the delay lasts, nor on the step on which it runs out, unless that
    // step also reaches the end: the end values are still written then.
    const bool inDelay = _secondsSinceStart < currentDelay();
    if (inDelay) {
        const bool wasFinished = finished;
        OrbTween::update(elapsed);
        // Comparing `finished` before and after picks out the step that ended the tween; one
        // already finished beforehand writes nothing.
        if (wasFinished || !finished) return;
    }
    // A tween without fields has no start values to take and simply runs its time.
    if (!_propertyInfos.empty() && std::isnan(_propertyInfos.front().startValue)) setStartValues();
    if (!inDelay) OrbTween::update(elapsed);
    // The base update can leave the tween inactive, and then the fields keep their values.
    if (!active) return;
    for (const PropertyInfo& info : _propertyInfos)
        if (!info.object.isNull()) rt::setProperty(info.object, info.field, rt::Value(info.startValue + info.range * scale));
}

bool VarTween::isTweenOf(const rt::Value& object, const rt::Value& field) {
    // The root target matches a null field even if the tweened fields belong to nested objects.
    // For "scale.x" on a sprite, the scale object with "x" also matches, but the sprite with
    // "scale.x" does not, since infos hold the last component.
    if (object.equals(_object) && field.isNull()) return true;
    for (const PropertyInfo& info : _propertyInfos)
        if (object.equals(info.object) && (field.isNull() || field.toString() == info.field.str())) return true;
    return false;
}

void VarTween::destroy() {
    OrbTween::destroy();
    _object = rt::Value();
    _properties = rt::Value();
    _propertyInfos.clear();
}

// Builds new records on each call, so changing a number in the returned list does not alter the
// tween; the list has to be assigned back through `fromValue`.
rt::Value rt::Convert<std::vector<VarTween::PropertyInfo>>::toValue(const std::vector<VarTween::PropertyInfo>& infos) {
    auto list = rt::make<rt::Array>();
    for (const VarTween::PropertyInfo& info : infos)
        list->push(rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
            {kObject, info.object},
            {kField, rt::Value(info.field.str())},
            {kStartValue, rt::Value(info.startValue)},
            {kRange, rt::Value(info.range)}})));
    return rt::Value(list);
}

std::vector<VarTween::PropertyInfo> rt::Convert<std::vector<VarTween::PropertyInfo>>::fromValue(const Value& v) {
    std::vector<VarTween::PropertyInfo> infos;
    // A value that is not an array gives an empty list, which `update` treats as a tween without
    // fields.
    if (const rt::Array* list = v.asArray())
        for (const rt::Value& item : list->items)
            infos.push_back({TweenFieldPath::read(item, kObject), rt::Name(TweenFieldPath::read(item, kField).toString()),
                             TweenFieldPath::read(item, kStartValue).toFloat(),
                             TweenFieldPath::read(item, kRange).toFloat()});
    return infos;
}

RT_REFLECT(VarTween, "orb.tweens.misc.VarTween", OrbTween) {
    r.construct([](rt::Args a) { return rt::make<VarTween>(a.value(0), rt::Ref(a.object<OrbTweenManager>(1))); });
    r.field("_object", &VarTween::_object);
    r.field("_properties", &VarTween::_properties);
    r.field("_propertyInfos", &VarTween::_propertyInfos);
    r.method("tween", &VarTween::tween);
    r.method("update", &VarTween::update);
    r.method("initializeVars", &VarTween::initializeVars);
    r.method("setStartValues", &VarTween::setStartValues);
    r.method("destroy", &VarTween::destroy);
    r.method("isTweenOf", &VarTween::isTweenOf);
}
