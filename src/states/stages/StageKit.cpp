/*
 * Helpers that let stages work with the host state, sprites, tweens and sounds through plain C++
 * arguments. They keep no state: the host is looked up on each call, and new sprites, tweens and
 * lists go back to the caller. `callback` makes the function values that `tweenTo` takes as its
 * `onComplete`.
 */
#include "states/stages/StageKit.h"

#include "backend/Paths.h"
#include "objects/BGSprite.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

rt::Ref<Character> StageKit::hostCharacter(const char* field) {
    const rt::Value state(OrbG::get_state());
    if (state.isNull()) return nullptr;
    return rt::Ref<Character>(rt::getProperty(state, rt::Name(field)).as<Character>());
}

// Arguments passed by the caller are ignored and the result is null. Whatever `action` captured
// lives as long as the function value does.
rt::Value StageKit::callback(const char* name, std::function<void()> action) {
    return rt::Value(rt::makeFunction(name, 0, [action = std::move(action)](std::span<const rt::Value>) {
        action();
        return rt::Value();
    }));
}

rt::Ref<BGSprite> StageKit::scaledStill(const std::string& image, double x, double y, double scroll, double factor) {
    auto sprite = rt::make<BGSprite>(image, x, y, scroll, scroll);
    // A 1001 pixel wide image with factor 1.1 gives 1101.1, cut to 1101. The hitbox is updated
    // afterwards so that later position sums use the resized size.
    sprite->setGraphicSize(static_cast<int32_t>(sprite->width * factor));
    sprite->updateHitbox();
    return sprite;
}

rt::Ref<BGSprite> StageKit::cover(double x, double y, uint32_t color) {
    auto sprite = rt::make<BGSprite>(std::nullopt, x, y, 0, 0);
    sprite->makeGraphic(OrbG::width * 2, OrbG::height * 2, color);
    return sprite;
}

rt::Ref<VarTween> StageKit::tweenTo(const rt::Value& object, const char* field, double value, double duration,
                                    const char* ease, double startDelay, const rt::Value& onComplete) {
    auto values = rt::make<rt::Record>();
    values->set(rt::Name(field), value);
    auto options = rt::make<rt::Record>();
    // Options are written only when given, so a missing ease, delay or callback leaves its key out
    // of the record.
    if (ease) options->set("ease", OrbEase::byName(rt::Name(ease)));
    if (startDelay > 0) options->set("startDelay", startDelay);
    if (!onComplete.isNull()) options->set("onComplete", onComplete);
    return OrbTween::tween(object, rt::Value(values), duration, rt::Value(options));
}

void StageKit::playSound(const std::string& key, double volume) {
    OrbG::sound->play(rt::Value(Paths::sound(key)), volume);
}

rt::Ref<rt::Array> StageKit::indices(int32_t first, int32_t last) {
    auto out = rt::make<rt::Array>();
    // A `first` greater than `last` gives an empty list.
    for (int32_t i = first; i <= last; ++i) out->push(i);
    return out;
}

void StageKit::playOn(const rt::Ref<Character>& character, const std::string& anim, bool onlyIfPresent) {
    // A null character is accepted, so the result of `hostCharacter` can be passed straight in.
    if (character && (!onlyIfPresent || character->hasAnimation(anim))) character->playAnim(anim, true);
}
