#pragma once

#include <cstdint>

#include "orb/util/OrbSignal0.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// `OrbG.debugger`, the debugger's settings. No debugger is built into this engine, so the
// layout, button and tracker operations accept their arguments and do nothing; `visible` and
// `drawDebug` only store their values, and `precision` sets the decimals of the debug texts.
class DebuggerFrontEnd : public rt::Object {
    RT_CLASS(DebuggerFrontEnd);

public:
    DebuggerFrontEnd();

    // Decimal places of the floating-point values in debug texts.
    int32_t precision = 3;
    // The keys that would toggle the debugger: F2, grave accent, backslash.
    rt::Ref<rt::Array> toggleKeys;
    bool drawDebug = false;
    rt::Ref<OrbSignal0> drawDebugChanged = rt::make<OrbSignal0>();
    // Heard by the interaction window; never dispatched here.
    rt::Ref<OrbSignal0> visibilityChanged = rt::make<OrbSignal0>();
    bool visible = false;

    void setLayout(const rt::Value&) {}
    void resetLayout() {}
    // No button exists: null.
    rt::Value addButton(const rt::Value&, const rt::Value&, const rt::Value&, const rt::Value&, const rt::Value&) {
        return {};
    }
    void removeButton(const rt::Value&, const rt::Value&) {}
    void addTrackerProfile(const rt::Value&) {}
    // No tracker window opens: null.
    rt::Value track(const rt::Value&, const rt::Value&) { return {}; }
    bool set_drawDebug(bool value) { return drawDebug = value; }
    bool set_visible(bool value) { return visible = value; }
};
