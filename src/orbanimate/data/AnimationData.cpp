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
#include "platform/filters/BlurFilter.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/filters/DropShadowFilter.h"
#include "platform/filters/GlowFilter.h"
#include "runtime/FloatText.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/String.h"

rt::Value AnimationData::setFieldBool(const rt::Value& record, std::initializer_list<std::string_view> keys,
                                      const rt::Value& set) {
    rt::Record* object = record.asRecord();
    if (!object) return rt::Value();
    if (!set.isNull() && keys.size() > 0) {
        object->set(rt::Name(*keys.begin()), set);
        return set;
    }
    for (std::string_view key : keys)
        if (object->has(rt::Name(key))) return object->get(rt::Name(key));
    return object->get(rt::Name(""));
}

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
    return std::isfinite(n) ? rt::toInt32(n) : 0;
}

std::optional<std::string> AnimationData::text(const rt::Value& value) {
    if (value.isNull()) return std::nullopt;
    return value.toString();
}

rt::Ref<rt::Array> AnimationData::array(const rt::Value& value) { return rt::Ref<rt::Array>(value.asArray()); }

int32_t AnimationData::colorFromString(const std::optional<std::string>& text) {
    if (!text || text->size() < 2) return 0;
    int64_t color = 0;
    for (size_t i = 1; i < text->size() && std::isxdigit(static_cast<unsigned char>((*text)[i])); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>((*text)[i])));
        color = color * 16 + (c <= '9' ? c - '0' : c - 'a' + 10);
        if (color > INT32_MAX) return INT32_MAX;
    }
    return static_cast<int32_t>(color);
}

ColorEffect AnimationData::fromColorJson(const rt::Value& record) {
    ColorEffect effect;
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
        effect.transform = {orbanimate::data::ColorEffects::get_RM(record), orbanimate::data::ColorEffects::get_GM(record),
                            orbanimate::data::ColorEffects::get_BM(record), orbanimate::data::ColorEffects::get_AM(record),
                            double(orbanimate::data::ColorEffects::get_RO(record)), double(orbanimate::data::ColorEffects::get_GO(record)),
                            double(orbanimate::data::ColorEffects::get_BO(record)), double(orbanimate::data::ColorEffects::get_AO(record))};
    } else {
        atlasError("color Effect mode \"" + mode.value_or("null") + "\" is invalid or not supported!");
    }
    return effect;
}

rt::Ref<OrbColorEffect> AnimationData::parseColorEffect(const ColorEffect& effect) {
    switch (effect.kind) {
    case ColorEffect::None: return nullptr;
    case ColorEffect::Advanced: return rt::make<OrbAdvanced>(effect.transform);
    case ColorEffect::Alpha: return rt::make<OrbAlpha>(effect.amount);
    case ColorEffect::Brightness: return rt::make<OrbBrightness>(effect.amount);
    case ColorEffect::Tint: return rt::make<OrbTint>(static_cast<uint32_t>(effect.color), effect.amount);
    }
    return nullptr;
}

rt::Ref<rt::Array> AnimationData::fromFilterJson(const rt::Value& record) {
    rt::Record* filters = record.asRecord();
    if (!filters) return nullptr;
    auto list = rt::make<rt::Array>();
    for (const auto& [key, member] : filters->fields()) {
        const std::string name(key.str());
        const std::string kind = name.substr(0, name.find('_'));
        if (kind == "DSF" || kind == "DropShadowFilter") {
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
            const auto adjust = rt::make<AdjustColor>();
            adjust->set_hue(orbanimate::data::AdjustColorFilter::get_H(member));
            adjust->set_brightness(orbanimate::data::AdjustColorFilter::get_BRT(member));
            adjust->set_contrast(orbanimate::data::AdjustColorFilter::get_CT(member));
            adjust->set_saturation(orbanimate::data::AdjustColorFilter::get_SAT(member));
            list->items.insert(list->items.begin(),
                               rt::Value(rt::make<platform::ColorMatrixFilter>(*adjust->calculateFinalFlatArray())));
        } else if (kind == "BLF" || kind == "BlurFilter") {
            list->items.push_back(rt::Value(rt::make<platform::BlurFilter>(
                orbanimate::data::BlurFilter::get_BLX(member), orbanimate::data::BlurFilter::get_BLY(member), orbanimate::data::BlurFilter::get_Q(member))));
        }
    }
    return list;
}
