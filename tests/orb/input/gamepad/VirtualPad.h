#pragma once

// A game controller made of software: SDL's virtual joystick with the six axes and fifteen
// buttons of a game controller, named like a chosen model, so that the real device path (SDL's
// controller events, the platform's device list, the gamepad manager) is driven without one.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

class VirtualPad {
public:
    explicit VirtualPad(const std::string& name) : name_(name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = 15;
        desc.name = name_.c_str();
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index_, 0) << SDL_GetError();
        joystick_ = SDL_JoystickOpen(index_);
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    ~VirtualPad() { unplug(); }

    // SDL's button order: A, B, X, Y, BACK, GUIDE, START, sticks, shoulders, d-pad.
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    // -1 to 1 for sticks, 0 to 1 for triggers (whose joystick axis spans the whole range).
    void axis(SDL_GameControllerAxis a, double value) {
        const bool trigger = a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const double raw = trigger ? value * 65535 - 32768 : value * 32767;
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(raw));
    }
    void unplug() {
        if (!joystick_) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }

private:
    std::string name_;
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
