/*
 * Runs the optional callback before the optional sound, so a callback that replaces the sound
 * decides which one is heard; destroy drops the callback and destroys the sound, and the
 * reflection table exposes both to scripts.
 */
#include "orbanimate/animate/ButtonEvent.h"

#include "runtime/Function.h"

void ButtonEvent::fire() {
    if (!callback.isNull()) rt::callValue(callback);
    if (sound) sound->play(true);
}

void ButtonEvent::destroy() {
    callback = rt::Value();
    if (sound) sound->destroy();
}

RT_REFLECT(ButtonEvent, "orbanimate.animate.ButtonEvent", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<ButtonEvent>(a.value(0), rt::Ref<OrbSound>(a.value(1).as<OrbSound>()));
    });
    r.functionField("callback", &ButtonEvent::callback);
    r.field("sound", &ButtonEvent::sound);
    r.method("fire", &ButtonEvent::fire);
    r.method("destroy", &ButtonEvent::destroy);
}
