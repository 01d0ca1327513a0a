/*
 * Lets scripts query keys by name. Each row of PROPERTIES becomes a script property whose getter
 * is the instance of getKey for that row's code, and the getter passes the code to the check
 * inherited from OrbBaseKeyList. A list is made from a status and a key manager, both left to the
 * base class, so lists of different statuses share this one table. PROPERTIES is separate from
 * OrbKey::ROWS: a key added there has no property until it gets a row here too.
 */
#pragma once

#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"

// A key list with one read-only boolean property per named key (`SPACE`, `F1`, ...), each the
// list's `check` of that key's code. C++ code calls `check(OrbKey::SPACE)`; scripts read
// `OrbG.keys.justPressed.SPACE`.
class OrbKeyList : public OrbBaseKeyList {
    // The class adds getters and a constant table but no data members; the state of a list is that
    // of its base.
    RT_CLASS(OrbKeyList);

public:
    using OrbBaseKeyList::OrbBaseKeyList;

    // The key properties in the order scripts list them: the table's, with NUMPADZERO after
    // NUMPADNINE.
    static constexpr OrbKey::Row PROPERTIES[] = {
        {"A", OrbKey::A}, {"B", OrbKey::B}, {"C", OrbKey::C}, {"D", OrbKey::D}, {"E", OrbKey::E}, {"F", OrbKey::F},
        {"G", OrbKey::G}, {"H", OrbKey::H}, {"I", OrbKey::I}, {"J", OrbKey::J}, {"K", OrbKey::K}, {"L", OrbKey::L},
        {"M", OrbKey::M}, {"N", OrbKey::N}, {"O", OrbKey::O}, {"P", OrbKey::P}, {"Q", OrbKey::Q}, {"R", OrbKey::R},
        {"S", OrbKey::S}, {"T", OrbKey::T}, {"U", OrbKey::U}, {"V", OrbKey::V}, {"W", OrbKey::W}, {"X", OrbKey::X},
        {"Y", OrbKey::Y}, {"Z", OrbKey::Z}, {"ZERO", OrbKey::ZERO}, {"ONE", OrbKey::ONE}, {"TWO", OrbKey::TWO},
        {"THREE", OrbKey::THREE}, {"FOUR", OrbKey::FOUR}, {"FIVE", OrbKey::FIVE}, {"SIX", OrbKey::SIX},
        {"SEVEN", OrbKey::SEVEN}, {"EIGHT", OrbKey::EIGHT}, {"NINE", OrbKey::NINE}, {"PAGEUP", OrbKey::PAGEUP},
        {"PAGEDOWN", OrbKey::PAGEDOWN}, {"HOME", OrbKey::HOME}, {"END", OrbKey::END}, {"INSERT", OrbKey::INSERT},
        {"ESCAPE", OrbKey::ESCAPE}, {"MINUS", OrbKey::MINUS}, {"PLUS", OrbKey::PLUS}, {"DELETE", OrbKey::DELETE},
        {"BACKSPACE", OrbKey::BACKSPACE}, {"LBRACKET", OrbKey::LBRACKET}, {"RBRACKET", OrbKey::RBRACKET},
        {"BACKSLASH", OrbKey::BACKSLASH}, {"CAPSLOCK", OrbKey::CAPSLOCK}, {"SCROLL_LOCK", OrbKey::SCROLL_LOCK},
        {"NUMLOCK", OrbKey::NUMLOCK}, {"SEMICOLON", OrbKey::SEMICOLON}, {"QUOTE", OrbKey::QUOTE},
        {"ENTER", OrbKey::ENTER}, {"SHIFT", OrbKey::SHIFT}, {"COMMA", OrbKey::COMMA}, {"PERIOD", OrbKey::PERIOD},
        {"SLASH", OrbKey::SLASH}, {"GRAVEACCENT", OrbKey::GRAVEACCENT}, {"CONTROL", OrbKey::CONTROL},
        {"ALT", OrbKey::ALT}, {"SPACE", OrbKey::SPACE}, {"UP", OrbKey::UP}, {"DOWN", OrbKey::DOWN},
        {"LEFT", OrbKey::LEFT}, {"RIGHT", OrbKey::RIGHT}, {"TAB", OrbKey::TAB}, {"WINDOWS", OrbKey::WINDOWS},
        {"MENU", OrbKey::MENU}, {"PRINTSCREEN", OrbKey::PRINTSCREEN}, {"BREAK", OrbKey::BREAK}, {"F1", OrbKey::F1},
        {"F2", OrbKey::F2}, {"F3", OrbKey::F3}, {"F4", OrbKey::F4}, {"F5", OrbKey::F5}, {"F6", OrbKey::F6},
        {"F7", OrbKey::F7}, {"F8", OrbKey::F8}, {"F9", OrbKey::F9}, {"F10", OrbKey::F10}, {"F11", OrbKey::F11},
        {"F12", OrbKey::F12}, {"NUMPADONE", OrbKey::NUMPADONE}, {"NUMPADTWO", OrbKey::NUMPADTWO},
        {"NUMPADTHREE", OrbKey::NUMPADTHREE}, {"NUMPADFOUR", OrbKey::NUMPADFOUR},
        {"NUMPADFIVE", OrbKey::NUMPADFIVE}, {"NUMPADSIX", OrbKey::NUMPADSIX}, {"NUMPADSEVEN", OrbKey::NUMPADSEVEN},
        {"NUMPADEIGHT", OrbKey::NUMPADEIGHT}, {"NUMPADNINE", OrbKey::NUMPADNINE},
        {"NUMPADZERO", OrbKey::NUMPADZERO}, {"NUMPADMINUS", OrbKey::NUMPADMINUS},
        {"NUMPADPLUS", OrbKey::NUMPADPLUS}, {"NUMPADPERIOD", OrbKey::NUMPADPERIOD},
        {"NUMPADMULTIPLY", OrbKey::NUMPADMULTIPLY}, {"NUMPADSLASH", OrbKey::NUMPADSLASH},
    };

    // The getter of the key property of `code`.
    template <int32_t code>
    bool getKey() const {
        // The code is a template parameter, so the getter takes no arguments and can be registered
        // as a property. For SPACE the getter is getKey<32>, which returns check(32). ANY and NONE
        // have no row in PROPERTIES, so C++ code that wants to ask about ANY calls check directly.
        return check(code);
    }
};
