/*
 * Feeds hand-built SDL_Keysym values to keyCodeOf, keyLocationOf and charCodeOf and compares the
 * answers with fixed tables, so no window or keyboard is involved. The first test is about which
 * key was pressed and where it sits, with no modifier held. The second is about the character the
 * key types, which shift, caps lock and num lock can change.
 */
#include <gtest/gtest.h>

#include "platform/app/KeyCodes.h"

using namespace platform;

namespace {

// Fields not given stay zero. With the default scancode, a result can come only from the keycode
// and the modifiers.
SDL_Keysym key(SDL_Keycode sym, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Keysym k{};
    k.sym = sym;
    k.scancode = scancode;
    k.mod = mod;
    return k;
}

}  // namespace

TEST(KeyCodes, SdlKeysGetThePlatformCodesAndLocations) {
    struct Case {
        SDL_Keysym key;
        int32_t code;
        KeyLocation location;
    };
    // Code and location are separate answers: both enter keys give 13 and differ only in location.
    // Letters give the code of their capital, so SDLK_a (97) becomes 65. Where the typed character
    // has no code of its own, the scancode decides: 0xE9 on the key of the US 2 gives 50. A key
    // with neither gives 0 and STANDARD.
    const Case cases[] = {
        {key(SDLK_a, SDL_SCANCODE_A), 65, KeyLocation::STANDARD},
        {key(SDLK_z, SDL_SCANCODE_Z), 90, KeyLocation::STANDARD},
        {key(SDLK_0, SDL_SCANCODE_0), 48, KeyLocation::STANDARD},
        {key(SDLK_LEFT, SDL_SCANCODE_LEFT), 37, KeyLocation::STANDARD},
        {key(SDLK_DOWN, SDL_SCANCODE_DOWN), 40, KeyLocation::STANDARD},
        {key(SDLK_F12, SDL_SCANCODE_F12), 123, KeyLocation::STANDARD},
        {key(SDLK_RETURN, SDL_SCANCODE_RETURN), 13, KeyLocation::STANDARD},
        {key(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER), 13, KeyLocation::NUM_PAD},
        {key(SDLK_KP_1, SDL_SCANCODE_KP_1), 97, KeyLocation::NUM_PAD},
        {key(SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE), 111, KeyLocation::NUM_PAD},
        {key(SDLK_RSHIFT, SDL_SCANCODE_RSHIFT), 16, KeyLocation::RIGHT},
        {key(SDLK_LCTRL, SDL_SCANCODE_LCTRL), 17, KeyLocation::LEFT},
        {key(SDLK_LGUI, SDL_SCANCODE_LGUI), 15, KeyLocation::LEFT},
        {key(SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN), 301, KeyLocation::STANDARD},
        {key(SDLK_APPLICATION, SDL_SCANCODE_APPLICATION), 302, KeyLocation::STANDARD},
        {key(SDLK_EQUALS, SDL_SCANCODE_EQUALS), 187, KeyLocation::STANDARD},
        {key(SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE), 222, KeyLocation::STANDARD},
        // A layout whose key types a character without a code: named by its US position.
        {key(0xE9, SDL_SCANCODE_2), 50, KeyLocation::STANDARD},
        {key(0xF6, SDL_SCANCODE_SEMICOLON), 186, KeyLocation::STANDARD},
        // The dead acute and tilde keys and the c-cedilla key of a Portuguese layout keep their own codes.
        {key(0xB4, SDL_SCANCODE_LEFTBRACKET), 180, KeyLocation::STANDARD},
        {key('~', SDL_SCANCODE_APOSTROPHE), 126, KeyLocation::STANDARD},
        {key(0xE7, SDL_SCANCODE_SEMICOLON), 231, KeyLocation::STANDARD},
        {key(SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN), 0, KeyLocation::STANDARD},
    };
    for (const Case& c : cases) {
        // Prints the keycode as a number, 97 for SDLK_a, to find the failing row.
        SCOPED_TRACE(c.key.sym);
        EXPECT_EQ(keyCodeOf(c.key), c.code);
        EXPECT_EQ(keyLocationOf(c.key), c.location);
    }
}

TEST(KeyCodes, CharCodesFollowShiftCapsLockAndNumLock) {
    struct Case {
        SDL_Keysym key;
        int32_t charCode;
    };
    // Shift and caps lock cancel out on a letter, so both together give 'a' again. Keypad 5 types
    // its digit only under num lock, while keypad plus needs no lock. A key that types nothing
    // gives 0, but return gives 13.
    const Case cases[] = {
        {key(SDLK_a), 'a'},
        {key(SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT), 'A'},
        {key(SDLK_a, SDL_SCANCODE_A, KMOD_CAPS), 'A'},
        {key(SDLK_a, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT), 'a'},
        {key(SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT), '!'},
        {key(SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LSHIFT), '?'},
        {key(SDLK_SPACE), ' '},
        {key(SDLK_RETURN), 13},
        {key(SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NUM), '5'},
        {key(SDLK_KP_5, SDL_SCANCODE_KP_5), 0},
        {key(SDLK_KP_PLUS), '+'},
        {key(SDLK_LEFT), 0},
        {key(SDLK_F1), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.sym);
        EXPECT_EQ(charCodeOf(c.key), c.charCode);
    }
}
