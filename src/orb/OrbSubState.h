#pragma once

#include "orb/OrbState.h"
#include "orb/system/OrbBGSprite.h"

// A state opened over another one, with its own background colour and open and close callbacks.
class OrbSubState : public OrbState {
    RT_CLASS(OrbSubState);

public:
    explicit OrbSubState(uint32_t bgColor = 0);

    rt::Value openCallback;
    rt::Value closeCallback;
    // Paints the background over each camera in tile rendering; null when blitting.
    rt::Ref<OrbBGSprite> _bgSprite;
    // The state this one is open over, which holds it; not owned back.
    rt::Weak<OrbState> _parentState;
    uint32_t _bgColor;
    bool _created = false;

    void destroy() override;
    // The background over every camera, then the state's drawing.
    void draw() override;
    uint32_t get_bgColor() override { return _bgColor; }
    // In tile rendering the colour (alpha kept) goes into the background sprite's pixel.
    uint32_t set_bgColor(uint32_t color) override;
    // Asks the parent to close this sub-state when it is the parent's open one.
    virtual void close();
};
