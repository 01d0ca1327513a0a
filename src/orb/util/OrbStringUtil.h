#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "orb/util/LabelValuePair.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// Text helpers of the engine.
class OrbStringUtil : public rt::Object {
    RT_CLASS(OrbStringUtil);

public:
    // The debug text of engine values: "(label: value | label: value)". Numbers are rounded to
    // `debugPrecision()` decimals first. Each pair goes back to its pool once written.
    static std::string getDebugString(std::initializer_list<rt::Ref<LabelValuePair>> pairs);
    // The same over a script array of pairs; a null array or entry raises "Null Object Reference".
    static std::string getDebugString(const rt::Array* pairs);

    // Decimals to which debug texts round numbers: the debugger's `precision` setting. The
    // debugger front end installs its reader here; until then debug texts use its default, 3.
    static int32_t (*debugPrecision)();

private:
    static void appendPair(std::string& text, LabelValuePair* pair, int32_t precision);
    static std::string finish(std::string text);
};
