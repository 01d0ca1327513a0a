#pragma once

#include "orb/OrbState.h"

// A state opened over another one, with its own background colour and open and close callbacks.
class OrbSubState : public OrbState {
    RT_CLASS(OrbSubState);

public:
    explicit OrbSubState(uint32_t bgColor = 0) : _bgColor(bgColor) {}

    rt::Value openCallback;
    rt::Value closeCallback;
    rt::Ref<OrbState> _parentState;
    uint32_t _bgColor;
    bool _created = false;

    void destroy() override;
    uint32_t get_bgColor() override { return _bgColor; }
    uint32_t set_bgColor(uint32_t color) override { return _bgColor = color; }
    // Asks the parent to close this sub-state when it is the parent's open one.
    virtual void close();
};
