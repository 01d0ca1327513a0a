#pragma once

// Anything that answers the four per-step state tests of an input.
class IOrbInput {
public:
    virtual ~IOrbInput() = default;
    virtual bool get_justReleased() const = 0;
    virtual bool get_released() const = 0;
    virtual bool get_pressed() const = 0;
    virtual bool get_justPressed() const = 0;
};
