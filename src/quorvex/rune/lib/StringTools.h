#pragma once

#include <string>

#include "runtime/Reflect.h"

namespace quorvex::rune::lib {

// The string helpers scripts receive under the name "StringTools", also applied to strings
// through `using StringTools`.
class StringTools : public rt::Object {
    RT_CLASS(StringTools);

public:
    StringTools() = delete;

    static bool isSpace(const std::string& s, int32_t pos);
    static std::string ltrim(const std::string& s);
    static std::string rtrim(const std::string& s);
    static std::string trim(const std::string& s) { return ltrim(rtrim(s)); }
    static bool startsWith(const std::string& s, const std::string& start);
    static bool endsWith(const std::string& s, const std::string& end);
    static bool contains(const std::string& s, const std::string& value);
    // Every occurrence of sub replaced by by (an empty sub puts by between all characters).
    static std::string replace(const std::string& s, const std::string& sub, const std::string& by);
    // The text padded on the left (right) with repetitions of c until it is at least l long.
    static std::string lpad(const std::string& s, const std::string& c, int32_t l);
    static std::string rpad(const std::string& s, const std::string& c, int32_t l);
    // Upper-case hexadecimal of the 32 bits, at least `digits` long.
    static std::string hex(int32_t n, int32_t digits = 0);
};

}  // namespace quorvex::rune::lib
