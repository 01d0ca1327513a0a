#pragma once

#include "orb/input/gamepad/mappings/WiiFamilyMapping.h"

// The Mayflash Wii Remote adapter: like the Wii Remote, one table per attachment, with a
// pointer instead of motion.
class MayflashWiiRemoteMapping : public WiiFamilyMapping {
    RT_CLASS(MayflashWiiRemoteMapping);

public:
    MayflashWiiRemoteMapping();

    void initValues() override;
};
