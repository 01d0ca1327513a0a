#pragma once

// The two school stages' images, sheets and music under "mods/", as small generated files with
// the frame-name prefixes the stages use: 20×10 stills, 8×8 frames, and the swaying trees as a
// packer sheet of nineteen frames.

#include <string>

#include "../backend/ContentTree.h"
#include "../objects/SheetFiles.h"

struct SchoolFiles : ContentTree {
    static void write() {
        for (const char* key : {"retroSky", "retroSchool", "retroStreet", "retroTreesBack", "animatedEvilSchool_low"})
            SheetFiles::image("mods/images/retro/" + std::string(key) + ".png", 20, 10);
        std::string trees;
        for (int32_t i = 0; i < 19; ++i) trees += "tree_" + std::to_string(i) + " = " + std::to_string(i * 8) + " 0 8 8\n";
        SheetFiles::image("mods/images/retro/retroTrees.png", 19 * 8, 8);
        ContentTree::write("mods/images/retro/retroTrees.txt", trees);
        SheetFiles::sheet("retro/petals", {{"PETALS ALL", 2}});
        SheetFiles::sheet("retro/bgFreaks", {{"BG girls group", 30}, {"BG fangirls dissuaded", 30}});
        SheetFiles::sheet("retro/animatedEvilSchool", {{"background 2", 2}});
        SheetFiles::sheet("retro/bgGhouls", {{"BG freaks glitch instance", 3}});
        SheetFiles::sheet("retro/vevozaCrazy", {{"Vevoza Pre Explosion", 3}});
        for (const char* name : {"Recess", "RecessScary"}) wav(std::string("mods/music/") + name + ".ogg");
        for (const char* name : {"ANGRY_TEXT_BOX", "ANGRY", "Vevoza_Dies"}) wav(std::string("mods/sounds/") + name + ".ogg");
    }
};
