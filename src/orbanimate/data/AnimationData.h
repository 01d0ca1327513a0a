#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbanimate/data/ColorEffect.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

class OrbColorEffect;

// The reading rules of "Animation.json": a field under its short or long key, the conversion of
// values to numbers, integers, texts and arrays, colour texts, colour effects and filters.
// Scripts reach its functions as statics of the class.
class AnimationData : public rt::Object {
    RT_CLASS(AnimationData);

public:
    // The value of the first key the record holds (even a null one), else the value under "".
    // With `set` not null, stores it under the first key and returns it.
    static rt::Value setFieldBool(const rt::Value& record, std::initializer_list<std::string_view> keys,
                                  const rt::Value& set = rt::Value());
    static rt::Value setFieldBool(const rt::Value& record, const std::vector<std::string>& keys,
                                  const rt::Value& set = rt::Value());

    // The value conversions of the file: booleans count 1 or 0, texts give the number they
    // begin with, absent values 0 or null.
    static double number(const rt::Value& value);
    static int32_t integer(const rt::Value& value);
    static bool boolean(const rt::Value& value) { return integer(value) != 0; }
    static std::optional<std::string> text(const rt::Value& value);
    static rt::Ref<rt::Array> array(const rt::Value& value);

    // "#RRGGBB": the text after its first character read as hexadecimal digits; 0 without any.
    static int32_t colorFromString(const std::optional<std::string>& text);
    // A colour-effect record as its effect; an unknown mode is reported and gives None.
    static ColorEffect fromColorJson(const rt::Value& record);
    // The runtime effect drawing applies, or null for None.
    static rt::Ref<OrbColorEffect> parseColorEffect(const ColorEffect& effect);
    // The runtime effect of a value a script gives: a ColorEffect value converted (null counts as
    // None), a runtime effect as it is, anything else null.
    static rt::Ref<OrbColorEffect> colorEffectOf(const rt::Value& value);
    // The platform filters of a filter record, or null without a record.
    static rt::Ref<rt::Array> fromFilterJson(const rt::Value& record);
};
