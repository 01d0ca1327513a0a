/*
 * Lays a string out as rows of letter sprites and keeps them in step with the text's scale,
 * alignment and menu position. Setting the text discards the old letters, creates new ones from
 * left to right, and then aligns them, which needs the row widths measured during creation. A
 * scale change keeps the letters and stretches their distances from the text's origin. The shared
 * letter table must be filled beforehand, because characters missing from it are left out.
 */
#include "objects/Alphabet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "backend/TextUtil.h"
#include "objects/AlphaCharacter.h"
#include "orb/OrbG.h"

RT_ENUM(Alignment, "objects.Alignment", "LEFT", "CENTERED", "RIGHT");

// Unscaled distance between rows: at a vertical scale of 0.5, row 2 starts 2 · 85 · 0.5 = 85
// pixels down. A new value applies to letters created afterwards.
double Alphabet::Y_PER_ROW = 85;

namespace {

constexpr double kSpaceWidth = 28;
constexpr double kPlainSpacing = 2;
constexpr double kRowBreakShare = 0.65;
constexpr double kMenuLerpRate = 9.6;
constexpr double kMenuYFactor = 1.3;

// Data files write line breaks as a backslash and "n".
std::string withLineFeeds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash before any other character, or at the very end, is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

// The other constructor runs first because createLetters reads `bold`.
Alphabet::Alphabet(double x, double y, const std::string& text, bool bold) : Alphabet(NoText{}, x, y, bold) {
    set_text(text);
}

Alphabet::Alphabet(NoText, double x, double y, bool bold) : OrbTypedSpriteGroup(x, y) {
    startPosition->set(x, y);
    this->bold = bold;
}

AlphaCharacter* Alphabet::letterAt(int32_t index) const {
    return letters ? letters->get(index).as<AlphaCharacter>() : nullptr;
}

std::string Alphabet::set_text(const std::string& newText) {
    const std::string replaced = withLineFeeds(newText);
    clearLetters();
    createLetters(replaced);
    updateAlignment();
    // The converted form is stored, so reading `text` gives real line feeds.
    text = replaced;
    return replaced;
}

void Alphabet::setAlignmentFromString(const std::string& name) {
    const std::string word = TextUtil::trim(TextUtil::toLower(name));
    // Case and outer blanks do not matter; unknown words mean left.
    if (word == "center" || word == "centered") set_alignment(Alignment::CENTERED);
    else if (word == "right") set_alignment(Alignment::RIGHT);
    else set_alignment(Alignment::LEFT);
}

Alignment Alphabet::set_alignment(Alignment value) {
    alignment = value;
    updateAlignment();
    return value;
}

// Alignment moves the drawing offset and not the letter's position, so softReloadLetters can go on
// scaling plain distances. The text's x becomes the left edge, middle or right edge of every row.
void Alphabet::updateAlignment() {
    if (!letters) return;
    for (const rt::Value& value : std::vector<rt::Value>(letters->items)) {
        auto* letter = value.as<AlphaCharacter>();
        if (!letter || !letter->offset) continue;
        double shift = 0;
        if (alignment == Alignment::CENTERED) shift = letter->rowWidth / 2;
        else if (alignment == Alignment::RIGHT) shift = letter->rowWidth;
        // The former shift is taken out first, so repeated calls do not add up. Centred, a row 300
        // wide unscaled at scale 0.5 gets 300 / 2 · 0.5 = 75.
        letter->offset->set_x(letter->offset->x - letter->alignOffset);
        letter->alignOffset = shift * scale->x;
        letter->offset->set_x(letter->offset->x + letter->alignOffset);
    }
}

void Alphabet::clearLetters() {
    if (letters) {
        // Runs backwards because entries are erased on the way.
        for (int32_t i = letters->length() - 1; i >= 0; --i) {
            // This reference keeps the letter alive until destroy, after the list and the group
            // have let go of it.
            const rt::Ref<AlphaCharacter> letter(letterAt(i));
            if (!letter) continue;
            letter->kill();
            auto& items = letters->items;
            if (auto found = std::find(items.begin(), items.end(), rt::Value(letter)); found != items.end())
                items.erase(found);
            if (group) remove(letter.get());
            // Discarded: its use of the letter sheet ends here.
            letter->destroy();
        }
    }
    letters = rt::make<rt::Array>();
    rows = 0;
}

// Starts at the first row and does not remove existing letters, which is why set_text calls
// clearLetters first.
void Alphabet::createLetters(const std::string& newText) {
    if (!letters) letters = rt::make<rt::Array>();
    const rt::StringMap& table = rt::deref(AlphaCharacter::allLetters);
    double xPos = 0;
    std::map<int32_t, double> rowData;
    rows = 0;
    int32_t consecutiveSpaces = 0;

    for (const std::string& character : AlphaCharacter::characters(newText)) {
        if (character == "\n") {
            xPos = 0;
            ++rows;
            continue;
        }
        // In bold an underscore stands for a space; in plain text it is an ordinary character.
        const bool spaceChar = character == " " || (bold && character == "_");
        if (spaceChar) ++consecutiveSpaces;
        if (!table.exists(AlphaCharacter::lowerCase(character)) || (bold && spaceChar)) continue;

        // Spaces take up width once a shown letter follows, so those at the end of the text add
        // nothing. Two spaces at scale 0.5 give 28 · 2 · 0.5 = 28 pixels.
        if (consecutiveSpaces > 0) {
            xPos += kSpaceWidth * consecutiveSpaces * scaleX;
            rowData[rows] = xPos;
            // Plain text breaks here, at a gap between words and not inside one. With a window
            // 1280 wide the limit is 832 pixels; a word begun before it may run past it.
            if (!bold && xPos >= OrbG::width * kRowBreakShare) {
                xPos = 0;
                ++rows;
            }
        }
        consecutiveSpaces = 0;

        const rt::Value made = recycle(AlphaCharacter::staticClass(), rt::Value(), true, true);
        const rt::Ref<AlphaCharacter> letter(made.as<AlphaCharacter>());
        if (!letter) continue;
        // The parent is set after setup, so a new letter needs its scale and weight handed over
        // here for its width to be right.
        letter->scale->set(scaleX, scaleY);
        letter->rowWidth = 0;
        letter->setupAlphaCharacter(xPos, rows * Y_PER_ROW * scale->y, character, bold);
        letter->parent = this;
        letter->row = rows;

        const double letterShift = letter->letterOffset ? letter->letterOffset->get(0).toFloat() : 0;
        // The width is already scaled; the shift and spacing are not. A plain letter 40 wide with
        // no shift advances 42 pixels at scale 1, a bold one 40.
        xPos += letter->get_width() + (letterShift + (bold ? 0 : kPlainSpacing)) * scale->x;
        rowData[rows] = xPos;

        add(letter.get());
        letters->push(rt::Value(letter));
    }

    // A row's width is known after its last letter, hence the second pass. It is stored unscaled,
    // so it stays valid when the scale changes.
    for (const rt::Value& value : letters->items) {
        auto* letter = value.as<AlphaCharacter>();
        if (!letter) continue;
        const auto width = rowData.find(letter->row);
        letter->rowWidth = width == rowData.end() ? 0 : width->second / scale->x;
    }
    // Up to here `rows` was the index of the last row; now it is the count: "ab\ncd" goes from 1
    // to 2.
    if (letters->length() > 0) ++rows;
}

// Sets both axes with a single pass over the letters. The former scale must not be zero, since
// distances are multiplied by new / old.
void Alphabet::setScale(double newX, std::optional<double> newY) {
    const double lastX = scale->x;
    const double lastY = scale->y;
    const double y = newY.value_or(newX);
    scaleX = newX;
    scaleY = y;
    scale->set_x(newX);
    scale->set_y(y);
    softReloadLetters(newX / lastX, y / lastY);
}

double Alphabet::set_scaleX(double value) {
    if (value == scaleX) return value;
    const double lastX = scale->x;
    scale->set_x(value);
    // Must precede softReloadLetters, as the letters read their scale from this field.
    scaleX = value;
    softReloadLetters(value / lastX, 1);
    return value;
}

double Alphabet::set_scaleY(double value) {
    if (value == scaleY) return value;
    const double lastY = scale->y;
    scale->set_y(value);
    scaleY = value;
    softReloadLetters(1, value / lastY);
    return value;
}

void Alphabet::softReloadLetters(double ratioX, std::optional<double> ratioY) {
    const double yRatio = ratioY.value_or(ratioX);
    if (!letters) return;
    for (const rt::Value& value : std::vector<rt::Value>(letters->items)) {
        auto* letter = value.as<AlphaCharacter>();
        if (!letter) continue;
        // The distance from the text's origin is scaled, not the position itself: with the text at
        // 100, a letter at 180 and ratio 0.5, the letter moves to 140. Row breaks stay where they
        // were.
        letter->setupAlphaCharacter((letter->x - x) * ratioX + x, (letter->y - y) * yRatio + y);
    }
}

void Alphabet::update(double elapsed) {
    if (isMenuItem) {
        // The share of the remaining distance that is kept: about 0.85 for a frame of 1/60 s.
        // Exponentials multiply, so the speed does not depend on the frame rate.
        const double lerpVal = std::exp(-kMenuLerpRate * elapsed);
        if (changeX) {
            const double target = targetY * distancePerItem->x + startPosition->x;
            set_x(target + (x - target) * lerpVal);
        }
        if (changeY) {
            // With targetY 2, a distance of 100 and a start of 50, the text heads for 2 · 1.3 ·
            // 100 + 50 = 310.
            const double target = targetY * kMenuYFactor * distancePerItem->y + startPosition->y;
            set_y(target + (y - target) * lerpVal);
        }
    }
    OrbTypedSpriteGroup::update(elapsed);
}

// Uses the same targets as update; otherwise the text would drift away after the jump.
void Alphabet::snapToPosition() {
    if (!isMenuItem) return;
    if (changeX) set_x(targetY * distancePerItem->x + startPosition->x);
    if (changeY) set_y(targetY * kMenuYFactor * distancePerItem->y + startPosition->y);
}

RT_REFLECT(Alphabet, "objects.Alphabet", OrbTypedSpriteGroup) {
    r.construct([](rt::Args a) { return rt::make<Alphabet>(a.num(0), a.num(1), a.str(2), a.flag(3, true)); });
    r.property("text", &Alphabet::text, nullptr, &Alphabet::set_text);
    // A plain field: a new value shows once the text is set again.
    r.field("bold", &Alphabet::bold);
    r.field("letters", &Alphabet::letters);
    r.field("isMenuItem", &Alphabet::isMenuItem);
    r.field("targetY", &Alphabet::targetY);
    r.field("changeX", &Alphabet::changeX);
    r.field("changeY", &Alphabet::changeY);
    r.property("alignment", &Alphabet::alignment, nullptr, &Alphabet::set_alignment);
    r.property("scaleX", &Alphabet::scaleX, nullptr, &Alphabet::set_scaleX);
    r.property("scaleY", &Alphabet::scaleY, nullptr, &Alphabet::set_scaleY);
    r.field("rows", &Alphabet::rows);
    r.field("distancePerItem", &Alphabet::distancePerItem);
    r.field("startPosition", &Alphabet::startPosition);
    r.staticField("Y_PER_ROW", &Alphabet::Y_PER_ROW);
    r.method("setScale", &Alphabet::setScale, {rt::Value()});
    r.method("clearLetters", &Alphabet::clearLetters);
    r.method("createLetters", &Alphabet::createLetters);
    r.method("updateAlignment", &Alphabet::updateAlignment);
    r.method("softReloadLetters", &Alphabet::softReloadLetters, {1.0, rt::Value()});
    r.method("snapToPosition", &Alphabet::snapToPosition);
    r.method("setAlignmentFromString", &Alphabet::setAlignmentFromString);
    r.method("update", &Alphabet::update);
}
