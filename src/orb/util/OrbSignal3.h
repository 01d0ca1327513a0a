#pragma once

#include "orb/util/OrbBaseSignal.h"

// A signal whose listeners are called with three arguments.
class OrbSignal3 : public OrbBaseSignal {
    RT_CLASS(OrbSignal3);

public:
    void dispatch3(const rt::Value& v1, const rt::Value& v2, const rt::Value& v3);

protected:
    void dispatchValues(std::span<const rt::Value> args) override;
};
