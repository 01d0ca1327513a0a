#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Weak.h"

class Alphabet;

// One letter of a bitmap-letter text (Alphabet): a sprite cut from a letter sheet ("images/" +
// `image` with its Sparrow description) playing the looping animation of its character in one
// of four styles (" bold", " lowercase", " uppercase", " normal"), shifted so that the letters
// of a row share a baseline: 110 scaled pixels below the row's top in the plain styles, 70 in
// bold.
//
// The class also owns the letter table `allLetters`: single lower-case characters (UTF-8) that
// may be shown, each with no record (the default look) or a LetterData record, a plain record
// with the fields `anim` (the sheet animation's base name instead of the character), `offsets`
// and `offsetsBold` (the (x, y) shift of the plain and the bold styles), each possibly null.
// `loadAlphabetData` builds it from "images/<name>.json"; the translations service reloads it
// with the phrases.
class AlphaCharacter : public OrbSprite {
    RT_CLASS(AlphaCharacter);

public:
    // A letter at (0, 0) without an animation, cut from the sheet "alphabet".
    AlphaCharacter();
    ~AlphaCharacter() override;

    std::string image;
    // The text the letter belongs to; a back-link, cleared when that text goes.
    rt::Weak<Alphabet> parent;
    // The part of the drawing offset that the text's alignment added.
    double alignOffset = 0;
    // The table's shift of this letter, x then y, unscaled.
    rt::Ref<rt::Array> letterOffset = rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0});
    int32_t row = 0;
    // Unscaled width of the letter's row, written by the text.
    double rowWidth = 0;
    // The character shown, case kept.
    std::string character = "?";
    // The table entry the letter was set up with (a LetterData record), or null.
    rt::Value curLetter;

    // Character (lower case) -> LetterData record or null.
    static rt::Ref<rt::StringMap> allLetters;

    // Rebuilds `allLetters` from "images/" + name + ".json" (through the mod folders), or from
    // "images/alphabet.json" when there is no such file. A file that cannot be read or parsed
    // raises rt::Error for the caller.
    static void loadAlphabetData(const std::optional<std::string>& name = std::nullopt);
    // Whether the first character is a Latin letter of the first 256 code points (65–90,
    // 97–122, 192–214, 216–246, 248–255); false for an empty text.
    static bool isTypeAlphabet(const std::string& text);

    // Loads the sheet; after the first one keeps playing the current animation's name from the
    // new sheet, takes the parent's scale and drops the alignment shift.
    std::string set_image(const std::string& name);
    // Places the letter; with a character, picks its table entry and style and plays its
    // animation (the "question" animation of the same weight when the sheet lacks it). Without
    // `bold` a letter with a parent takes the parent's.
    void setupAlphaCharacter(double x, double y, const std::optional<std::string>& character = std::nullopt,
                             std::optional<bool> bold = std::nullopt);
    void updateHitbox() override;
    // Adds the table's shift for the current style and the baseline depth to the drawing offset.
    void updateLetterOffset();

    // Text helpers shared with the letter text: the UTF-8 characters of a text, and a
    // character lower-cased (ASCII and Latin-1 letters; others as they are).
    static std::vector<std::string> characters(std::string_view text);
    static std::string lowerCase(std::string_view text);
};
