#pragma once

#include "orbanimate/OrbAnimate.h"

// The game's atlas sprite: loads from files or ready texts (JSON sprite maps or Sparrow XML),
// and draws, pauses, resumes and is destroyed safely while nothing is loaded.
class VorpaOrbAnimate : public OrbAnimate {
    RT_CLASS(VorpaOrbAnimate);

public:
    explicit VorpaOrbAnimate(double x = 0, double y = 0, std::optional<std::string> path = std::nullopt,
                             const rt::Value& settings = rt::Value())
        : OrbAnimate(x, y, std::move(path), settings) {}

    // Loads an atlas: the image of the sheet (graphic, bitmap or asset key), the sprite map (a
    // ".json" or ".xml" file path, or its text) and the animation (a ".json" file path, its text
    // or a parsed record).
    void loadAtlasEx(const rt::Value& image, const std::optional<std::string>& spriteMap, const rt::Value& animation);
    void pauseAnimation();
    void resumeAnimation();
    void draw() override;
    void destroy() override;
    // The text without a leading byte-order mark.
    static std::string _removeBOM(const std::string& text);

private:
    bool hasSymbol() const { return anim && anim->curInstance && anim->get_curSymbol(); }
};
