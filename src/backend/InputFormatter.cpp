/*
 * Turns key and gamepad codes into short labels. Each lookup goes from the special to the general:
 * a hand-written text first, then the engine table's own name passed through displayName, and
 * "---" when the table has none. Gamepad labels also depend on which pad is active at the moment
 * of the call, so they can change when another pad takes over.
 */
#include "backend/InputFormatter.h"

#include <algorithm>

#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"

namespace {

// Keys whose table name would read badly.
const char* fixedKeyText(int32_t key) {
    // Null means that there is no special text and tells getKeyName to try its other rules.
    switch (key) {
        case OrbKey::NONE: return "---";
        case OrbKey::BACKSPACE: return "BckSpc";
        case OrbKey::CONTROL: return "Ctrl";
        case OrbKey::ALT: return "Alt";
        case OrbKey::CAPSLOCK: return "Caps";
        case OrbKey::PAGEUP: return "PgUp";
        case OrbKey::PAGEDOWN: return "PgDown";
        case OrbKey::NUMPADMULTIPLY: return "#*";
        case OrbKey::NUMPADPLUS: return "#+";
        case OrbKey::NUMPADMINUS: return "#-";
        case OrbKey::NUMPADPERIOD: return "#.";
        case OrbKey::SEMICOLON: return ";";
        case OrbKey::COMMA: return ",";
        case OrbKey::PERIOD: return ".";
        case OrbKey::GRAVEACCENT: return "`";
        case OrbKey::LBRACKET: return "[";
        case OrbKey::RBRACKET: return "]";
        case OrbKey::QUOTE: return "'";
        case OrbKey::PRINTSCREEN: return "PrtScrn";
        default: return nullptr;
    }
}

}  // namespace

std::string InputFormatter::getKeyName(int32_t key) {
    if (const char* text = fixedKeyText(key)) return text;
    // Relies on the ten digit codes being consecutive: the code seven above ZERO gives "7".
    if (key >= OrbKey::ZERO && key <= OrbKey::NINE) return std::to_string(key - OrbKey::ZERO);
    // The "#" keeps the number pad apart from the digit row: NUMPADZERO + 3 gives "#3", not "3".
    // The operator keys in fixedKeyText follow the same pattern.
    if (key >= OrbKey::NUMPADZERO && key <= OrbKey::NUMPADNINE) return "#" + std::to_string(key - OrbKey::NUMPADZERO);
    const std::optional<std::string> name = OrbKey::toString(key);
    // A code unknown to the table looks the same as an unbound key.
    return name ? displayName(*name) : "---";
}

std::string InputFormatter::getGamepadName(int32_t id) {
    using Pad = OrbGamepadInputID;
    // One row serves up to two ids, since each trigger has a button id and a second trigger id.
    // Rows for a single input repeat their id: a slot left out would be filled with 0 and match
    // that id.
    struct Texts {
        int32_t ids[2];
        const char *ps4, *xinput, *other;
    };
    // Searched from the top, so the first row that holds the id wins. The columns follow the order
    // of the text members in Texts.
    static const Texts texts[] = {
        {{Pad::NONE, Pad::NONE}, "---", "---", "---"},
        {{Pad::A, Pad::A}, "X", "A", "Action Down"},
        {{Pad::B, Pad::B}, "O", "B", "Action Right"},
        {{Pad::X, Pad::X}, "[", "X", "Action Left"},
        {{Pad::Y, Pad::Y}, "]", "Y", "Action Up"},
        {{Pad::LEFT_SHOULDER, Pad::LEFT_SHOULDER}, "L1", "LB", "L. Bumper"},
        {{Pad::RIGHT_SHOULDER, Pad::RIGHT_SHOULDER}, "R1", "RB", "R. Bumper"},
        {{Pad::BACK, Pad::BACK}, "Share", "Back", "Select"},
        {{Pad::START, Pad::START}, "Options", "Start", "Start"},
        {{Pad::LEFT_STICK_CLICK, Pad::LEFT_STICK_CLICK}, "L3", "LS", "Analog Click"},
        {{Pad::RIGHT_STICK_CLICK, Pad::RIGHT_STICK_CLICK}, "R3", "RS", "C. Click"},
        {{Pad::DPAD_UP, Pad::DPAD_UP}, "D. Up", "D. Up", "D. Up"},
        {{Pad::DPAD_DOWN, Pad::DPAD_DOWN}, "D. Down", "D. Down", "D. Down"},
        {{Pad::DPAD_LEFT, Pad::DPAD_LEFT}, "D. Left", "D. Left", "D. Left"},
        {{Pad::DPAD_RIGHT, Pad::DPAD_RIGHT}, "D. Right", "D. Right", "D. Right"},
        {{Pad::LEFT_TRIGGER_BUTTON, Pad::LEFT_TRIGGER}, "L2", "LT", "L. Trigger"},
        {{Pad::RIGHT_TRIGGER_BUTTON, Pad::RIGHT_TRIGGER}, "R2", "RT", "R. Trigger"},
        {{Pad::LEFT_STICK_DIGITAL_UP, Pad::LEFT_STICK_DIGITAL_UP}, "Up", "Up", "Up"},
        {{Pad::LEFT_STICK_DIGITAL_RIGHT, Pad::LEFT_STICK_DIGITAL_RIGHT}, "Right", "Right", "Right"},
        {{Pad::LEFT_STICK_DIGITAL_DOWN, Pad::LEFT_STICK_DIGITAL_DOWN}, "Down", "Down", "Down"},
        {{Pad::LEFT_STICK_DIGITAL_LEFT, Pad::LEFT_STICK_DIGITAL_LEFT}, "Left", "Left", "Left"},
        {{Pad::RIGHT_STICK_DIGITAL_UP, Pad::RIGHT_STICK_DIGITAL_UP}, "C. Up", "C. Up", "C. Up"},
        {{Pad::RIGHT_STICK_DIGITAL_RIGHT, Pad::RIGHT_STICK_DIGITAL_RIGHT}, "C. Right", "C. Right", "C. Right"},
        {{Pad::RIGHT_STICK_DIGITAL_DOWN, Pad::RIGHT_STICK_DIGITAL_DOWN}, "C. Down", "C. Down", "C. Down"},
        {{Pad::RIGHT_STICK_DIGITAL_LEFT, Pad::RIGHT_STICK_DIGITAL_LEFT}, "C. Left", "C. Left", "C. Left"},
    };
    // Without a gamepad manager or an active pad the model is UNKNOWN, which selects the last
    // column.
    const OrbGamepad* active = OrbG::gamepads ? OrbG::gamepads->firstActive.get() : nullptr;
    const OrbGamepadModel model = active ? active->detectedModel : OrbGamepadModel::UNKNOWN;
    for (const Texts& t : texts)
        if (t.ids[0] == id || t.ids[1] == id)
            return model == OrbGamepadModel::PS4 ? t.ps4 : model == OrbGamepadModel::XINPUT ? t.xinput : t.other;
    // Inputs without a row fall back to the engine's name for them, the same for all models.
    const std::optional<std::string> name = Pad::toString(id);
    return name ? displayName(*name) : "---";
}

std::string InputFormatter::displayName(const std::string& name) {
    std::string out;
    size_t start = 0;
    for (;;) {
        // When no underscore is left, the end of the name closes the last piece. For "SCROLL_LOCK"
        // the pieces are 0 to 6 and 7 to 11.
        const size_t end = std::min(name.find('_', start), name.size());
        const std::string piece = TextUtil::toLower(std::string_view(name).substr(start, end - start));
        // The space depends on the position, not on what was written so far, so empty pieces keep
        // theirs: "A__B" gives two spaces between the letters.
        if (start > 0) out += ' ';
        // An empty piece must be skipped, because substr(1) on an empty string throws.
        if (!piece.empty()) out += TextUtil::toUpper(piece.substr(0, 1)) + piece.substr(1);
        // Tested after the piece is added, so the last one is included and an empty name returns
        // "" in the first pass.
        if (end == name.size()) return out;
        start = end + 1;
    }
}

RT_REFLECT(InputFormatter, "backend.InputFormatter", rt::Object) {
    r.staticMethod("getKeyName", &InputFormatter::getKeyName);
    r.staticMethod("getGamepadName", &InputFormatter::getGamepadName);
}
