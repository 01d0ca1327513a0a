#pragma once

#include <string>

#include "orb/OrbState.h"

// The main menu. Holds the engine's version text, which the presence client, the script
// bridges, the update check and the chart exporter read.
class MainMenuState : public OrbState {
    RT_CLASS(MainMenuState);

public:
    static std::string vorpaEngineVersion;
};
