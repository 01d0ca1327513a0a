/*
 * Converts 32-bit ARGB colours to and from RGB, CMYK, HSB and HSL values, parses and prints them,
 * mixes them and derives matching colours. A colour is a plain integer with alpha in the top eight
 * bits, then red, green and blue. HSB and HSL writes meet in setHueChromaMatch, which ends in
 * setRGBFloat as CMYK writes do, and the colour-making functions run these same writes on 0.
 * Replacing one reading of a model takes the colour apart and builds it anew, so nothing is
 * remembered beyond the channels. The registration at the end offers all this to scripts, where a
 * write works on a copy.
 */
#include "orb/util/OrbColor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <type_traits>

#include "orb/math/OrbMath.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"
#include "runtime/ScriptMemory.h"

namespace {

// A channel from a float already on the 0..255 scale: truncated, clamped, NaN giving 0.
int32_t channelOf(double value) {
    // NaN has to leave first, because clamping does not remove it and converting it to an integer
    // is undefined.
    if (std::isnan(value)) return 0;
    // The clamp to -1..256 keeps huge and infinite values within what an integer can hold, and
    // still leaves them outside the channel range for boundChannel to settle.
    return OrbColor::boundChannel(int32_t(std::clamp(value, -1.0, 256.0)));
}

// A fraction's nearest channel step; halves go up.
int32_t stepOf(double fraction) { return channelOf(std::floor(fraction * 255 + 0.5)); }

// value / brightest channel, reading 0 where the brightest channel is 0.
double overMax(double value, double max) { return max == 0 ? 0 : value / max; }

}  // namespace

// The map is built on the first call and every caller gets the same one, so an entry changed
// through it also changes the names fromString accepts.
const rt::Ref<rt::StringMap>& OrbColor::colorLookup() {
    static const rt::Ref<rt::StringMap> lookup = [] {
        auto map = rt::make<rt::StringMap>();
        const std::pair<const char*, int32_t> names[] = {
            {"TRANSPARENT", TRANSPARENT}, {"WHITE", WHITE},   {"GRAY", GRAY},     {"BLACK", BLACK},
            {"GREEN", GREEN},             {"LIME", LIME},     {"YELLOW", YELLOW}, {"ORANGE", ORANGE},
            {"RED", RED},                 {"PURPLE", PURPLE}, {"BLUE", BLUE},     {"BROWN", BROWN},
            {"PINK", PINK},               {"MAGENTA", MAGENTA}, {"CYAN", CYAN}};
        for (const auto& [name, color] : names) map->set(name, rt::Value(color));
        return map;
    }();
    return lookup;
}

// Replaces the eight bits at `shift` and leaves the other channels. The value is bounded before
// shifting, as a negative one would spill into the bits above. The result is the value as given,
// not the bounded one: writing 300 stores 255 and gives back 300.
int32_t OrbColor::writeChannel(int32_t& color, int shift, int32_t value) {
    // For red, shift 16, the mask is 0xFF00FFFF.
    const uint32_t mask = ~(0xFFu << shift);
    color = int32_t((uint32_t(color) & mask) | (uint32_t(boundChannel(value)) << shift));
    return value;
}

// Construction.

namespace {

// A whole-value write applied to 0.
template <class... A>
int32_t fromZero(int32_t (*set)(int32_t&, A...), std::type_identity_t<A>... args) {
    int32_t color = 0;
    return set(color, args...);
}

}  // namespace

int32_t OrbColor::fromRGB(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    return fromZero(&setRGB, red, green, blue, alpha);
}

int32_t OrbColor::fromRGBFloat(double red, double green, double blue, double alpha) {
    return fromZero(&setRGBFloat, red, green, blue, alpha);
}

int32_t OrbColor::fromCMYK(double cyan, double magenta, double yellow, double black, double alpha) {
    return fromZero(&setCMYK, cyan, magenta, yellow, black, alpha);
}

// A hue that setHueChromaMatch refuses, such as NaN, leaves the starting 0, so the result is fully
// transparent whatever `alpha` says. The same goes for fromHSL.
int32_t OrbColor::fromHSB(double hue, double saturation, double brightness, double alpha) {
    return fromZero(&setHSB, hue, saturation, brightness, alpha);
}

int32_t OrbColor::fromHSL(double hue, double saturation, double lightness, double alpha) {
    return fromZero(&setHSL, hue, saturation, lightness, alpha);
}

// Accepts a hexadecimal colour after # or 0x, or a name from colorLookup in upper or lower case,
// with white space around it ignored. Gives nullopt when neither fits.
std::optional<int32_t> OrbColor::fromString(std::string_view text) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);

    std::string_view digits = text;
    // `digits` is shortened only when a prefix is there, and the length comparison below relies on
    // that: FF8000 without a prefix is looked up as a name.
    if (digits.starts_with('#')) digits.remove_prefix(1);
    else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
    if (digits.size() != text.size() && (digits.size() == 6 || digits.size() == 8) &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(uint8_t(c)) != 0; })) {
        // Six digits leave out the alpha and become opaque: #FF8000 gives 0xFFFF8000, while
        // 0x80FF8000 is taken as it stands. Eight digits at most always fit in 32 bits.
        const uint32_t value = uint32_t(std::stoul(std::string(digits), nullptr, 16));
        return int32_t(digits.size() == 6 ? value | 0xFF000000u : value);
    }

    std::string upper(text);
    // The cast to uint8_t is needed because toupper is undefined for negative char values, which
    // bytes beyond ASCII can be.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](char c) { return char(std::toupper(uint8_t(c))); });
    // Both sides are put in upper case, so keys added to the map in mixed case are found too. This
    // walks the entries instead of using the map's own lookup.
    for (const auto& [name, color] : colorLookup()->entries()) {
        std::string key = name;
        std::transform(key.begin(), key.end(), key.begin(), [](char c) { return char(std::toupper(uint8_t(c))); });
        if (key == upper) return color.toInt();
    }
    return std::nullopt;
}

// Whole-value writes.

int32_t OrbColor::setRGB(int32_t& color, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
    set_red(color, red);
    set_green(color, green);
    set_blue(color, blue);
    set_alpha(color, alpha);
    return color;
}

int32_t OrbColor::setRGBFloat(int32_t& color, double red, double green, double blue, double alpha) {
    set_redFloat(color, red);
    set_greenFloat(color, green);
    set_blueFloat(color, blue);
    set_alphaFloat(color, alpha);
    return color;
}

// Black scales down what each ink leaves over: cyan 0.2 and black 0.5 give red 0.8 × 0.5 = 0.4,
// which is step 102.
int32_t OrbColor::setCMYK(int32_t& color, double cyan, double magenta, double yellow, double black, double alpha) {
    return setRGBFloat(color, (1 - cyan) * (1 - black), (1 - magenta) * (1 - black), (1 - yellow) * (1 - black),
                       alpha);
}

int32_t OrbColor::setHSB(int32_t& color, double hue, double saturation, double brightness, double alpha) {
    const double chroma = saturation * brightness;
    return setHueChromaMatch(color, hue, chroma, brightness - chroma, alpha);
}

// Chroma is widest at lightness 0.5 and shrinks to 0 at both ends, giving black and white there.
// Lightness 0.75 with saturation 1 gives chroma 0.5 and match 0.5, so the channels run from 0.5 to
// 1.
int32_t OrbColor::setHSL(int32_t& color, double hue, double saturation, double lightness, double alpha) {
    const double chroma = (1 - std::abs((lightness + lightness) - 1)) * saturation;
    return setHueChromaMatch(color, hue, chroma, lightness - chroma * 0.5, alpha);
}

// Shared last step of setHSB and setHSL. The hue picks one of six sectors of 60 degrees, which
// decides the channels that get the top, middle and lowest value. Hue 90 with chroma 1 and match 0
// gives h = 1.5 and mid = 0.5, hence red 0.5, green 1 and blue 0.
int32_t OrbColor::setHueChromaMatch(int32_t& color, double hue, double chroma, double match, double alpha) {
    // A hue past a full turn comes back into range, 400 counting as 40. fmod keeps the sign, so a
    // negative hue stays negative.
    const double h = std::fmod(hue, 360) / 60;
    const double mid = (1 - std::abs(std::fmod(h, 2) - 1)) * chroma + match;
    const double top = chroma + match;
    // Leaves the colour as it was, alpha included, for a hue that is not finite or whose remainder
    // is -60 or lower. The test must come before the switch, since converting NaN to int is
    // undefined.
    if (!std::isfinite(h) || h <= -1 || h >= 6) return color;
    // The conversion cuts towards 0, so a remainder between -60 and 0 falls into the first sector
    // too.
    switch (int(h)) {
        case 0: return setRGBFloat(color, top, mid, match, alpha);
        case 1: return setRGBFloat(color, mid, top, match, alpha);
        case 2: return setRGBFloat(color, match, top, mid, alpha);
        case 3: return setRGBFloat(color, match, mid, top, alpha);
        case 4: return setRGBFloat(color, mid, match, top, alpha);
        default: return setRGBFloat(color, top, match, mid, alpha);
    }
}

// Channels.

double OrbColor::writeFraction(int32_t& color, int shift, double value) {
    writeChannel(color, shift, stepOf(value));
    return value;
}

// Keeps the colour's alpha and drops the top byte of `value`, yet gives `value` back whole.
int32_t OrbColor::set_rgb(int32_t& color, int32_t value) {
    color = int32_t((uint32_t(color) & 0xFF000000u) | (uint32_t(value) & 0xFFFFFFu));
    return value;
}

double OrbColor::maxColor(int32_t color) {
    return std::max({get_redFloat(color), get_greenFloat(color), get_blueFloat(color)});
}

double OrbColor::minColor(int32_t color) {
    return std::min({get_redFloat(color), get_greenFloat(color), get_blueFloat(color)});
}

// Models.

double OrbColor::get_hue(int32_t color) {
    const double r = get_redFloat(color), g = get_greenFloat(color), b = get_blueFloat(color);
    const double angle = std::atan2(std::sqrt(3.0) * (g - b), 2 * r - g - b);
    // Greys end here with hue 0, since both arguments of atan2 are 0 when the channels are equal.
    // Pure red does as well.
    if (angle == 0) return 0;
    const double hue = (180 / std::numbers::pi) * angle;
    return hue < 0 ? hue + 360 : hue;
}

// Channels 200, 100 and 50 give (200 - 50) / 200 = 0.75.
double OrbColor::get_saturation(int32_t color) {
    const double max = maxColor(color);
    return overMax(max - minColor(color), max);
}

// Undoes the red part of setCMYK: red 0.4 with black 0.5 and brightness 0.5 gives (0.6 - 0.5) /
// 0.5 = 0.2. Magenta and yellow do the same for green and blue.
double OrbColor::get_cyan(int32_t color) {
    return overMax((1 - get_redFloat(color)) - get_black(color), get_brightness(color));
}

double OrbColor::get_magenta(int32_t color) {
    return overMax((1 - get_greenFloat(color)) - get_black(color), get_brightness(color));
}

double OrbColor::get_yellow(int32_t color) {
    return overMax((1 - get_blueFloat(color)) - get_black(color), get_brightness(color));
}

namespace {

// Rewrites the colour through HSB or CMYK with one of its own readings replaced.
enum class Slot { First, Second, Third, Fourth };

// All readings are taken before the colour is written. Since only channels are stored, a
// brightness of 0 loses hue and saturation: both read 0 afterwards, and raising the brightness
// again gives a grey.
double writeHsb(int32_t& color, Slot slot, double value) {
    double v[] = {OrbColor::get_hue(color), OrbColor::get_saturation(color), OrbColor::get_brightness(color)};
    v[int(slot)] = value;
    OrbColor::setHSB(color, v[0], v[1], v[2], OrbColor::get_alphaFloat(color));
    return value;
}

// Works like writeHsb on four readings, so writing one ink recomputes red, green and blue together
// and carries the alpha over.
double writeCmyk(int32_t& color, Slot slot, double value) {
    double v[] = {OrbColor::get_cyan(color), OrbColor::get_magenta(color), OrbColor::get_yellow(color),
                  OrbColor::get_black(color)};
    v[int(slot)] = value;
    OrbColor::setCMYK(color, v[0], v[1], v[2], v[3], OrbColor::get_alphaFloat(color));
    return value;
}

}  // namespace

double OrbColor::set_hue(int32_t& color, double value) { return writeHsb(color, Slot::First, value); }
double OrbColor::set_saturation(int32_t& color, double value) { return writeHsb(color, Slot::Second, value); }
double OrbColor::set_brightness(int32_t& color, double value) { return writeHsb(color, Slot::Third, value); }

double OrbColor::set_lightness(int32_t& color, double value) {
    setHSL(color, get_hue(color), get_saturation(color), value, get_alphaFloat(color));
    return value;
}

double OrbColor::set_cyan(int32_t& color, double value) { return writeCmyk(color, Slot::First, value); }
double OrbColor::set_magenta(int32_t& color, double value) { return writeCmyk(color, Slot::Second, value); }
double OrbColor::set_yellow(int32_t& color, double value) { return writeCmyk(color, Slot::Third, value); }
double OrbColor::set_black(int32_t& color, double value) { return writeCmyk(color, Slot::Fourth, value); }

// Arithmetic.

int32_t OrbColor::add(int32_t lhs, int32_t rhs) {
    return fromRGB(get_red(lhs) + get_red(rhs), get_green(lhs) + get_green(rhs), get_blue(lhs) + get_blue(rhs));
}

int32_t OrbColor::subtract(int32_t lhs, int32_t rhs) {
    return fromRGB(get_red(lhs) - get_red(rhs), get_green(lhs) - get_green(rhs), get_blue(lhs) - get_blue(rhs));
}

// Multiplying fractions keeps the product within 0..1: half times half is a quarter, and white
// leaves the other colour's red, green and blue unchanged.
int32_t OrbColor::multiply(int32_t lhs, int32_t rhs) {
    return fromRGBFloat(get_redFloat(lhs) * get_redFloat(rhs), get_greenFloat(lhs) * get_greenFloat(rhs),
                        get_blueFloat(lhs) * get_blueFloat(rhs));
}

int32_t OrbColor::getInverted(int32_t color) {
    // Each channel becomes 255 minus itself. subtract does not carry the alpha, so it is put back
    // on the next line.
    int32_t inverted = subtract(WHITE, color);
    set_alpha(inverted, get_alpha(color));
    return inverted;
}

// Scales the lightness, so 0.6 with factor 0.2 becomes 0.48 and factor 1 gives black. `color` is a
// copy, and the caller's integer stays as it is.
int32_t OrbColor::getDarkened(int32_t color, double factor) {
    factor = std::clamp(factor, 0.0, 1.0);
    set_lightness(color, get_lightness(color) * (1 - factor));
    return color;
}

// Covers a share of the way from the present lightness to 1: 0.6 with factor 0.5 becomes 0.8, and
// factor 1 gives white.
int32_t OrbColor::getLightened(int32_t color, double factor) {
    factor = std::clamp(factor, 0.0, 1.0);
    const double lightness = get_lightness(color);
    set_lightness(color, (1 - lightness) * factor + lightness);
    return color;
}

// Text forms.

std::string OrbColor::toHexString(int32_t color, bool alpha, bool prefix) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text = prefix ? "0x" : "";
    // Walks the channels from the top byte down; starting at 16 instead of 24 leaves the alpha
    // out. Each channel takes two digits, so 5 is written as 05 and the length stays fixed.
    for (int shift = alpha ? 24 : 16; shift >= 0; shift -= 8) {
        const uint32_t channel = (uint32_t(color) >> shift) & 0xFF;
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

// The alpha is lost in this form: 0x80FF8000 becomes #FF8000.
std::string OrbColor::toWebString(int32_t color) { return "#" + toHexString(color, false, false); }

std::string OrbColor::getColorInfo(int32_t color) {
    // Rounds a reading to two decimals for display only.
    auto reading = [](double value) { return rt::formatFloat(OrbMath::roundDecimal(value, 2)); };
    return toHexString(color) + "\nAlpha: " + std::to_string(get_alpha(color)) +
           " Red: " + std::to_string(get_red(color)) + " Green: " + std::to_string(get_green(color)) +
           " Blue: " + std::to_string(get_blue(color)) + "\nHue: " + reading(get_hue(color)) +
           " Saturation: " + reading(get_saturation(color)) + " Brightness: " + reading(get_brightness(color)) +
           " Lightness: " + reading(get_lightness(color));
}

// Mixing.

int32_t OrbColor::interpolate(int32_t color1, int32_t color2, double factor) {
    // Cuts fractions instead of rounding them: halfway from 0 to 255 is 127. A factor outside 0..1
    // runs past the end colours until channelOf clamps it, and a NaN factor gives 0 in the
    // channels.
    auto mix = [factor](int32_t a, int32_t b) { return channelOf((b - a) * factor + a); };
    return fromRGB(mix(get_red(color1), get_red(color2)), mix(get_green(color1), get_green(color2)),
                   mix(get_blue(color1), get_blue(color2)), mix(get_alpha(color1), get_alpha(color2)));
}

// Without `ease` the list runs evenly from color1 to color2, both included: five steps use the
// factors 0, 0.25, 0.5, 0.75 and 1. A step count of 0 or less gives an empty list.
std::vector<int32_t> OrbColor::gradient(int32_t color1, int32_t color2, int32_t steps, const rt::Value& ease) {
    std::vector<int32_t> colors;
    // The list a script gets: the step count is its length.
    if (steps > 0) rt::ScriptMemory::checkItems(static_cast<size_t>(steps), sizeof(int32_t) + sizeof(rt::Value));
    for (int32_t step = 0; step < steps; ++step) {
        // A single step would divide 0 by 0, so it takes factor 0 and yields color1.
        const double t = steps == 1 ? 0 : double(step) / (steps - 1);
        double factor = t;
        if (!ease.isNull()) {
            // The easing function gets the even position and its result replaces the factor,
            // without being limited to 0..1. A null result counts as 0.
            const rt::Value eased = rt::callValue(ease, t);
            factor = eased.isNull() ? 0 : eased.toFloat();
        }
        colors.push_back(interpolate(color1, color2, factor));
    }
    return colors;
}

// Harmonies.

namespace {

// The colour with another hue and its own saturation, brightness and alpha.
int32_t withHue(int32_t color, int32_t hue) {
    return OrbColor::fromHSB(hue, OrbColor::get_saturation(color), OrbColor::get_brightness(color),
                             OrbColor::get_alphaFloat(color));
}

// The fraction of a degree is dropped, as the harmonies calculate with whole degrees.
int32_t wholeHue(int32_t color) { return rt::toInt32(OrbColor::get_hue(color)); }

}  // namespace

// Turns the hue half way round: 30 becomes 210.
int32_t OrbColor::getComplementHarmony(int32_t color) {
    return withHue(color, OrbMath::wrap(wholeHue(color) + 180, 0, 350));
}

OrbColor::HarmonyColors OrbColor::getAnalogousHarmony(int32_t color, int32_t threshold) {
    const int32_t h = wholeHue(color);
    // wrapSub and wrapAdd let an extreme threshold from a script wrap round, where plain signed
    // arithmetic would be undefined on overflow.
    return {color, withHue(color, OrbMath::wrap(rt::wrapSub(h, threshold), 0, 350)),
            withHue(color, OrbMath::wrap(rt::wrapAdd(h, threshold), 0, 350))};
}

// Spreads the two companions around the opposite hue instead of the colour's own: hue 30 with
// threshold 30 has its opposite at 210 and gives 180 and 240.
OrbColor::HarmonyColors OrbColor::getSplitComplementHarmony(int32_t color, int32_t threshold) {
    const int32_t opposite = OrbMath::wrap(wholeHue(color) + 180, 0, 350);
    return {color, withHue(color, OrbMath::wrap(rt::wrapSub(opposite, threshold), 0, 350)),
            withHue(color, OrbMath::wrap(rt::wrapAdd(opposite, threshold), 0, 350))};
}

OrbColor::TriadicColors OrbColor::getTriadicHarmony(int32_t color) {
    const int32_t color2 = withHue(color, OrbMath::wrap(wholeHue(color) + 120, 0, 359));
    // The third hue is counted from the second colour as stored, not from the first, so it depends
    // on the channel rounding of color2.
    return {color, color2, withHue(color, OrbMath::wrap(wholeHue(color2) + 120, 0, 359))};
}

// The index is the hue in degrees, at full saturation and brightness: entry 0 is red and entry 120
// pure green.
std::vector<int32_t> OrbColor::getHSBColorWheel(int32_t alpha) {
    std::vector<int32_t> wheel(360);
    for (int32_t i = 0; i < 360; ++i) {
        wheel[i] = fromHSB(i, 1, 1);
        // `alpha` is a whole channel value here, while fromHSB expects a fraction, so it is
        // written separately.
        set_alpha(wheel[i], alpha);
    }
    return wheel;
}

// By name, a colour is the plain integer and the operations of one colour take it first. A
// property setter or `set...` operation cannot change the caller's integer: the setter gives back
// the value it was given and the operation the new colour.
namespace {

// Registers the get_ and set_ pair of one property, taking the value type from what the getter
// returns.
template <auto Get, auto Set>
void property(rt::ClassBuilder<OrbColor>& r, const std::string& name) {
    using V = decltype(Get(0));
    r.staticMethod(rt::Name("get_" + name), Get);
    // `color` is the lambda's own copy; the setter writes to that, and only its return value
    // reaches the script.
    r.staticMethod(rt::Name("set_" + name), [](int32_t color, V value) { return Set(color, value); });
}

// Turns the struct into a record, so scripts reach the three colours by name.
rt::Value recordOf(const OrbColor::HarmonyColors& h) {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"original", h.original}, {"warmer", h.warmer}, {"colder", h.colder}}));
}

}  // namespace

RT_REFLECT(OrbColor, "orb.util._OrbColor.OrbColor_Impl_", rt::Object) {
    using C = OrbColor;
    r.staticField("TRANSPARENT", &C::TRANSPARENT);
    r.staticField("WHITE", &C::WHITE);
    r.staticField("GRAY", &C::GRAY);
    r.staticField("BLACK", &C::BLACK);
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
    // Hands out the shared map itself, not a copy.
    r.staticProperty("colorLookup", [] { return C::colorLookup(); });

    // The constructor's name and fromInt lead to the same function; only the former may be called
    // without an argument, giving 0.
    r.staticMethod("_new", &C::fromInt, {0});
    r.staticMethod("fromInt", &C::fromInt);
    // The default is the alpha, 255 where channels are whole numbers and 1.0 where they are
    // fractions.
    r.staticMethod("fromRGB", &C::fromRGB, {255});
    r.staticMethod("fromRGBFloat", &C::fromRGBFloat, {1.0});
    r.staticMethod("fromCMYK", &C::fromCMYK, {1.0});
    r.staticMethod("fromHSB", &C::fromHSB, {1.0});
    r.staticMethod("fromHSL", &C::fromHSL, {1.0});
    r.staticMethod("fromString", [](const std::string& text) { return C::fromString(text); });

    // These operations need a lambda because the C++ versions take the colour by reference, and
    // the parameter `c` gives them something to write to.
    r.staticMethod(
        "setRGB", [](int32_t c, int32_t red, int32_t green, int32_t blue, int32_t alpha) {
            return C::setRGB(c, red, green, blue, alpha);
        }, {255});
    r.staticMethod(
        "setRGBFloat", [](int32_t c, double red, double green, double blue, double alpha) {
            return C::setRGBFloat(c, red, green, blue, alpha);
        }, {1.0});
    r.staticMethod(
        "setCMYK", [](int32_t c, double cyan, double magenta, double yellow, double black, double alpha) {
            return C::setCMYK(c, cyan, magenta, yellow, black, alpha);
        }, {1.0});
    // By name, setHSB, setHSL and setHueChromaMatch have no default alpha, unlike the three above.
    r.staticMethod("setHSB", [](int32_t c, double hue, double saturation, double brightness, double alpha) {
        return C::setHSB(c, hue, saturation, brightness, alpha);
    });
    r.staticMethod("setHSL", [](int32_t c, double hue, double saturation, double lightness, double alpha) {
        return C::setHSL(c, hue, saturation, lightness, alpha);
    });
    r.staticMethod("setHueChromaMatch", [](int32_t c, double hue, double chroma, double match, double alpha) {
        return C::setHueChromaMatch(c, hue, chroma, match, alpha);
    });

    property<&C::get_alpha, &C::set_alpha>(r, "alpha");
    property<&C::get_red, &C::set_red>(r, "red");
    property<&C::get_green, &C::set_green>(r, "green");
    property<&C::get_blue, &C::set_blue>(r, "blue");
    property<&C::get_alphaFloat, &C::set_alphaFloat>(r, "alphaFloat");
    property<&C::get_redFloat, &C::set_redFloat>(r, "redFloat");
    property<&C::get_greenFloat, &C::set_greenFloat>(r, "greenFloat");
    property<&C::get_blueFloat, &C::set_blueFloat>(r, "blueFloat");
    property<&C::get_rgb, &C::set_rgb>(r, "rgb");
    property<&C::get_hue, &C::set_hue>(r, "hue");
    property<&C::get_saturation, &C::set_saturation>(r, "saturation");
    property<&C::get_brightness, &C::set_brightness>(r, "brightness");
    property<&C::get_lightness, &C::set_lightness>(r, "lightness");
    property<&C::get_cyan, &C::set_cyan>(r, "cyan");
    property<&C::get_magenta, &C::set_magenta>(r, "magenta");
    property<&C::get_yellow, &C::set_yellow>(r, "yellow");
    property<&C::get_black, &C::set_black>(r, "black");

    r.staticMethod("boundChannel", &C::boundChannel);
    r.staticMethod("to24Bit", &C::to24Bit);
    r.staticMethod("getThis", &C::getThis);
    r.staticMethod("validate", &C::validate);
    r.staticMethod("maxColor", &C::maxColor);
    r.staticMethod("minColor", &C::minColor);
    r.staticMethod("add", &C::add);
    r.staticMethod("subtract", &C::subtract);
    r.staticMethod("multiply", &C::multiply);
    r.staticMethod("getInverted", &C::getInverted);
    r.staticMethod("getDarkened", &C::getDarkened, {0.2});
    r.staticMethod("getLightened", &C::getLightened, {0.2});

    r.staticMethod("toHexString", &C::toHexString, {true, true});
    r.staticMethod("toWebString", &C::toWebString);
    r.staticMethod("getColorInfo", &C::getColorInfo);
    r.staticMethod("interpolate", &C::interpolate, {0.5});
    r.staticMethod("gradient", &C::gradient, {rt::Value()});
    r.staticMethod("getComplementHarmony", &C::getComplementHarmony);
    // The threshold is 30 degrees when left out, here and for the split complement.
    r.staticMethod("getAnalogousHarmony", [](int32_t c, int32_t t) { return recordOf(C::getAnalogousHarmony(c, t)); },
                   {30});
    r.staticMethod("getSplitComplementHarmony",
                   [](int32_t c, int32_t t) { return recordOf(C::getSplitComplementHarmony(c, t)); }, {30});
    r.staticMethod("getTriadicHarmony", [](int32_t c) {
        const C::TriadicColors t = C::getTriadicHarmony(c);
        return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
            {"color1", t.color1}, {"color2", t.color2}, {"color3", t.color3}}));
    });
    r.staticMethod("getHSBColorWheel", &C::getHSBColorWheel, {255});
}
