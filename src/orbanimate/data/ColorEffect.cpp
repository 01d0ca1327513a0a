/*
 * Converts a colour effect between its native struct and the script enumeration value that carries
 * it. Both directions rely on the one enumeration built in reflected(), whose constructor order is
 * that of Kind, so a kind serves directly as a constructor index and back.
 */
#include "orbanimate/data/ColorEffect.h"

#include "platform/geom/ColorTransformObject.h"

const rt::EnumInfo* ColorEffect::reflected() {
    static const rt::EnumInfo* info = [] {
        // The number beside each name is its argument count, so it must match the lists toValue
        // builds: Tint, for example, takes a colour and an amount.
        auto e = rt::make<rt::EnumInfo>("orbanimate.data.ColorEffect",
                                        std::vector<rt::EnumInfo::Constructor>{
                                            {"None", 0}, {"Brightness", 1}, {"Tint", 2}, {"Alpha", 1}, {"Advanced", 1}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return info;
}

rt::Value ColorEffect::toValue() const {
    switch (kind) {
    case None: break;
    case Brightness:
    case Alpha: return rt::Value(reflected()->create(kind, {rt::Value(amount)}));
    case Tint: return rt::Value(reflected()->create(kind, {rt::Value(color), rt::Value(amount)}));
    case Advanced:
        return rt::Value(reflected()->create(kind, {rt::Value(rt::make<platform::ColorTransformObject>(transform))}));
    }
    return rt::Value(reflected()->value(None));
}

std::optional<ColorEffect> ColorEffect::fromValue(const rt::Value& value) {
    const rt::EnumValue* e = value.asEnumValue();
    // The index is checked before the cast below, so no Kind outside the enumerators can arise.
    if (!e || e->enumInfo != reflected() || e->index < None || e->index > Advanced) return std::nullopt;
    // A missing argument reads as an empty value instead of running past the list.
    const auto arg = [&](size_t i) { return i < e->args.size() ? e->args[i] : rt::Value(); };
    ColorEffect effect;
    effect.kind = static_cast<Kind>(e->index);
    switch (effect.kind) {
    case None: break;
    case Brightness:
    case Alpha: effect.amount = arg(0).toFloat(); break;
    case Tint:
        effect.color = arg(0).toInt();
        effect.amount = arg(1).toFloat();
        break;
    case Advanced:
        if (const auto* t = arg(0).as<platform::ColorTransformObject>()) effect.transform = *t;
        break;
    }
    return effect;
}

// Registers the enumeration during static initialization, before any effect has been converted.
[[maybe_unused]] static const rt::EnumInfo* const colorEffectRegistered = ColorEffect::reflected();
