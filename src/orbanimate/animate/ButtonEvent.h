#pragma once

#include "orb/sound/OrbSound.h"
#include "runtime/Reflect.h"

// One reaction of a button symbol: a function to call, then a sound played from its start.
class ButtonEvent : public rt::Object {
    RT_CLASS(ButtonEvent);

public:
    ButtonEvent(rt::Value callback = rt::Value(), rt::Ref<OrbSound> sound = nullptr)
        : callback(std::move(callback)), sound(std::move(sound)) {}

    rt::Value callback;
    rt::Ref<OrbSound> sound;

    void fire();
    void destroy() override;
};
