#pragma once

// The pixel dialogue box's sheets, images, font and sounds under "mods/", as small generated
// files with the frame-name prefixes the box uses: six 8×8 opening frames for each box style.

#include <string>

#include "../backend/ContentTree.h"
#include "../objects/SheetFiles.h"

struct PixelDialogueFiles : ContentTree {
    static void write() {
        SheetFiles::sheet("retro/pixelUI/dialogueBox-pixel", {{"Text Box Appear instance 1", 6}});
        SheetFiles::sheet("retro/pixelUI/dialogueBox-vevozaMad", {{"VEVOZA ANGRY IMPACT SPEECH instance 1", 6}});
        SheetFiles::sheet("retro/pixelUI/dialogueBox-evil", {{"Spirit Textbox spawn instance 1", 12}});
        SheetFiles::sheet("retro/vevozaPortrait", {{"Vevoza Portrait Enter", 3}});
        SheetFiles::sheet("retro/bfPortrait", {{"Boyfriend portrait enter", 3}});
        SheetFiles::image("mods/images/retro/pixelUI/hand_textbox.png", 4, 4);
        SheetFiles::image("mods/images/retro/spiritFaceForward.png", 4, 4);
        ContentTree::write("mods/fonts/pixel-latin.ttf", read("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
        for (const char* name : {"pixelText", "clickText"}) wav(std::string("mods/sounds/") + name + ".ogg");
    }
};
