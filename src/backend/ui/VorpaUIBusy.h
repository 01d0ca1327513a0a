#pragma once

// Holds a widget's busy flag up for as long as it lives. A widget passing a call on to parts a
// script may have pointed back at the widget (or at a widget that leads back to it) checks the
// flag first and ends the call there, instead of recursing without end.
struct VorpaUIBusy {
    explicit VorpaUIBusy(bool& flag) : flag(flag) { flag = true; }
    ~VorpaUIBusy() { flag = false; }
    VorpaUIBusy(const VorpaUIBusy&) = delete;
    VorpaUIBusy& operator=(const VorpaUIBusy&) = delete;
    bool& flag;
};
