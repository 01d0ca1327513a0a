#pragma once

#include <string_view>

#include "runtime/Value.h"

// Dotted field paths as tweens resolve them: "scale.x" names the field x of the object read from
// the field scale of the target. Reads go through property getters; any name of null reads null.
class TweenFieldPath {
public:
    struct Resolved {
        rt::Value owner;            // the object that owns the last field
        std::string_view field;     // the last component
        std::string_view failedAt;  // the component whose value was not an object, or empty
    };

    // Whether a value can own fields: instances, records, strings, arrays, maps, classes, enums.
    static bool isObject(const rt::Value& v) noexcept;
    static rt::Value read(const rt::Value& target, rt::Name name);
    // Follows every component but the last from `root`, stopping at the first whose value is not
    // an object.
    static Resolved resolve(const rt::Value& root, std::string_view path);
};
