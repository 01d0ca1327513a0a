/*
 * Defines the keyboard's key codes and converts between a code and its name. ROWS pairs each name
 * with its constant, both lookup maps are filled from it, and fromString and toString only read
 * those maps. A new key therefore needs a constant and a row: without the row, neither conversion
 * knows it. OrbKeyboard creates its inputs from the same name map, so a missing row also means no
 * input for that key.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// Key codes: a key is a plain 32-bit integer. Letters and digits carry their ASCII codes and
// the other keys their Windows virtual-key codes, except WINDOWS (15), PRINTSCREEN (301) and
// MENU (302). ANY stands for every key in a query; NONE for no key and has no name.
class OrbKey : public rt::Object {
    RT_CLASS(OrbKey);

public:
    // Has a row in ROWS, so fromString("any") gives -2 and toString(-2) gives "ANY". The keyboard
    // has to skip it when it creates inputs.
    static constexpr int32_t ANY = -2;
    // Doubles as the failure result of fromString, and the keyboard's correction table uses it for
    // an event that counts as no key.
    static constexpr int32_t NONE = -1;
    // The letters run without gaps from 65 to 90, so Q is 65 + 16 = 81.
    static constexpr int32_t A = 65;
    static constexpr int32_t B = 66;
    static constexpr int32_t C = 67;
    static constexpr int32_t D = 68;
    static constexpr int32_t E = 69;
    static constexpr int32_t F = 70;
    static constexpr int32_t G = 71;
    static constexpr int32_t H = 72;
    static constexpr int32_t I = 73;
    static constexpr int32_t J = 74;
    static constexpr int32_t K = 75;
    static constexpr int32_t L = 76;
    static constexpr int32_t M = 77;
    static constexpr int32_t N = 78;
    static constexpr int32_t O = 79;
    static constexpr int32_t P = 80;
    static constexpr int32_t Q = 81;
    static constexpr int32_t R = 82;
    static constexpr int32_t S = 83;
    static constexpr int32_t T = 84;
    static constexpr int32_t U = 85;
    static constexpr int32_t V = 86;
    static constexpr int32_t W = 87;
    static constexpr int32_t X = 88;
    static constexpr int32_t Y = 89;
    static constexpr int32_t Z = 90;
    // Digit keys are looked up by word, not by character: fromString("zero") gives 48, while
    // fromString("0") finds no row and gives NONE.
    static constexpr int32_t ZERO = 48;
    static constexpr int32_t ONE = 49;
    static constexpr int32_t TWO = 50;
    static constexpr int32_t THREE = 51;
    static constexpr int32_t FOUR = 52;
    static constexpr int32_t FIVE = 53;
    static constexpr int32_t SIX = 54;
    static constexpr int32_t SEVEN = 55;
    static constexpr int32_t EIGHT = 56;
    static constexpr int32_t NINE = 57;
    static constexpr int32_t PAGEUP = 33;
    static constexpr int32_t PAGEDOWN = 34;
    static constexpr int32_t HOME = 36;
    static constexpr int32_t END = 35;
    static constexpr int32_t INSERT = 45;
    static constexpr int32_t ESCAPE = 27;
    // Punctuation keys do not carry the ASCII code of their character. A minus sign is 45 in
    // ASCII, which is INSERT here, so a character code must not be passed where a key code is
    // expected.
    static constexpr int32_t MINUS = 189;
    static constexpr int32_t PLUS = 187;
    static constexpr int32_t DELETE = 46;
    static constexpr int32_t BACKSPACE = 8;
    static constexpr int32_t LBRACKET = 219;
    static constexpr int32_t RBRACKET = 221;
    static constexpr int32_t BACKSLASH = 220;
    static constexpr int32_t CAPSLOCK = 20;
    static constexpr int32_t SCROLL_LOCK = 145;
    static constexpr int32_t NUMLOCK = 144;
    static constexpr int32_t SEMICOLON = 186;
    static constexpr int32_t QUOTE = 222;
    // The table has no separate name for an Enter key on the numpad.
    static constexpr int32_t ENTER = 13;
    // SHIFT, CONTROL and ALT have one code each; no name tells the left key from the right.
    static constexpr int32_t SHIFT = 16;
    static constexpr int32_t COMMA = 188;
    static constexpr int32_t PERIOD = 190;
    static constexpr int32_t SLASH = 191;
    static constexpr int32_t GRAVEACCENT = 192;
    static constexpr int32_t CONTROL = 17;
    static constexpr int32_t ALT = 18;
    static constexpr int32_t SPACE = 32;
    static constexpr int32_t UP = 38;
    static constexpr int32_t DOWN = 40;
    static constexpr int32_t LEFT = 37;
    static constexpr int32_t RIGHT = 39;
    static constexpr int32_t TAB = 9;
    static constexpr int32_t WINDOWS = 15;
    // MENU and PRINTSCREEN lie above 255, outside the one-byte range of Windows virtual-key codes,
    // so they cannot clash with one.
    static constexpr int32_t MENU = 302;
    static constexpr int32_t PRINTSCREEN = 301;
    static constexpr int32_t BREAK = 19;
    // The function keys are consecutive: key n is 111 + n, so F12 is 123.
    static constexpr int32_t F1 = 112;
    static constexpr int32_t F2 = 113;
    static constexpr int32_t F3 = 114;
    static constexpr int32_t F4 = 115;
    static constexpr int32_t F5 = 116;
    static constexpr int32_t F6 = 117;
    static constexpr int32_t F7 = 118;
    static constexpr int32_t F8 = 119;
    static constexpr int32_t F9 = 120;
    static constexpr int32_t F10 = 121;
    static constexpr int32_t F11 = 122;
    static constexpr int32_t F12 = 123;
    // The numpad digits have codes of their own, 96 plus the digit: NUMPADSEVEN is 103 and SEVEN
    // is 55. Code that accepts either 7 must ask for both.
    static constexpr int32_t NUMPADZERO = 96;
    static constexpr int32_t NUMPADONE = 97;
    static constexpr int32_t NUMPADTWO = 98;
    static constexpr int32_t NUMPADTHREE = 99;
    static constexpr int32_t NUMPADFOUR = 100;
    static constexpr int32_t NUMPADFIVE = 101;
    static constexpr int32_t NUMPADSIX = 102;
    static constexpr int32_t NUMPADSEVEN = 103;
    static constexpr int32_t NUMPADEIGHT = 104;
    static constexpr int32_t NUMPADNINE = 105;
    // The numpad's operator keys are not listed in numeric order, and 108 has no name, so
    // toString(108) gives nothing.
    static constexpr int32_t NUMPADMINUS = 109;
    static constexpr int32_t NUMPADPLUS = 107;
    static constexpr int32_t NUMPADPERIOD = 110;
    static constexpr int32_t NUMPADMULTIPLY = 106;
    static constexpr int32_t NUMPADSLASH = 111;

    // Holds only a pointer and an integer, so whole tables of rows can be compile-time constants.
    // OrbKeyList reuses the type for its property table and takes template arguments from it.
    struct Row {
        // Must be in upper case: fromString converts its argument to upper case before the lookup,
        // so a row named in lower case would not be found.
        const char* name;
        // Two rows with the same code would compete for one entry in toStringMap.
        int32_t code;
    };
    // The named keys in table order, ANY first; names and codes are all distinct.
    static constexpr Row ROWS[] = {
        {"ANY", ANY}, {"A", A}, {"B", B}, {"C", C}, {"D", D}, {"E", E}, {"F", F}, {"G", G}, {"H", H}, {"I", I},
        {"J", J}, {"K", K}, {"L", L}, {"M", M}, {"N", N}, {"O", O}, {"P", P}, {"Q", Q}, {"R", R}, {"S", S},
        {"T", T}, {"U", U}, {"V", V}, {"W", W}, {"X", X}, {"Y", Y}, {"Z", Z}, {"ZERO", ZERO}, {"ONE", ONE},
        {"TWO", TWO}, {"THREE", THREE}, {"FOUR", FOUR}, {"FIVE", FIVE}, {"SIX", SIX}, {"SEVEN", SEVEN},
        {"EIGHT", EIGHT}, {"NINE", NINE}, {"PAGEUP", PAGEUP}, {"PAGEDOWN", PAGEDOWN}, {"HOME", HOME},
        {"END", END}, {"INSERT", INSERT}, {"ESCAPE", ESCAPE}, {"MINUS", MINUS}, {"PLUS", PLUS},
        {"DELETE", DELETE}, {"BACKSPACE", BACKSPACE}, {"LBRACKET", LBRACKET}, {"RBRACKET", RBRACKET},
        {"BACKSLASH", BACKSLASH}, {"CAPSLOCK", CAPSLOCK}, {"SCROLL_LOCK", SCROLL_LOCK}, {"NUMLOCK", NUMLOCK},
        {"SEMICOLON", SEMICOLON}, {"QUOTE", QUOTE}, {"ENTER", ENTER}, {"SHIFT", SHIFT}, {"COMMA", COMMA},
        {"PERIOD", PERIOD}, {"SLASH", SLASH}, {"GRAVEACCENT", GRAVEACCENT}, {"CONTROL", CONTROL}, {"ALT", ALT},
        {"SPACE", SPACE}, {"UP", UP}, {"DOWN", DOWN}, {"LEFT", LEFT}, {"RIGHT", RIGHT}, {"TAB", TAB},
        {"WINDOWS", WINDOWS}, {"MENU", MENU}, {"PRINTSCREEN", PRINTSCREEN}, {"BREAK", BREAK}, {"F1", F1},
        {"F2", F2}, {"F3", F3}, {"F4", F4}, {"F5", F5}, {"F6", F6}, {"F7", F7}, {"F8", F8}, {"F9", F9},
        {"F10", F10}, {"F11", F11}, {"F12", F12}, {"NUMPADZERO", NUMPADZERO}, {"NUMPADONE", NUMPADONE},
        {"NUMPADTWO", NUMPADTWO}, {"NUMPADTHREE", NUMPADTHREE}, {"NUMPADFOUR", NUMPADFOUR},
        {"NUMPADFIVE", NUMPADFIVE}, {"NUMPADSIX", NUMPADSIX}, {"NUMPADSEVEN", NUMPADSEVEN},
        {"NUMPADEIGHT", NUMPADEIGHT}, {"NUMPADNINE", NUMPADNINE}, {"NUMPADMINUS", NUMPADMINUS},
        {"NUMPADPLUS", NUMPADPLUS}, {"NUMPADPERIOD", NUMPADPERIOD}, {"NUMPADMULTIPLY", NUMPADMULTIPLY},
        {"NUMPADSLASH", NUMPADSLASH},
    };

    // Name to code and code to name, filled once in table order.
    static const rt::StringMap& fromStringMap();
    // Built from ROWS on the first call and then returned again. The language runs the
    // initialisation of a local static once, even when several threads make that first call.
    static const rt::IntMap& toStringMap();

    // The code of the name, matched in upper case; NONE for an unknown, empty or missing name.
    static int32_t fromString(const std::string& name);
    // The name of the code; nothing for NONE and codes without a name.
    static std::optional<std::string> toString(int32_t key);
};
