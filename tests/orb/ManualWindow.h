#pragma once

// A small offscreen window whose clock moves only when a test tells it (through `clock`, when
// given). Without `hardware` it has no GL context: the stage is drawn on the CPU.

#include <memory>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"

inline std::unique_ptr<platform::Application> manualWindow(int width, int height,
                                                           platform::ManualClock** clock = nullptr,
                                                           bool hardware = true) {
    platform::WindowAttributes attributes;
    attributes.width = width;
    attributes.height = height;
    attributes.context.hardware = hardware;
    auto manual = std::make_unique<platform::ManualClock>();
    if (clock) *clock = manual.get();
    return std::make_unique<platform::Application>(attributes, std::move(manual));
}
