#pragma once

// The tank stage's images and sheets as small files under "mods/images/", the stills 100 px wide,
// every sheet's frames 8 px wide.

#include "StageGame.h"

struct TankContent {
    static void write() {
        for (const char* still : {"tankSky", "tankClouds", "tankMountains", "tankBuildings", "tankRuins", "tankGround"})
            SheetFiles::image(std::string("mods/images/") + still + ".png", 100, 10);
        const auto sheet = [](const std::string& key, const std::string& prefix) {
            SheetFiles::sheet(key, {{prefix, 2}});
        };
        sheet("smokeLeft", "SmokeBlurLeft");
        sheet("smokeRight", "SmokeRight");
        sheet("tankWatchtower", "watchtower gradient color");
        sheet("tankRolling", "BG tank w lighting");
        for (int i = 0; i <= 5; ++i) sheet("tank" + std::to_string(i), i == 2 ? "foreground" : "fg");
        SheetFiles::sheet("gunnerKilled1", {{"gunner running", 2}, {"John Shot 1", 2}, {"John Shot 2", 2}});
    }
};
