#pragma once

#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "runtime/Maps.h"

// One speaker of the JSON dialogue box: a portrait file ("images/dialogue/<name>.json") names
// its sheet, side, size, position and expressions; each expression E becomes a speaking
// animation E and an idle animation E + "-IDLE", each played with its own offsets.
class DialogueCharacter : public OrbSprite {
    RT_CLASS(DialogueCharacter);

public:
    static std::string IDLE_POSTFIX;
    static std::string DEFAULT_CHARACTER;
    static double DEFAULT_SCALE;

    explicit DialogueCharacter(double x = 0, double y = 0, const std::optional<std::string>& character = std::nullopt);

    // The parsed portrait file (a record).
    rt::Value jsonFile;
    // The file's expressions by their "anim" name.
    rt::Ref<rt::StringMap> dialogueAnimations = rt::make<rt::StringMap>();
    // Resting x of a side portrait, resting y of a centre one; set by the dialogue box.
    double startingPos = 0;
    // The editors' ghost copies loop their speaking animations.
    bool isGhost = false;
    std::string curCharacter = DEFAULT_CHARACTER;
    int32_t skiptimer = 0;
    int32_t skipping = 0;

    // Reads the portrait file of that name: the mod folders, then the shared assets, then the
    // built-in default. A name that would leave the content folders reads as missing.
    void reloadCharacterJson(const std::string& character);
    void reloadAnimations();
    // An unknown or missing expression plays one of the portrait's expressions at random.
    void playAnim(const std::optional<std::string>& animName = std::nullopt, bool playIdle = false);
    // True while a speaking (not idle) animation is current.
    bool animationIsLoop() const;

    // The file's "dialogue_pos" as read by the last `reloadCharacterJson`, "" when it has none.
    const std::string& side() const { return side_; }
    // The file's "position" as (x, y); (0, 0) where it is missing.
    double positionX() const;
    double positionY() const;
    double fileScale() const;

private:
    std::string side_;
    // The file `jsonFile` was read from, named in reports of its values.
    std::string path_;
};
