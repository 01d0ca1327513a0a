/*
 * Creates the keyboard's inputs, corrects the key codes of incoming events, and saves and restores
 * key states for replays. The constructor fills the inputs and the correction map; resolveKeyCode
 * then reads that map for each event it is given. record and playback bypass events and work on
 * the inputs' `current` state.
 */
#include "orb/input/keyboard/OrbKeyboard.h"

#include <string>

#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyList.h"
#include "orb/system/replay/CodeValuePair.h"
#include "runtime/Error.h"

namespace {
// Character code, key code and the code such an event counts as.
struct Correction {
    // The first two values together form the lookup key. One key code can occur with several
    // characters: 222 counts as LBRACKET with character 123, but as FOUR with character 52.
    int32_t charCode, keyCode, code;
};
// Key code 65 is END with character 0 and NUMPADONE with character 49. With character 97 it
// matches no row and stays 65, the letter A.
constexpr Correction kCorrections[] = {
    {0, 64, OrbKey::INSERT},      {0, 65, OrbKey::END},          {0, 67, OrbKey::PAGEDOWN},
    {0, 69, OrbKey::NONE},        {0, 73, OrbKey::PAGEUP},       {0, 266, OrbKey::DELETE},
    {123, 222, OrbKey::LBRACKET}, {125, 187, OrbKey::RBRACKET},  {126, 233, OrbKey::GRAVEACCENT},
    {0, 80, OrbKey::F1},          {0, 81, OrbKey::F2},           {0, 82, OrbKey::F3},
    {0, 83, OrbKey::F4},          {0, 84, OrbKey::F5},           {0, 85, OrbKey::F6},
    {0, 86, OrbKey::F7},          {0, 87, OrbKey::F8},           {0, 88, OrbKey::F9},
    {0, 89, OrbKey::F10},         {0, 90, OrbKey::F11},          {48, 224, OrbKey::ZERO},
    {49, 38, OrbKey::ONE},        {50, 233, OrbKey::TWO},        {51, 34, OrbKey::THREE},
    {52, 222, OrbKey::FOUR},      {53, 40, OrbKey::FIVE},        {54, 189, OrbKey::SIX},
    {55, 232, OrbKey::SEVEN},     {56, 95, OrbKey::EIGHT},       {57, 231, OrbKey::NINE},
    {48, 64, OrbKey::NUMPADZERO}, {49, 65, OrbKey::NUMPADONE},   {50, 66, OrbKey::NUMPADTWO},
    {51, 67, OrbKey::NUMPADTHREE}, {52, 68, OrbKey::NUMPADFOUR}, {53, 69, OrbKey::NUMPADFIVE},
    {54, 70, OrbKey::NUMPADSIX},  {55, 71, OrbKey::NUMPADSEVEN}, {56, 72, OrbKey::NUMPADEIGHT},
    {57, 73, OrbKey::NUMPADNINE}, {43, 75, OrbKey::NUMPADPLUS},  {45, 77, OrbKey::NUMPADMINUS},
    {47, 79, OrbKey::SLASH},      {46, 78, OrbKey::NUMPADPERIOD}, {42, 74, OrbKey::NUMPADMULTIPLY},
};

// Short enough to stay in the string's own buffer: no allocation per key event.
std::string correctionKey(int32_t charCode, int32_t keyCode) {
    // The underscore keeps pairs apart: 1 and 23 give "1_23", 12 and 3 give "12_3", where plain
    // joining would give "123" for both.
    return std::to_string(charCode) + "_" + std::to_string(keyCode);
}
}  // namespace

OrbKeyboard::OrbKeyboard()
    : OrbKeyManager([](int32_t status, OrbKeyManager* manager) { return rt::make<OrbKeyList>(status, manager); }) {
    // ANY is in the name map but is a query code, not a key, so it must not get an input.
    for (const auto& [name, code] : OrbKey::fromStringMap().entries())
        if (const int32_t key = code.toInt(); key != OrbKey::ANY && key != OrbKey::NONE) addKey(key);
    for (const Correction& c : kCorrections) _nativeCorrection->set(correctionKey(c.charCode, c.keyCode), rt::Value(c.code));
}

int32_t OrbKeyboard::resolveKeyCode(platform::KeyboardEvent* event) {
    const platform::KeyboardEvent& e = rt::deref(event);
    const rt::Value corrected = _nativeCorrection ? _nativeCorrection->get(correctionKey(e.charCode, e.keyCode)) : rt::Value();
    // A correction to NONE is not null, so it is returned: character 0 with key code 69 gives -1,
    // not 69.
    return corrected.isNull() ? e.keyCode : corrected.toInt();
}

rt::Ref<rt::Array> OrbKeyboard::record() const {
    rt::Ref<rt::Array> records;
    if (!_keyListArray) return records;
    for (const rt::Value& entry : _keyListArray->items) {
        const auto* input = entry.as<OrbInput>();
        // Entries that hold no input are passed over.
        if (!input || !input->get_pressed()) continue;
        // Created at the first pressed key, so a call with no key down allocates nothing.
        if (!records) records = rt::make<rt::Array>();
        records->push(rt::Value(rt::make<CodeValuePair>(input->ID.toInt(), input->current)));
    }
    return records;
}

// Keys without a record keep their state. When a record raises the error, those before it have
// already been applied.
void OrbKeyboard::playback(const rt::Ref<rt::Array>& records) {
    for (const rt::Value& entry : rt::deref(records).items) {
        const CodeValuePair& record = rt::deref(entry.as<CodeValuePair>());
        rt::deref(inputOf(record.code)).current = record.value;
    }
}

RT_REFLECT(OrbKeyboard, "orb.input.keyboard.OrbKeyboard", OrbKeyManager) {
    r.construct([](rt::Args) { return rt::make<OrbKeyboard>(); });
    r.field("_nativeCorrection", &OrbKeyboard::_nativeCorrection);
    r.method("record", &OrbKeyboard::record);
    r.method("playback", &OrbKeyboard::playback);
    r.method("resolveKeyCode", &OrbKeyboard::resolveKeyCode);
}
