#pragma once

#include "orb/util/OrbBaseSignal.h"

// A signal whose listeners are called with one argument.
class OrbSignal1 : public OrbBaseSignal {
    RT_CLASS(OrbSignal1);

public:
    void dispatch1(const rt::Value& v1);

protected:
    void dispatchValues(std::span<const rt::Value> args) override;
};
