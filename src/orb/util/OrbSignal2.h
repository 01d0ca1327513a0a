#pragma once

#include "orb/util/OrbBaseSignal.h"

// A signal whose listeners are called with two arguments.
class OrbSignal2 : public OrbBaseSignal {
    RT_CLASS(OrbSignal2);

public:
    void dispatch2(const rt::Value& v1, const rt::Value& v2);

protected:
    void dispatchValues(std::span<const rt::Value> args) override;
};
