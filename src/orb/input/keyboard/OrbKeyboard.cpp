#include "orb/input/keyboard/OrbKeyboard.h"

RT_REFLECT(OrbKeyboard, "orb.input.keyboard.OrbKeyboard", OrbKeyManager) {
    r.construct([](rt::Args) { return rt::make<OrbKeyboard>(); });
}
