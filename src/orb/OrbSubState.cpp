/*
 * Gives a state opened over another its background, its callbacks and its way of closing. Drawing
 * lays the background down first, then the state's own content. Closing goes through the parent,
 * which performs the change in its own update.
 */
#include "orb/OrbSubState.h"

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "runtime/EntriesOf.h"

OrbSubState::OrbSubState(uint32_t bgColor) : _bgColor(bgColor) {
    if (OrbG::renderTile) _bgSprite = rt::make<OrbBGSprite>();
    // The pixel starts white: the colour given goes in now, so no colour means transparent.
    set_bgColor(bgColor);
}

void OrbSubState::destroy() {
    // The base goes first, while the callbacks, parent link and background are still in place.
    // With the link cleared afterwards, a later close() does nothing.
    OrbState::destroy();
    closeCallback = rt::Value();
    openCallback = rt::Value();
    _parentState = nullptr;
    if (_bgSprite) _bgSprite->destroy();
    _bgSprite = nullptr;
}

void OrbSubState::draw() {
    if (OrbG::renderBlit) {
        for (OrbCamera& camera : rt::entriesOf<OrbCamera>(get_cameras())) camera.fill(_bgColor);
    } else if (_bgSprite) {
        _bgSprite->draw();
    }
    OrbState::draw();
}

uint32_t OrbSubState::set_bgColor(uint32_t color) {
    if (OrbG::renderTile && _bgSprite) _bgSprite->get_pixels()->setPixel32(0, 0, color);
    return _bgColor = color;
}

// Does nothing when the parent has a different sub-state open, so a stale one cannot close its
// successor.
void OrbSubState::close() {
    if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

RT_REFLECT(OrbSubState, "orb.OrbSubState", OrbState) {
    r.construct([](rt::Args a) { return rt::make<OrbSubState>(static_cast<uint32_t>(a.integer(0))); });
    r.functionField("openCallback", &OrbSubState::openCallback);
    r.functionField("closeCallback", &OrbSubState::closeCallback);
    r.field("_bgSprite", &OrbSubState::_bgSprite);
    r.field("_parentState", &OrbSubState::_parentState);
    r.field("_bgColor", &OrbSubState::_bgColor);
    r.field("_created", &OrbSubState::_created);
    r.method("close", &OrbSubState::close);
}
