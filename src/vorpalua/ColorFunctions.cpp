/*
 * Gives scripts colour parsing: four callback names lead to one helper, which returns the parsed
 * number or an empty value.
 */
#include "vorpalua/ColorFunctions.h"

#include "orb/util/OrbColor.h"
#include "vorpalua/GroobaLua.h"

namespace {

rt::Value colorOf(const std::string& text) {
    const std::optional<int32_t> color = OrbColor::fromString(text);
    return color ? rt::Value(*color) : rt::Value();
}

}  // namespace

void ColorFunctions::implement(GroobaLua& script) {
    for (const char* name : {"OrbColor", "getColorFromName", "getColorFromString"})
        script.addCallback(name, [](const LuaArgs& a) { return colorOf(a.text(0, "null")); });
    // Scripts pass bare digits here: "FF0000" is parsed as "#FF0000".
    script.addCallback("getColorFromHex", [](const LuaArgs& a) { return colorOf("#" + a.text(0, "null")); });
}
