/*
 * Converts the arguments of a Lua call to C++ kinds. Each reader goes through has and any, so a
 * missing argument and a nil one are handled alike, and boolean builds on the integer form.
 */
#include "vorpalua/LuaArgs.h"

#include <cmath>

#include "runtime/FloatText.h"
#include "runtime/Numbers.h"
#include "vorpalua/LuaUtils.h"

const rt::Value& LuaArgs::any(size_t i) const noexcept {
    // A static null gives an out-of-range index something lasting to refer to.
    static const rt::Value none;
    return i < values_.size() ? values_[i] : none;
}

std::optional<std::string> LuaArgs::text(size_t i) const {
    if (!has(i)) return std::nullopt;
    return any(i).toString();
}

std::string LuaArgs::text(size_t i, const std::string& def) const { return has(i) ? any(i).toString() : def; }

int32_t LuaArgs::integer(size_t i, int32_t def) const noexcept { return has(i) ? integerOf(any(i)) : def; }

double LuaArgs::number(size_t i, double def) const noexcept {
    if (!has(i)) return def;
    const rt::Value& value = any(i);
    if (value.isNumber() || value.isBool()) return value.toFloat();
    if (const rt::String* text = value.asString()) {
        // Text such as "1.5px" gives 1.5; text with no leading number gives NaN, turned into 0.
        const double parsed = rt::parseFloatPrefix(text->view());
        return std::isnan(parsed) ? 0 : parsed;
    }
    return 0;
}

bool LuaArgs::boolean(size_t i, bool def) const noexcept { return has(i) ? integerOf(any(i)) != 0 : def; }

int32_t LuaArgs::integerOf(const rt::Value& value) noexcept {
    // -2.7 becomes -2.
    if (value.isFloat()) return rt::toInt32(std::trunc(value.rawFloat()));
    if (value.isInt() || value.isBool()) return value.toInt();
    if (const rt::String* text = value.asString()) return LuaUtils::leadingInt(text->view());
    return 0;
}
