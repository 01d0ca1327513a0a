/*
 * Turns one character into an animated sprite: it looks the character up in a shared table, picks
 * the animation for its case and weight, and shifts the drawing so that letters of different
 * heights stand on one line. The table has to be loaded before letters are set up, since the entry
 * found there gives both the animation's base name and the shift. Position and scale come first,
 * then the animation, then the hitbox, because the shift depends on the playing animation and on
 * the height the hitbox step leaves.
 */
#include "objects/AlphaCharacter.h"

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/GameLog.h"
#include "backend/Paths.h"
#include "objects/Alphabet.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Error.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "runtime/String.h"

rt::Ref<rt::StringMap> AlphaCharacter::allLetters = rt::make<rt::StringMap>();

namespace {

constexpr double kFrameRate = 24;
constexpr double kPlainDepth = 110;
constexpr double kBoldDepth = 70;

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
    // Bytes that cannot start a sequence count as single characters: 0x80–0xC1 and 0xF5 upward.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

// The code point of the first character, or -1 for an empty text.
int32_t firstCodePoint(std::string_view text) {
    if (text.empty()) return -1;
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = sequenceLength(lead);
    // A sequence cut short gives its lead byte as the code, so a lone 0xC3 yields 195. lowerCase
    // therefore checks the length as well.
    if (length == 1 || text.size() < length) return lead;
    // The mask drops the length bits of the lead byte; each following byte adds six bits. For É
    // (0xC3 0x89): 0xC3 & 0x1F = 3, then 3 · 64 + 9 = 201.
    int32_t code = lead & (0xFF >> (length + 1));
    for (size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return code;
}

// A LetterData field that is a list: its first and second numbers (0 when missing).
bool readPair(const rt::Value& letter, const char* field, double& first, double& second) {
    // On false, `first` and `second` stay untouched, so the caller can tell a missing list from a
    // shift of zero.
    if (letter.isNull()) return false;
    const rt::Value list = rt::getField(letter, field);
    const rt::Array* pair = list.asArray();
    if (!pair) return false;
    first = pair->get(0).toFloat();
    second = pair->get(1).toFloat();
    return true;
}

double firstOf(const rt::Array* list) { return list ? list->get(0).toFloat() : 0; }

rt::Value letterData(const rt::Value& anim, const rt::Value& offsets, const rt::Value& offsetsBold) {
    auto record = rt::make<rt::Record>();
    record->set("anim", anim);
    record->set("offsets", offsets);
    record->set("offsetsBold", offsetsBold);
    return rt::Value(record);
}

}  // namespace

std::vector<std::string> AlphaCharacter::characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t at = 0; at < text.size();) {
        size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        // A sequence running past the end is split into single bytes, so joining the parts always
        // gives back the input.
        if (at + length > text.size()) length = 1;
        out.emplace_back(text.substr(at, length));
        at += length;
    }
    return out;
}

std::string AlphaCharacter::lowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const std::string& character : characters(text)) {
        const int32_t code = firstCodePoint(character);
        // Upper and lower case lie 32 apart in both ranges: É (201) becomes é (233). 215 is the ×
        // sign, which has no lower case. The size check keeps a stray byte, whose code may fall in
        // the range, as it is.
        if (code >= 'A' && code <= 'Z') out += static_cast<char>(code + 32);
        else if (code >= 192 && code <= 222 && code != 215 && character.size() == 2)
            rt::appendUtf8(out, uint32_t(code + 32));
        else out += character;
    }
    return out;
}

AlphaCharacter::AlphaCharacter() : OrbSprite(0, 0) {
    // No frames exist yet, so set_image takes its short path and needs neither parent nor
    // animation.
    set_image("alphabet");
    set_antialiasing(rt::deref(ClientPrefs::data).antialiasing);
}

AlphaCharacter::~AlphaCharacter() = default;

void AlphaCharacter::loadAlphabetData(const std::optional<std::string>& name) {
    std::string path = Paths::getPath("images/" + name.value_or("alphabet") + ".json", "TEXT");
    if (!GameFiles::exists(path)) path = Paths::getPath("images/alphabet.json", "TEXT");

    // Replaced before the file is read, so after an error the table is empty and does not hold the
    // former letters.
    allLetters = rt::make<rt::StringMap>();
    const std::optional<std::string> text = GameFiles::readText(path);
    if (!text) throw rt::Error(rt::Value("Could not read " + path));
    const rt::Value data = rt::Json::parse(*text);

    rt::StringMap& letters = *allLetters;
    const rt::Value allowed = rt::getField(data, "allowed");
    // The space gets no entry, which makes Alphabet::createLetters count it as a gap and create no
    // sprite for it.
    if (!allowed.isNull())
        for (const std::string& character : characters(allowed.toString()))
            if (character != " ") letters.set(lowerCase(character), rt::Value());

    if (const rt::Record* table = rt::getField(data, "characters").asRecord()) {
        for (const auto& [key, entry] : table->fields()) {
            // Keys count by their first character, lower-cased. "A" and "a" thus reach the same
            // entry, and the later one with data replaces the earlier.
            const std::vector<std::string> parts = characters(lowerCase(key.str()));
            if (parts.empty()) continue;
            const std::string& letter = parts.front();
            const rt::Value anim = rt::getField(entry, "animation");
            const rt::Value normal = rt::getField(entry, "normal");
            const rt::Value bold = rt::getField(entry, "bold");
            // A record can refine a character listed in `allowed`, but cannot add one.
            if ((!anim.isNull() || !normal.isNull() || !bold.isNull()) && letters.exists(letter))
                letters.set(letter, letterData(anim, normal, bold));
        }
    }
    GameLog::trace("Reloaded letters successfully (" + path + ")!");

    // setupAlphaCharacter falls back to this entry for characters outside the table. If the file
    // already lists "?", its entry stays.
    if (!letters.exists("?")) letters.set("?", letterData(rt::Value("question"), rt::Value(), rt::Value()));
}

bool AlphaCharacter::isTypeAlphabet(const std::string& text) {
    const int32_t code = firstCodePoint(text);
    return (code >= 65 && code <= 90) || (code >= 97 && code <= 122) || (code >= 192 && code <= 214) ||
           (code >= 216 && code <= 246) || (code >= 248 && code <= 255);
}

std::string AlphaCharacter::set_image(const std::string& name) {
    if (!frames) {
        image = name;
        set_frames(Paths::getSparrowAtlas(name));
        return name;
    }
    // Taken before the new frames go in. The name can serve as the prefix below because
    // setupAlphaCharacter registers its animations with name and prefix alike.
    const std::optional<std::string> lastAnim = animation ? animation->get_name() : std::nullopt;
    image = name;
    set_frames(Paths::getSparrowAtlas(name));
    // Without a parent the letter keeps its own scale.
    if (parent) scale->set(parent->scaleX, parent->scaleY);
    // updateAlignment subtracts this value before adding a new shift, so it must be zero once the
    // offset no longer contains one.
    alignOffset = 0;
    if (lastAnim && animation) {
        animation->addByPrefix(*lastAnim, *lastAnim, kFrameRate, true);
        animation->play(*lastAnim, true);
        updateHitbox();
    }
    return name;
}

void AlphaCharacter::setupAlphaCharacter(double x, double y, const std::optional<std::string>& character,
                                         std::optional<bool> bold) {
    set_x(x);
    set_y(y);
    if (parent) {
        if (!bold) bold = parent->bold;
        scale->set(parent->scaleX, parent->scaleY);
    }

    // Without a character the letter is just moved, rescaled and measured again.
    // Alphabet::softReloadLetters relies on this to rescale a text without restarting its
    // animations.
    if (character && animation) {
        this->character = *character;
        curLetter = rt::Value();
        const std::string lower = lowerCase(*character);
        const rt::StringMap& letters = rt::deref(allLetters);
        curLetter = letters.exists(lower) ? letters.get(lower) : letters.get("?");

        std::string suffix;
        // Bold comes first, as it has one form for both cases. Otherwise "A" becomes "a
        // uppercase", "a" becomes "a lowercase" and "1" becomes "1 normal", unless the entry's
        // `anim` replaces the base name.
        if (bold.value_or(false)) suffix = " bold";
        else if (isTypeAlphabet(lower)) suffix = lower != *character ? " uppercase" : " lowercase";
        else suffix = " normal";

        const rt::Value anim = curLetter.isNull() ? rt::Value() : rt::getField(curLetter, "anim");
        const std::string name = (anim.isNull() ? lower : anim.toString()) + suffix;
        animation->addByPrefix(name, name, kFrameRate, true);
        animation->play(name, true);
        // The question mark has no case: an é outside the table that tried "question lowercase" in
        // vain ends on "question normal".
        if (!animation->get_curAnim()) {
            if (suffix != " bold") suffix = " normal";
            const std::string question = "question" + suffix;
            animation->addByPrefix(question, question, kFrameRate, true);
            animation->play(question, true);
        }
    }
    updateHitbox();
}

void AlphaCharacter::updateHitbox() {
    OrbSprite::updateHitbox();
    updateLetterOffset();
}

// Adds to the offset that the base hitbox step has left, so it belongs right after that step; run
// twice in a row, it would add the shift twice.
void AlphaCharacter::updateLetterOffset() {
    const rt::Ref<OrbAnimation> current = animation ? animation->get_curAnim() : nullptr;
    if (!current) {
        GameLog::trace(character);
        return;
    }
    double depth = kPlainDepth;
    double first = 0, second = 0;
    bool found = false;
    // The weight is read from the playing animation, so it also fits the question mark fallback
    // and needs no parent.
    if (current->name.value_or("").ends_with("bold")) {
        found = readPair(curLetter, "offsetsBold", first, second);
        depth = kBoldDepth;
    } else {
        found = readPair(curLetter, "offsets", first, second);
    }
    if (found) {
        if (!letterOffset) letterOffset = rt::make<rt::Array>();
        letterOffset->set(0, first);
        letterOffset->set(1, second);
    }

    const rt::Array* shift = letterOffset.get();
    const double lx = firstOf(shift);
    const double ly = shift ? shift->get(1).toFloat() : 0;
    // Height is already scaled, depth is not. A plain letter 60 high at scale 1 with no table
    // shift gets 0 - (110 - 60) = -50, which draws it 50 pixels lower, with its bottom edge at
    // 110.
    offset->set(offset->x + lx * scale->x, offset->y + ly * scale->y - (depth * scale->y - get_height()));
}

RT_REFLECT(AlphaCharacter, "objects.AlphaCharacter", OrbSprite) {
    r.construct([](rt::Args) { return rt::make<AlphaCharacter>(); });
    r.property("image", &AlphaCharacter::image, nullptr, &AlphaCharacter::set_image);
    r.field("parent", &AlphaCharacter::parent);
    r.field("alignOffset", &AlphaCharacter::alignOffset);
    r.field("letterOffset", &AlphaCharacter::letterOffset);
    r.field("row", &AlphaCharacter::row);
    r.field("rowWidth", &AlphaCharacter::rowWidth);
    r.field("character", &AlphaCharacter::character);
    r.field("curLetter", &AlphaCharacter::curLetter);
    r.staticField("allLetters", &AlphaCharacter::allLetters);
    r.staticMethod("loadAlphabetData", &AlphaCharacter::loadAlphabetData, {rt::Value()});
    r.staticMethod("isTypeAlphabet", &AlphaCharacter::isTypeAlphabet);
    r.method("setupAlphaCharacter", &AlphaCharacter::setupAlphaCharacter, {rt::Value(), rt::Value()});
    r.method("updateHitbox", &AlphaCharacter::updateHitbox);
    r.method("updateLetterOffset", &AlphaCharacter::updateLetterOffset);
}
