#pragma once

#include <functional>
#include <string>

#include "objects/BGSprite.h"
#include "objects/Character.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Value.h"

// Small operations the built-in stages share: the host's characters by name, full-view covers,
// callbacks and tweens of one field, and one-shot sounds.
class StageKit {
public:
    // The host state's character of that field name ("boyfriend", "dad", "gf"); null when the host
    // has none or holds something else there.
    static rt::Ref<Character> hostCharacter(const char* field);
    // A function value without arguments that runs `action`.
    static rt::Value callback(const char* name, std::function<void()> action);
    // A still sprite of `image` resized to its width times `factor`, truncated (aspect kept).
    static rt::Ref<BGSprite> scaledStill(const std::string& image, double x, double y, double scroll, double factor);
    // A still sprite of twice the game's size filled with `color`, fixed to the view at (x, y).
    static rt::Ref<BGSprite> cover(double x, double y, uint32_t color);
    // Tweens `field` of `object` to `value`; `ease` names an `OrbEase` function (null: linear).
    static rt::Ref<VarTween> tweenTo(const rt::Value& object, const char* field, double value, double duration,
                                     const char* ease = nullptr, double startDelay = 0,
                                     const rt::Value& onComplete = {});
    // Plays the sound of that key once through the shared front end.
    static void playSound(const std::string& key, double volume = 1);
    // The frame indices first to last, as an animation's index list.
    static rt::Ref<rt::Array> indices(int32_t first, int32_t last);
    // Plays `anim` forced on the character when it is there and (with `onlyIfPresent`) has it.
    static void playOn(const rt::Ref<Character>& character, const std::string& anim, bool onlyIfPresent);
};
