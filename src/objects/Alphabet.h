#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Array.h"
#include "runtime/Enum.h"

class AlphaCharacter;

// How each row of a letter text stands on the text's x position.
enum class Alignment : uint8_t { LEFT, CENTERED, RIGHT };
RT_DECLARE_ENUM(Alignment);

// Text made of letter sprites (AlphaCharacter), laid out in rows of `Y_PER_ROW` × scale pixels:
// line feeds (or a backslash and "n") break rows, plain text also breaks at a run of spaces
// past 65 % of the game's width; each row is aligned on its own; scaling re-places the letters
// instead of rebuilding them. As a menu item the text glides every frame toward the slot of its
// `targetY` (0 = the selected item) from `startPosition`, `distancePerItem` apart.
//
// The letters are members of the sprite group, so its position, alpha, visibility, cameras and
// scale reach them. Letters are made only for characters of the letter table
// (AlphaCharacter::allLetters); spaces take 28 × `scaleX` pixels each before the next letter.
class Alphabet : public OrbTypedSpriteGroup {
    RT_CLASS(Alphabet);

public:
    // Height of one row in unscaled pixels; applies to texts laid out afterwards.
    static double Y_PER_ROW;

    // Builds the letters of the text at once (through the virtual `set_text`).
    explicit Alphabet(double x = 0, double y = 0, const std::string& text = "", bool bold = true);

    std::string text;
    bool bold = false;
    // The letter sprites of the current text in text order (AlphaCharacter values).
    rt::Ref<rt::Array> letters = rt::make<rt::Array>();
    bool isMenuItem = false;
    int32_t targetY = 0;
    bool changeX = true;
    bool changeY = true;
    Alignment alignment = Alignment::LEFT;
    double scaleX = 1;
    double scaleY = 1;
    int32_t rows = 0;
    rt::Ref<OrbBasePoint> distancePerItem = rt::make<OrbBasePoint>(20, 120);
    rt::Ref<OrbBasePoint> startPosition = rt::make<OrbBasePoint>(0, 0);

    // Rebuilds every letter ("\n" as two characters becomes a line feed); returns the text kept.
    virtual std::string set_text(const std::string& newText);
    // "center"/"centered" → CENTERED, "right" → RIGHT, anything else LEFT (lower-cased, trimmed).
    void setAlignmentFromString(const std::string& name);
    Alignment set_alignment(Alignment value);
    void updateAlignment();
    void clearLetters();
    // Lays out and adds the letters of a text, without clearing first.
    void createLetters(const std::string& newText);
    void setScale(double newX, std::optional<double> newY = std::nullopt);
    double set_scaleX(double value);
    double set_scaleY(double value);
    // Re-places and re-sizes the letters around the text's position after a scale change.
    void softReloadLetters(double ratioX = 1, std::optional<double> ratioY = std::nullopt);
    void update(double elapsed) override;
    // Puts a menu item at its slot at once.
    void snapToPosition();

    // The letter at the index of `letters`, or null.
    AlphaCharacter* letterAt(int32_t index) const;

protected:
    struct NoText {};
    // The construction without the text, for subclasses whose own `set_text` must build it:
    // they call set_text at the end of their constructor.
    Alphabet(NoText, double x, double y, bool bold);
};
