#include "backend/InputFormatter.h"

#include <algorithm>

#include "backend/TextUtil.h"
#include "orb/input/keyboard/OrbKey.h"

namespace {

// Keys whose table name would read badly.
const char* fixedKeyText(int32_t key) {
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
    if (key >= OrbKey::ZERO && key <= OrbKey::NINE) return std::to_string(key - OrbKey::ZERO);
    if (key >= OrbKey::NUMPADZERO && key <= OrbKey::NUMPADNINE) return "#" + std::to_string(key - OrbKey::NUMPADZERO);
    const std::optional<std::string> name = OrbKey::toString(key);
    return name ? displayName(*name) : "---";
}

std::string InputFormatter::displayName(const std::string& name) {
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(name.find('_', start), name.size());
        const std::string piece = TextUtil::toLower(std::string_view(name).substr(start, end - start));
        if (start > 0) out += ' ';
        if (!piece.empty()) out += TextUtil::toUpper(piece.substr(0, 1)) + piece.substr(1);
        if (end == name.size()) return out;
        start = end + 1;
    }
}

RT_REFLECT(InputFormatter, "backend.InputFormatter", rt::Object) {
    r.staticMethod("getKeyName", &InputFormatter::getKeyName);
}
