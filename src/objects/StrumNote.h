#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "runtime/Reflect.h"
#include "shaders/RGBShaderReference.h"

// The receptor of one lane: the fixed arrow at which that lane's notes arrive. It shows "static"
// (idle), "pressed" (key down without a hit) or "confirm" (a note hit), and draws through the
// lane's colour palette except while "static" plays. A positive `resetAnim` counts down and brings
// it back to "static" by itself. Notes read its position, angle, alpha, `direction` and
// `downScroll`; the play state clips sustains at it while `sustainReduce` is set.
class StrumNote : public OrbSprite {
    RT_CLASS(StrumNote);

public:
    // `player` is 0 for the opponent's row and 1 for the player's.
    StrumNote(double x, double y, int32_t leData, int32_t player);

    rt::Ref<RGBShaderReference> rgbShader;
    // Seconds left before "static" plays again; 0 or less for none.
    double resetAnim = 0;
    int32_t noteData = 0;
    // Degrees in which the lane's notes travel.
    double direction = 90;
    bool downScroll = false;
    bool sustainReduce = true;
    int32_t player = 0;
    // Image key of the receptor's sheet; `set_texture` reloads it.
    std::optional<std::string> texture;
    // Whether playing an animation switches the palette on and off.
    bool useRGBShader = true;

    std::optional<std::string> set_texture(const std::optional<std::string>& value);
    // Rebuilds graphic, size and animations from `texture` and the stage style, restarting the
    // animation that was playing.
    void reloadNote();
    // Plays the animation centred on the hitbox, with the palette on unless it is "static".
    void playAnim(const std::optional<std::string>& anim, bool force = false);
    // Moves the receptor right to its place in its row.
    void playerPosition();
    void update(double elapsed) override;

private:
    // The chart's note skin (or the default), with the note-skin suffix when that image exists.
    static std::string chosenSkin();
    void loadPixelSheet();
    void loadAtlasSheet();
};
