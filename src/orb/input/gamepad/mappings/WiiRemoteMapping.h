#pragma once

#include "orb/input/gamepad/mappings/WiiFamilyMapping.h"

// The Wii Remote, alone or with a Nunchuk or a Classic Controller; it reports motion from the
// remote (or the Nunchuk) on axes 2 and 3.
class WiiRemoteMapping : public WiiFamilyMapping {
    RT_CLASS(WiiRemoteMapping);

public:
    WiiRemoteMapping();

    void initValues() override;
    bool isAxisFlipped(int32_t axisID) const override;
    bool isAxisForMotion(int32_t axisID) const override;
};
