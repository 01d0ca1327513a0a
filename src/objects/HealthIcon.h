#pragma once

#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"

// A character's head beside the health bar (and in prompts and editors): the square frames of
// "images/icons/<name>.png" side by side, frame 0 the normal face and frame 1 the losing one.
// It mirrors itself for the player's side, stays fixed on screen, and can stand beside a
// tracked sprite. Its owner picks the frame.
class HealthIcon : public OrbSprite {
    RT_CLASS(HealthIcon);

public:
    // A null name counts as "face".
    explicit HealthIcon(const std::optional<std::string>& character = "face", bool isPlayer = false,
                        bool allowGPU = true);

    // When set, the icon stands beside this sprite every frame.
    rt::Ref<OrbSprite> sprTracker;
    bool isPlayer = false;
    // The name last loaded ("char" by name).
    std::string character;
    // Offset used by `updateHitbox` for frames that are not 150 pixels square.
    rt::Ref<rt::Array> iconOffsets = rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0});
    bool autoAdjustOffset = true;

    // Loads the icon of another name: "icons/<name>", else "icons/icon-<name>", else
    // "icons/icon-face". The current name changes nothing.
    void changeIcon(const std::string& name, bool allowGPU = true);
    const std::string& getCharacter() const { return character; }

    void update(double elapsed) override;
    void updateHitbox() override;
};
