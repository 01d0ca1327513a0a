#pragma once

#include <optional>
#include <string>

#include "orb/OrbSprite.h"

// A character of the story-week menu, loaded by name from its menu-character file
// "images/menucharacters/<name>.json": the sheet under "images/menucharacters/", scale, drawing
// offset ("position"), flip, smoothing, and the prefixes of the looping "idle" and the one-shot
// "confirm" animations. A name without a file shows the file of `DEFAULT_CHARACTER` as a black
// silhouette at 0.6 alpha; the empty name hides the sprite.
class MenuCharacter : public OrbSprite {
    RT_CLASS(MenuCharacter);

public:
    // The character whose menu-character file stands in for a missing one.
    static std::string DEFAULT_CHARACTER;

    explicit MenuCharacter(double x = 0, const std::optional<std::string>& character = std::nullopt);

    // The loaded character's name; null before the first load.
    std::optional<std::string> character;
    bool hasConfirmAnimation = false;

    // Loads and shows the character ("bf" for null); the current name changes nothing.
    void changeCharacter(const std::optional<std::string>& character = std::nullopt);

private:
    // Applies a parsed menu-character file.
    void apply(const rt::Value& file);
};
