/*
 * Turns values parsed from the animation JSON into numbers, colours, colour effects and platform
 * filters. A raw field is found by trying its keys in order, then passed through one of the
 * lenient conversions, which answer 0 or null instead of failing. Colour effects take two steps:
 * the record becomes a plain `ColorEffect` description, and that becomes the runtime object used
 * for drawing. Filters are built in one step, by walking the record's fields and choosing a class
 * from each key. The functions keep no state between calls, and the block at the end registers a
 * selection of them for scripts.
 */
#include "orbanimate/data/AnimationData.h"

#include <cctype>
#include <cmath>

#include "orbanimate/AtlasLog.h"
#include "orbanimate/data/FilterRecords.h"
#include "orbanimate/effects/AdjustColor.h"
#include "orbanimate/effects/OrbAdvanced.h"
#include "orbanimate/effects/OrbAlpha.h"
#include "orbanimate/effects/OrbBrightness.h"
#include "orbanimate/effects/OrbTint.h"
#include "orbanimate/filters/BevelFilter.h"
#include "orbanimate/filters/GradientBevelFilter.h"
#include "orbanimate/filters/GradientGlowFilter.h"
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "runtime/FloatText.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/String.h"

namespace {

// Shared body of both `setFieldBool` overloads; a template because one passes an initializer list
// of views and the other a vector of strings.
template <class Keys>
rt::Value fieldUnder(const rt::Value& record, const Keys& keys, const rt::Value& set) {
    rt::Record* object = record.asRecord();
    if (!object) return rt::Value();
    // A null `set` means "read", so null cannot be stored through this path. With no keys there is
    // nowhere to store, and the call falls through to the lookup. The write goes to the first key
    // even if the record holds the field under a later one.
    if (!set.isNull() && keys.size() > 0) {
        object->set(rt::Name(*keys.begin()), set);
        return set;
    }
    // `has` decides, not the value: for {"FF": null, "firstFrame": 3} and the keys FF, firstFrame
    // the result is null, because the first key is present.
    for (const auto& key : keys)
        if (object->has(rt::Name(key))) return object->get(rt::Name(key));
    return object->get(rt::Name(""));
}

}  // namespace

rt::Value AnimationData::setFieldBool(const rt::Value& record, std::initializer_list<std::string_view> keys,
                                      const rt::Value& set) {
    return fieldUnder(record, keys, set);
}

rt::Value AnimationData::setFieldBool(const rt::Value& record, const std::vector<std::string>& keys,
                                      const rt::Value& set) {
    return fieldUnder(record, keys, set);
}

// Never yields NaN for a text: "12px" gives 12 and "abc" gives 0. Objects and arrays also count as
// 0.
double AnimationData::number(const rt::Value& value) {
    if (value.isNumber() || value.isBool() || value.isNull()) return value.isNull() ? 0 : value.toFloat();
    if (value.isString()) {
        // The decimal number the text begins with, 0 when it begins with none.
        const double n = rt::parseFloatPrefix(value.toString());
        return std::isnan(n) ? 0 : n;
    }
    return 0;
}

int32_t AnimationData::integer(const rt::Value& value) {
    const double n = number(value);
    // Infinity and NaN have no integer value, so they are replaced by 0 before the conversion.
    return std::isfinite(n) ? rt::toInt32(n) : 0;
}

// Only null counts as absent; a value of another type is turned into its text form.
std::optional<std::string> AnimationData::text(const rt::Value& value) {
    if (value.isNull()) return std::nullopt;
    return value.toString();
}

// A value that is not an array gives a null reference, so callers have to test the result before
// iterating.
rt::Ref<rt::Array> AnimationData::array(const rt::Value& value) { return rt::Ref<rt::Array>(value.asArray()); }

int32_t AnimationData::colorFromString(const std::optional<std::string>& text) {
    // A lone "#" is too short to hold a digit and gives 0, as an absent text does.
    if (!text || text->size() < 2) return 0;
    int64_t color = 0;
    // Starts at 1, so the first character is skipped whatever it is. Reading stops at the first
    // character that is no hexadecimal digit: "#FF8000" gives 16744448, "#12zz" gives 18. The
    // unsigned char casts matter because the cctype functions are undefined for negative values.
    for (size_t i = 1; i < text->size() && std::isxdigit(static_cast<unsigned char>((*text)[i])); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>((*text)[i])));
        // After the digit test and the lowering, `c` is 0-9 or a-f, and digits sort below letters,
        // so one comparison separates them: 'f' gives 15.
        color = color * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
        // Checked after each digit, so `color` never exceeds INT32_MAX before the next
        // multiplication and the 64-bit value cannot overflow. Eight digits such as "#FFFFFFFF"
        // saturate at 2147483647.
        if (color > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(color);
}

// Reads only the fields the mode calls for; the rest of the effect keeps its defaults. Each mode
// is accepted in its short and its long spelling.
ColorEffect AnimationData::fromColorJson(const rt::Value& record) {
    ColorEffect effect;
    // No record is the normal case of an uncoloured instance and is not reported, unlike a record
    // whose mode is absent or unknown.
    if (record.isNull()) return effect;
    const std::optional<std::string> mode = orbanimate::data::ColorEffects::get_M(record);
    const std::string m = mode.value_or("");
    if (m == "T" || m == "Tint") {
        effect.kind = ColorEffect::Tint;
        effect.color = colorFromString(orbanimate::data::ColorEffects::get_TC(record));
        effect.amount = orbanimate::data::ColorEffects::get_TM(record);
    } else if (m == "CA" || m == "Alpha") {
        effect.kind = ColorEffect::Alpha;
        effect.amount = orbanimate::data::ColorEffects::get_AM(record);
    } else if (m == "CBRT" || m == "Brightness") {
        effect.kind = ColorEffect::Brightness;
        effect.amount = orbanimate::data::ColorEffects::get_BRT(record);
    } else if (m == "AD" || m == "Advanced") {
        effect.kind = ColorEffect::Advanced;
        // Filled by position: red, green, blue and alpha from the M fields, then the same four
        // channels from the O fields. The order has to agree with the members of `transform`.
        effect.transform = {orbanimate::data::ColorEffects::get_RM(record), orbanimate::data::ColorEffects::get_GM(record),
                            orbanimate::data::ColorEffects::get_BM(record), orbanimate::data::ColorEffects::get_AM(record),
                            double(orbanimate::data::ColorEffects::get_RO(record)), double(orbanimate::data::ColorEffects::get_GO(record)),
                            double(orbanimate::data::ColorEffects::get_BO(record)), double(orbanimate::data::ColorEffects::get_AO(record))};
    } else {
        // Also reached when the record has no mode; the message then says "null". `effect` is
        // still untouched here, so the caller gets the default effect and loading goes on.
        atlasError("color Effect mode \"" + mode.value_or("null") + "\" is invalid or not supported!");
    }
    return effect;
}

// Creates a new object on each call, so callers do not share a runtime effect obtained here.
rt::Ref<OrbColorEffect> AnimationData::parseColorEffect(const ColorEffect& effect) {
    switch (effect.kind) {
    case ColorEffect::None: return nullptr;
    case ColorEffect::Advanced: return rt::make<OrbAdvanced>(effect.transform);
    case ColorEffect::Alpha: return rt::make<OrbAlpha>(effect.amount);
    case ColorEffect::Brightness: return rt::make<OrbBrightness>(effect.amount);
    case ColorEffect::Tint: return rt::make<OrbTint>(static_cast<uint32_t>(effect.color), effect.amount);
    }
    // Reached only if `kind` holds a value outside the enumeration. The switch has no default,
    // which lets a compiler warn when a new kind is not handled.
    return nullptr;
}

rt::Ref<OrbColorEffect> AnimationData::colorEffectOf(const rt::Value& value) {
    if (value.isNull()) return nullptr;
    // The description is tried first; only a value that is none is then tested for being a runtime
    // effect, which is passed on without a copy.
    if (const auto effect = ColorEffect::fromValue(value)) return parseColorEffect(*effect);
    return rt::Ref<OrbColorEffect>(value.as<OrbColorEffect>());
}

namespace {

// A gradient filter of a gradient record: one colour, alpha and ratio (0..1 scaled to 0..255 by
// `ratio`) per entry. Null without entries.
template <class Filter>
rt::Ref<Filter> gradientFilter(const rt::Value& member, double (*ratio)(double)) {
    using Record = orbanimate::data::GradientFilter;
    using Entry = orbanimate::data::GradientEntry;
    using Blur = orbanimate::data::BlurFilter;
    const rt::Ref<rt::Array> entries = Record::get_GE(member);
    // Null makes `fromFilterJson` leave the filter out. An entry list that is present but empty
    // still yields a filter, with three empty arrays.
    if (!entries) return nullptr;
    // Parallel arrays: index i of each belongs to entry i, so every entry must push to all three.
    auto colors = rt::make<rt::Array>(), alphas = rt::make<rt::Array>(), ratios = rt::make<rt::Array>();
    for (const rt::Value& entry : entries->items) {
        colors->push(rt::Value(AnimationData::colorFromString(Entry::get_C(entry))));
        alphas->push(rt::Value(Entry::get_A(entry)));
        // The two gradient filters differ in how they reach an integer: a ratio of 0.5 scales to
        // 127.5, which `truncated` makes 127 and `rounded` makes 128.
        ratios->push(rt::Value(AnimationData::integer(rt::Value(ratio(Entry::get_R(entry) * 255)))));
    }
    return rt::make<Filter>(Record::get_DST(member), Record::get_AL(member), colors, alphas, ratios,
                            Blur::get_BLX(member), Blur::get_BLY(member), Record::get_STR(member), Blur::get_Q(member),
                            Record::get_TP(member), Record::get_KK(member));
}

double truncated(double value) { return std::trunc(value); }
// Halves go up, also below zero: -2.5 becomes -2, where std::round would give -3.
double rounded(double value) { return std::floor(value + 0.5); }

}  // namespace

// Without a record the result is null; a record with no recognised filter gives an empty list. The
// order of the list follows the order of the fields, except for colour adjustments, which go to
// the front.
rt::Ref<rt::Array> AnimationData::fromFilterJson(const rt::Value& record) {
    rt::Record* filters = record.asRecord();
    if (!filters) return nullptr;
    auto list = rt::make<rt::Array>();
    for (const auto& [key, member] : filters->fields()) {
        const std::string name(key.str());
        // The part before the first underscore names the filter, so one record can hold several of
        // a kind under distinct keys: "GF_1" and "GF_2" both give "GF". A key without an
        // underscore is taken whole.
        const std::string kind = name.substr(0, name.find('_'));
        if (kind == "DSF" || kind == "DropShadowFilter") {
            // A drop shadow shares its colour, alpha, strength and blur keys with other filters,
            // so those are read through the glow and blur records.
            list->items.push_back(rt::Value(rt::make<platform::DropShadowFilter>(
                orbanimate::data::DropShadowFilter::get_DST(member), orbanimate::data::DropShadowFilter::get_AL(member),
                static_cast<uint32_t>(colorFromString(orbanimate::data::GlowFilter::get_C(member))),
                orbanimate::data::GlowFilter::get_A(member), orbanimate::data::BlurFilter::get_BLX(member),
                orbanimate::data::BlurFilter::get_BLY(member), orbanimate::data::GlowFilter::get_STR(member),
                orbanimate::data::BlurFilter::get_Q(member), orbanimate::data::GlowFilter::get_IN(member),
                orbanimate::data::GlowFilter::get_KK(member))));
        } else if (kind == "GF" || kind == "GlowFilter") {
            list->items.push_back(rt::Value(rt::make<platform::GlowFilter>(
                static_cast<uint32_t>(colorFromString(orbanimate::data::GlowFilter::get_C(member))),
                orbanimate::data::GlowFilter::get_A(member), orbanimate::data::BlurFilter::get_BLX(member),
                orbanimate::data::BlurFilter::get_BLY(member), orbanimate::data::GlowFilter::get_STR(member),
                orbanimate::data::BlurFilter::get_Q(member), orbanimate::data::GlowFilter::get_IN(member),
                orbanimate::data::GlowFilter::get_KK(member))));
        } else if (kind == "ACF" || kind == "AdjustColorFilter") {
            // The four settings must be in place before the matrix is calculated, as they are
            // folded into a single colour matrix filter.
            const auto adjust = rt::make<AdjustColor>();
            adjust->set_hue(orbanimate::data::AdjustColorFilter::get_H(member));
            adjust->set_brightness(orbanimate::data::AdjustColorFilter::get_BRT(member));
            adjust->set_contrast(orbanimate::data::AdjustColorFilter::get_CT(member));
            adjust->set_saturation(orbanimate::data::AdjustColorFilter::get_SAT(member));
            // Inserted at the front, ahead of filters already listed: fields BLF, ACF, GF give the
            // order ACF, BLF, GF. Two adjustments therefore end up in reverse field order.
            list->items.insert(list->items.begin(),
                               rt::Value(rt::make<platform::ColorMatrixFilter>(*adjust->calculateFinalFlatArray())));
        } else if (kind == "BF" || kind == "BevelFilter") {
            using Bevel = orbanimate::data::BevelFilter;
            // The leading :: selects the filter class at global scope; the record view of the same
            // name lives in orbanimate::data.
            list->items.push_back(rt::Value(rt::make<::BevelFilter>(
                Bevel::get_DST(member), Bevel::get_AL(member), colorFromString(Bevel::get_HC(member)),
                Bevel::get_HA(member), colorFromString(Bevel::get_SC(member)), Bevel::get_SA(member),
                orbanimate::data::BlurFilter::get_BLX(member), orbanimate::data::BlurFilter::get_BLY(member),
                Bevel::get_STR(member), orbanimate::data::BlurFilter::get_Q(member), Bevel::get_TP(member),
                Bevel::get_KK(member))));
        } else if (kind == "GGF" || kind == "GradientGlowFilter") {
            if (auto glow = gradientFilter<::GradientGlowFilter>(member, truncated))
                list->items.push_back(rt::Value(glow));
        } else if (kind == "GBF" || kind == "GradientBevelFilter") {
            if (auto bevel = gradientFilter<::GradientBevelFilter>(member, rounded))
                list->items.push_back(rt::Value(bevel));
        } else if (kind == "BLF" || kind == "BlurFilter") {
            list->items.push_back(rt::Value(rt::make<platform::BlurFilter>(
                orbanimate::data::BlurFilter::get_BLX(member), orbanimate::data::BlurFilter::get_BLY(member), orbanimate::data::BlurFilter::get_Q(member))));
        }
    }
    return list;
}

RT_REFLECT(AnimationData, "orbanimate.data.AnimationData", rt::Object) {
    r.staticMethod(
        "setFieldBool",
        [](rt::Value record, rt::Value keys, rt::Value set) {
            // Script keys arrive as an array value, so they are copied into strings for the vector
            // overload. Keys that are no array leave the list empty, and then nothing is stored.
            std::vector<std::string> names;
            if (const rt::Array* list = keys.asArray())
                for (const rt::Value& key : list->items) names.push_back(key.toString());
            return AnimationData::setFieldBool(record, names, set);
        },
        {rt::Value(), rt::Value()});
    r.staticMethod("colorFromString", &AnimationData::colorFromString);
    // Scripts cannot hold the C++ struct, so the effect is handed over as its runtime value.
    r.staticMethod("fromColorJson", [](rt::Value record) { return AnimationData::fromColorJson(record).toValue(); });
    // Null is None; a value that is no colour effect gives none.
    r.staticMethod("parseColorEffect", [](rt::Value effect) {
        // Three cases: null becomes the default effect, a colour effect is converted, and another
        // value leaves `given` empty. `colorEffectOf` differs in that it also lets a runtime
        // effect through.
        const std::optional<ColorEffect> given = effect.isNull() ? ColorEffect() : ColorEffect::fromValue(effect);
        return given ? AnimationData::parseColorEffect(*given) : nullptr;
    });
    r.staticMethod("fromFilterJson", &AnimationData::fromFilterJson);
}
