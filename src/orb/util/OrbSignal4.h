#pragma once

#include "orb/util/OrbBaseSignal.h"

// A signal whose listeners are called with four arguments.
class OrbSignal4 : public OrbBaseSignal {
    RT_CLASS(OrbSignal4);

public:
    void dispatch4(const rt::Value& v1, const rt::Value& v2, const rt::Value& v3, const rt::Value& v4);

protected:
    void dispatchValues(std::span<const rt::Value> args) override;
};
