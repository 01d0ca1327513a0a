#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "runtime/Value.h"

// The arguments of one Lua call to a host function, read in the kind each parameter declares.
// A missing or nil argument takes the default given, else: text null, integer and number 0,
// boolean false.
//   text     the text form ("%.15g" for numbers, "true"/"false"); text unchanged
//   integer  numbers truncated toward zero, booleans 1/0, text by its leading decimal integer
//   number   numbers unchanged, booleans 1/0, text by its leading decimal number
//   boolean  true when the integer form is not 0: true, 1 and "1" are true; the text "true" and
//            0.5 are false
class LuaArgs {
public:
    explicit LuaArgs(std::span<const rt::Value> values) noexcept : values_(values) {}

    const rt::Value& any(size_t i) const noexcept;
    bool has(size_t i) const noexcept { return !any(i).isNull(); }
    std::optional<std::string> text(size_t i) const;
    std::string text(size_t i, const std::string& def) const;
    int32_t integer(size_t i, int32_t def = 0) const noexcept;
    double number(size_t i, double def = 0) const noexcept;
    bool boolean(size_t i, bool def = false) const noexcept;

    // The integer form of any value by the rules above.
    static int32_t integerOf(const rt::Value& value) noexcept;

private:
    std::span<const rt::Value> values_;
};
