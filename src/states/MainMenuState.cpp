#include "states/MainMenuState.h"

#include "orb/OrbSubState.h"

std::string MainMenuState::vorpaEngineVersion = "0.7.3";

RT_REFLECT(MainMenuState, "states.MainMenuState", OrbState) {
    r.staticField("vorpaEngineVersion", &MainMenuState::vorpaEngineVersion);
}
