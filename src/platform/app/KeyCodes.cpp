/*
 * Turns an SDL key symbol into a numeric key code, a typed character and a location on the
 * keyboard, by three functions that share no state. The key code follows the active layout first,
 * through the symbol, and uses the physical position only when the symbol has no code. The
 * character is worked out from the symbol and the modifier mask, assuming US shift pairs.
 */
#include "platform/app/KeyCodes.h"

#include <cctype>
#include <string_view>

namespace platform {

namespace {

struct KeyCodePair {
    SDL_Keycode sdl;
    int32_t code;
};

// Left and right modifiers share one code, as do the two Enter keys; keyLocationOf is what tells
// them apart.
constexpr KeyCodePair kKeys[] = {
    {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},           {SDLK_RETURN, 13},        {SDLK_KP_ENTER, 13},
    {SDLK_LSHIFT, 16},       {SDLK_RSHIFT, 16},       {SDLK_LCTRL, 17},         {SDLK_RCTRL, 17},
    {SDLK_LALT, 18},         {SDLK_RALT, 18},         {SDLK_PAUSE, 19},         {SDLK_CAPSLOCK, 20},
    {SDLK_ESCAPE, 27},       {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},        {SDLK_PAGEDOWN, 34},
    {SDLK_END, 35},          {SDLK_HOME, 36},         {SDLK_LEFT, 37},          {SDLK_UP, 38},
    {SDLK_RIGHT, 39},        {SDLK_DOWN, 40},         {SDLK_INSERT, 45},        {SDLK_DELETE, 46},
    {SDLK_LGUI, 15},         {SDLK_RGUI, 15},         {SDLK_APPLICATION, 302},  {SDLK_PRINTSCREEN, 301},
    {SDLK_KP_0, 96},         {SDLK_KP_1, 97},         {SDLK_KP_2, 98},          {SDLK_KP_3, 99},
    {SDLK_KP_4, 100},        {SDLK_KP_5, 101},        {SDLK_KP_6, 102},         {SDLK_KP_7, 103},
    {SDLK_KP_8, 104},        {SDLK_KP_9, 105},        {SDLK_KP_MULTIPLY, 106},  {SDLK_KP_PLUS, 107},
    {SDLK_KP_MINUS, 109},    {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},    {SDLK_F1, 112},
    {SDLK_F2, 113},          {SDLK_F3, 114},          {SDLK_F4, 115},           {SDLK_F5, 116},
    {SDLK_F6, 117},          {SDLK_F7, 118},          {SDLK_F8, 119},           {SDLK_F9, 120},
    {SDLK_F10, 121},         {SDLK_F11, 122},         {SDLK_F12, 123},          {SDLK_F13, 124},
    {SDLK_F14, 125},         {SDLK_F15, 126},         {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
    {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},      {SDLK_COMMA, 188},        {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},       {SDLK_BACKQUOTE, 192},    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
};

// Keys of other layouts that keep their own character as their code: the dead acute and tilde
// keys and the c-cedilla key (Portuguese and Brazilian keyboards, for example).
constexpr KeyCodePair kOwnCharacterKeys[] = {{0xB4, 180}, {'~', 126}, {0xE7, 231}};

// Punctuation keys by position, for layouts whose characters have no code of their own.
constexpr std::pair<SDL_Scancode, int32_t> kPunctuationByPosition[] = {
    {SDL_SCANCODE_SEMICOLON, 186}, {SDL_SCANCODE_EQUALS, 187},      {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},     {SDL_SCANCODE_PERIOD, 190},      {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},     {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},
};

// Letters and digits rely on SDL numbering their scancodes in a row. A Cyrillic symbol on the key
// where a US keyboard has Q matches no table, so its position gives 65 + 16 = 81, the code of Q.
int32_t byPosition(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 65 + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 49 + (scancode - SDL_SCANCODE_1);
    // SDL places the scancode of 0 after that of 9, so it does not fit the subtraction above.
    if (scancode == SDL_SCANCODE_0) return 48;
    for (const auto& [position, code] : kPunctuationByPosition)
        if (position == scancode) return code;
    return 0;
}

// What the digit and punctuation keys of a US keyboard type with shift held.
constexpr std::string_view kUnshifted = "1234567890-=[]\\;',./`";
// Paired with kUnshifted by index, so both strings must keep the same length and order: ';' is at
// 15 there and ':' at 15 here.
constexpr std::string_view kShifted = "!@#$%^&*()_+{}|:\"<>?~";

}  // namespace

// The order matters: the position is asked last, so a letter moved by the layout keeps the code of
// its letter. A key whose symbol is '&' but which sits where US keyboards have 1 falls through to
// byPosition and gets 49.
int32_t keyCodeOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return 48 + (sym - SDLK_0);
    for (const auto& pair : kKeys)
        if (pair.sdl == sym) return pair.code;
    for (const auto& pair : kOwnCharacterKeys)
        if (pair.sdl == sym) return pair.code;
    return byPosition(key.scancode);
}

int32_t charCodeOf(const SDL_Keysym& key) {
    const SDL_Keycode sym = key.sym;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        // Shift and caps lock cancel each other out, so both together type a lower-case letter.
        const bool upper = shift != ((key.mod & KMOD_CAPS) != 0);
        return upper ? std::toupper(sym) : sym;
    }
    if (sym >= SDLK_SPACE && sym < 127) {
        // Caps lock has no effect here. Shift with '7' finds index 6 and gives '&'; a character
        // without a pair, such as space, is returned unchanged.
        const size_t at = kUnshifted.find(static_cast<char>(sym));
        return shift && at != std::string_view::npos ? kShifted[at] : sym;
    }
    // Keypad operators are handled before the num lock test below because they type their
    // character in either state.
    switch (sym) {
        case SDLK_BACKSPACE: return 8;
        case SDLK_TAB: return 9;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return 13;
        case SDLK_ESCAPE: return 27;
        case SDLK_DELETE: return 127;
        case SDLK_KP_MULTIPLY: return '*';
        case SDLK_KP_PLUS: return '+';
        case SDLK_KP_MINUS: return '-';
        case SDLK_KP_DIVIDE: return '/';
        default: break;
    }
    // With num lock off the keypad digits and period type nothing. Symbols outside ASCII end in 0
    // either way, even those for which keyCodeOf has a code.
    if ((key.mod & KMOD_NUM) == 0) return 0;
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return '1' + (sym - SDLK_KP_1);
    if (sym == SDLK_KP_0) return '0';
    if (sym == SDLK_KP_PERIOD) return '.';
    return 0;
}

KeyLocation keyLocationOf(const SDL_Keysym& key) {
    switch (key.sym) {
        case SDLK_LSHIFT:
        case SDLK_LCTRL:
        case SDLK_LALT:
        case SDLK_LGUI: return KeyLocation::LEFT;
        case SDLK_RSHIFT:
        case SDLK_RCTRL:
        case SDLK_RALT:
        case SDLK_RGUI: return KeyLocation::RIGHT;
        default: break;
    }
    // Tests the position, not the symbol. The range is contiguous in SDL and includes the keypad's
    // Enter, while num lock lies just before it and counts as STANDARD.
    const bool keypad = key.scancode >= SDL_SCANCODE_KP_DIVIDE && key.scancode <= SDL_SCANCODE_KP_PERIOD;
    return keypad ? KeyLocation::NUM_PAD : KeyLocation::STANDARD;
}

}  // namespace platform
