#pragma once

#include <cstdint>

#include "orb/input/IOrbInput.h"
#include "runtime/Reflect.h"

// The per-step state of one key, button or touch: events change it at once, and the owner's
// `update` once per step ages just-pressed into pressed and just-released into released.
class OrbInput : public rt::Object, public IOrbInput {
    RT_CLASS(OrbInput);

public:
    // Input states.
    static constexpr int32_t JUST_RELEASED = -1;
    static constexpr int32_t RELEASED = 0;
    static constexpr int32_t PRESSED = 1;
    static constexpr int32_t JUST_PRESSED = 2;

    explicit OrbInput(rt::Value id = {}) : ID(std::move(id)) {}

    rt::Value ID;
    int32_t current = RELEASED;
    int32_t last = RELEASED;

    bool get_justReleased() const override { return current == JUST_RELEASED; }
    bool get_released() const override { return current == RELEASED || current == JUST_RELEASED; }
    bool get_pressed() const override { return current == PRESSED || current == JUST_PRESSED; }
    bool get_justPressed() const override { return current == JUST_PRESSED; }

    void press();
    void release();
    virtual void update();
    void reset();
    bool hasState(int32_t state) const;
};
