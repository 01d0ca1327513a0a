#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// The engine's colour: one 32-bit ARGB integer (alpha bits 24-31, red 16-23, green 8-15, blue
// 0-7), handled as a plain int32_t. Every bit pattern is a colour; colours with alpha 128 or more
// are negative as int32_t. This class holds the operations on such values:
// - channels as integers 0..255 and as fractions (channel / 255), and the HSB, HSL and CMYK
//   views, all computed from the integer on each read;
// - construction from each model (`from...`, starting from 0) and in-place writes (`set_...`
//   property setters and `set...` operations, which take the colour by reference);
// - arithmetic, names, text forms, interpolation, gradients and harmonies.
// Integer channels are clamped to 0..255; a fraction is written as its nearest channel step,
// clamped, NaN giving 0. A property setter returns the value it was given; a `set...` operation
// returns the new colour.
class OrbColor : public rt::Object {
    RT_CLASS(OrbColor);

public:
    static constexpr int32_t TRANSPARENT = 0x00000000;
    static constexpr int32_t WHITE = int32_t(0xFFFFFFFF);
    static constexpr int32_t GRAY = int32_t(0xFF808080);
    static constexpr int32_t BLACK = int32_t(0xFF000000);
    static constexpr int32_t GREEN = int32_t(0xFF008000);
    static constexpr int32_t LIME = int32_t(0xFF00FF00);
    static constexpr int32_t YELLOW = int32_t(0xFFFFFF00);
    static constexpr int32_t ORANGE = int32_t(0xFFFFA500);
    static constexpr int32_t RED = int32_t(0xFFFF0000);
    static constexpr int32_t PURPLE = int32_t(0xFF800080);
    static constexpr int32_t BLUE = int32_t(0xFF0000FF);
    static constexpr int32_t BROWN = int32_t(0xFF8B4513);
    static constexpr int32_t PINK = int32_t(0xFFFFC0CB);
    static constexpr int32_t MAGENTA = int32_t(0xFFFF00FF);
    static constexpr int32_t CYAN = int32_t(0xFF00FFFF);

    // The fifteen names above (upper case) and their colours, in that order.
    static const rt::Ref<rt::StringMap>& colorLookup();

    struct HarmonyColors {
        int32_t original, warmer, colder;
    };
    struct TriadicColors {
        int32_t color1, color2, color3;
    };

    // Construction.
    static int32_t fromInt(int32_t value) { return value; }
    static int32_t fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
    static int32_t fromRGBFloat(double red, double green, double blue, double alpha = 1);
    static int32_t fromCMYK(double cyan, double magenta, double yellow, double black, double alpha = 1);
    static int32_t fromHSB(double hue, double saturation, double brightness, double alpha = 1);
    static int32_t fromHSL(double hue, double saturation, double lightness, double alpha = 1);
    // "0x" or "#" with 6 hexadecimal digits (made opaque) or 8 (alpha first), or one of the
    // names in any letter case, white space around ignored; anything else gives none.
    static std::optional<int32_t> fromString(std::string_view text);

    // Whole-value writes; each returns the new colour.
    static int32_t setRGB(int32_t& color, int32_t red, int32_t green, int32_t blue, int32_t alpha = 255);
    static int32_t setRGBFloat(int32_t& color, double red, double green, double blue, double alpha = 1);
    static int32_t setCMYK(int32_t& color, double cyan, double magenta, double yellow, double black,
                           double alpha = 1);
    static int32_t setHSB(int32_t& color, double hue, double saturation, double brightness, double alpha);
    static int32_t setHSL(int32_t& color, double hue, double saturation, double lightness, double alpha);
    // Hexagonal hue to RGB; a hue whose sector is outside 0..5 (below -60, or not finite) leaves
    // the colour as it was.
    static int32_t setHueChromaMatch(int32_t& color, double hue, double chroma, double match, double alpha);

    // Integer channels.
    static int32_t get_alpha(int32_t color) { return int32_t((uint32_t(color) >> 24) & 0xFF); }
    static int32_t get_red(int32_t color) { return int32_t((uint32_t(color) >> 16) & 0xFF); }
    static int32_t get_green(int32_t color) { return int32_t((uint32_t(color) >> 8) & 0xFF); }
    static int32_t get_blue(int32_t color) { return int32_t(uint32_t(color) & 0xFF); }
    static int32_t set_alpha(int32_t& color, int32_t value) { return writeChannel(color, 24, value); }
    static int32_t set_red(int32_t& color, int32_t value) { return writeChannel(color, 16, value); }
    static int32_t set_green(int32_t& color, int32_t value) { return writeChannel(color, 8, value); }
    static int32_t set_blue(int32_t& color, int32_t value) { return writeChannel(color, 0, value); }

    // Fractional channels.
    static double get_alphaFloat(int32_t color) { return get_alpha(color) / 255.0; }
    static double get_redFloat(int32_t color) { return get_red(color) / 255.0; }
    static double get_greenFloat(int32_t color) { return get_green(color) / 255.0; }
    static double get_blueFloat(int32_t color) { return get_blue(color) / 255.0; }
    static double set_alphaFloat(int32_t& color, double value) { return writeFraction(color, 24, value); }
    static double set_redFloat(int32_t& color, double value) { return writeFraction(color, 16, value); }
    static double set_greenFloat(int32_t& color, double value) { return writeFraction(color, 8, value); }
    static double set_blueFloat(int32_t& color, double value) { return writeFraction(color, 0, value); }

    // The colour without alpha; writing replaces red, green and blue and keeps alpha.
    static int32_t get_rgb(int32_t color) { return to24Bit(color); }
    static int32_t set_rgb(int32_t& color, int32_t value);

    // Models. Hue is the circular hue in degrees, 0 <= hue < 360 (every grey reads 0).
    // Saturation is the HSB one. Where the brightest channel is 0 (any black) saturation, cyan,
    // magenta and yellow read 0.
    static double get_hue(int32_t color);
    static double get_saturation(int32_t color);
    static double get_brightness(int32_t color) { return maxColor(color); }
    static double get_lightness(int32_t color) { return (maxColor(color) + minColor(color)) * 0.5; }
    static double get_cyan(int32_t color);
    static double get_magenta(int32_t color);
    static double get_yellow(int32_t color);
    static double get_black(int32_t color) { return 1 - get_brightness(color); }
    // Each write keeps the colour's other readings of the same model (the HSB saturation in the
    // HSL one for lightness) and its alpha.
    static double set_hue(int32_t& color, double value);
    static double set_saturation(int32_t& color, double value);
    static double set_brightness(int32_t& color, double value);
    static double set_lightness(int32_t& color, double value);
    static double set_cyan(int32_t& color, double value);
    static double set_magenta(int32_t& color, double value);
    static double set_yellow(int32_t& color, double value);
    static double set_black(int32_t& color, double value);

    static int32_t boundChannel(int32_t value) { return value > 255 ? 255 : (value < 0 ? 0 : value); }
    static int32_t to24Bit(int32_t color) { return color & 0xFFFFFF; }
    static int32_t getThis(int32_t color) { return color; }
    static void validate(int32_t) {}
    static double maxColor(int32_t color);
    static double minColor(int32_t color);

    // Arithmetic on red, green and blue; the results are opaque.
    static int32_t add(int32_t lhs, int32_t rhs);
    static int32_t subtract(int32_t lhs, int32_t rhs);
    static int32_t multiply(int32_t lhs, int32_t rhs);
    // Red, green and blue inverted, alpha kept.
    static int32_t getInverted(int32_t color);
    // Lightness scaled toward 0 or toward 1 by `factor` (clamped to 0..1).
    static int32_t getDarkened(int32_t color, double factor = 0.2);
    static int32_t getLightened(int32_t color, double factor = 0.2);

    // Text forms: two upper-case hexadecimal digits per channel.
    static std::string toHexString(int32_t color, bool alpha = true, bool prefix = true);
    static std::string toWebString(int32_t color);
    // The hexadecimal form, the four channels and the four model readings (two decimals).
    static std::string getColorInfo(int32_t color);

    // Each channel (color2 - color1) × factor + color1, truncated, clamped. Not limited to 0..1.
    static int32_t interpolate(int32_t color1, int32_t color2, double factor = 0.5);
    // `steps` colours from color1 to color2, the factor of step i being ease(i / (steps - 1))
    // (the identity without an ease; an ease giving no value counts as 0). One step gives color1
    // shaped by ease(0); no steps give an empty list.
    static std::vector<int32_t> gradient(int32_t color1, int32_t color2, int32_t steps,
                                         const rt::Value& ease = rt::Value());

    // Harmonies from the colour's whole degrees of hue, keeping its saturation, brightness and
    // alpha.
    static int32_t getComplementHarmony(int32_t color);
    static HarmonyColors getAnalogousHarmony(int32_t color, int32_t threshold = 30);
    static HarmonyColors getSplitComplementHarmony(int32_t color, int32_t threshold = 30);
    static TriadicColors getTriadicHarmony(int32_t color);
    // fromHSB(i, 1, 1) for i = 0..359, with alpha clamped to 0..255.
    static std::vector<int32_t> getHSBColorWheel(int32_t alpha = 255);

private:
    // Write the channel at `shift` and return the value given.
    static int32_t writeChannel(int32_t& color, int shift, int32_t value);
    static double writeFraction(int32_t& color, int shift, double value);
};
