#pragma once

#include <limits>
#include <vector>

#include "orb/tweens/OrbTween.h"

// Moves numeric fields of any object, named by dotted paths, from their values at the first step
// after the delay to given end values. Everything is reached by name, so the game's code and both
// script languages tween the same fields (properties run their setters).
class VarTween : public OrbTween {
    RT_CLASS(VarTween);

public:
    // One field being tweened; the range holds the end value until the start value is taken.
    struct PropertyInfo {
        rt::Value object;
        rt::Name field;
        double startValue = std::numeric_limits<double>::quiet_NaN();
        double range = 0;
    };

    explicit VarTween(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // Stores the target and the record of end values (field path -> end value), starts the tween
    // and resolves the field paths.
    VarTween* tween(const rt::Value& object, const rt::Value& properties, double duration);
    void initializeVars();
    void setStartValues();
    void update(double elapsed) override;
    bool isTweenOf(const rt::Value& object, const rt::Value& field) override;
    void destroy() override;

    rt::Value _object;
    rt::Value _properties;
    std::vector<PropertyInfo> _propertyInfos;
};

// A property info owns its object.
template <>
struct rt::OwnedObjects<VarTween::PropertyInfo> : rt::OwnedThrough<&VarTween::PropertyInfo::object> {};

// Scripts see the property infos as a list of records {object, field, startValue, range}.
template <>
struct rt::Convert<std::vector<VarTween::PropertyInfo>> {
    static Value toValue(const std::vector<VarTween::PropertyInfo>& infos);
    static std::vector<VarTween::PropertyInfo> fromValue(const Value& v);
};
