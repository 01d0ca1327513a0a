/*
 * Gives scripts integer colours through reflection. The named values start as copies of
 * OrbColor's, and the conversions are bound directly to OrbColor's functions, except fromString,
 * which needs a plain integer result.
 */
#include "vorpalua/CustomOrbColor.h"

#include "orb/util/OrbColor.h"

// These are separate copies, so a script that reassigns one changes it for readers of this class
// and leaves OrbColor's value alone.
int32_t CustomOrbColor::TRANSPARENT = OrbColor::TRANSPARENT;
int32_t CustomOrbColor::BLACK = OrbColor::BLACK;
int32_t CustomOrbColor::WHITE = OrbColor::WHITE;
int32_t CustomOrbColor::GRAY = OrbColor::GRAY;
int32_t CustomOrbColor::GREEN = OrbColor::GREEN;
int32_t CustomOrbColor::LIME = OrbColor::LIME;
int32_t CustomOrbColor::YELLOW = OrbColor::YELLOW;
int32_t CustomOrbColor::ORANGE = OrbColor::ORANGE;
int32_t CustomOrbColor::RED = OrbColor::RED;
int32_t CustomOrbColor::PURPLE = OrbColor::PURPLE;
int32_t CustomOrbColor::BLUE = OrbColor::BLUE;
int32_t CustomOrbColor::BROWN = OrbColor::BROWN;
int32_t CustomOrbColor::PINK = OrbColor::PINK;
int32_t CustomOrbColor::MAGENTA = OrbColor::MAGENTA;
int32_t CustomOrbColor::CYAN = OrbColor::CYAN;

// Flattening the optional means a text whose colour is itself 0 can't be told from a text that
// names none.
int32_t CustomOrbColor::fromString(const std::string& text) { return OrbColor::fromString(text).value_or(0); }

RT_REFLECT(CustomOrbColor, "vorpalua.CustomOrbColor", rt::Object) {
    using C = CustomOrbColor;
    r.staticField("TRANSPARENT", &C::TRANSPARENT);
    r.staticField("BLACK", &C::BLACK);
    r.staticField("WHITE", &C::WHITE);
    r.staticField("GRAY", &C::GRAY);
    r.staticField("GREEN", &C::GREEN);
    r.staticField("LIME", &C::LIME);
    r.staticField("YELLOW", &C::YELLOW);
    r.staticField("ORANGE", &C::ORANGE);
    r.staticField("RED", &C::RED);
    r.staticField("PURPLE", &C::PURPLE);
    r.staticField("BLUE", &C::BLUE);
    r.staticField("BROWN", &C::BROWN);
    r.staticField("PINK", &C::PINK);
    r.staticField("MAGENTA", &C::MAGENTA);
    r.staticField("CYAN", &C::CYAN);
    r.staticMethod("fromInt", &OrbColor::fromInt);
    // The value in braces stands in for a last argument the caller omits: 255 in this integer
    // form, 1.0 in the forms below.
    r.staticMethod("fromRGB", &OrbColor::fromRGB, {255});
    r.staticMethod("fromRGBFloat", &OrbColor::fromRGBFloat, {1.0});
    r.staticMethod("fromCMYK", &OrbColor::fromCMYK, {1.0});
    r.staticMethod("fromHSB", &OrbColor::fromHSB, {1.0});
    r.staticMethod("fromHSL", &OrbColor::fromHSL, {1.0});
    r.staticMethod("fromString", &C::fromString);
}
