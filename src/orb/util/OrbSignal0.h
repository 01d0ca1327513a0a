#pragma once

#include "orb/util/OrbBaseSignal.h"

// A signal whose listeners are called with no arguments.
class OrbSignal0 : public OrbBaseSignal {
    RT_CLASS(OrbSignal0);

public:
    void dispatch0();

protected:
    void dispatchValues(std::span<const rt::Value> args) override;
};
