#pragma once

// What the JSON dialogue box reads, as small generated files: the letter sheet of its typed
// text, its sounds, the speech bubble and portrait files with their sheets; and dialogue scripts
// from JSON text.

#include <string>

#include "../objects/ObjectsFixture.h"
#include "DialogueGame.h"
#include "runtime/Json.h"

// The letter sheet and table of the objects' fixture, reached without it.
struct LetterFiles : ObjectsFixture {
    using ObjectsFixture::letterSheet;
    using ObjectsFixture::letterTable;
};

class DialogueFiles : public DialogueGame {
protected:
    void SetUp() override {
        DialogueGame::SetUp();
        writeBasics();
    }

    // The letters, the typing and closing sounds, the bubble and the default portrait "bf".
    static void writeBasics() {
        LetterFiles::letterSheet();
        LetterFiles::letterTable();
        AlphaCharacter::loadAlphabetData();
        for (const char* name : {"dialogue", "dialogueClose"}) wav(std::string("mods/sounds/") + name + ".ogg");
        bubble();
        portrait("bf", "right", "[0, 0]", "", "assets/shared/");
    }
    // The bubble sheet with three frames for each of its eight animations.
    static void bubble() {
        sheet("speech_bubble", {"speech bubble normal", "Speech Bubble Normal Open", "AHH speech bubble",
                                "speech bubble loud open", "speech bubble middle", "Speech Bubble Middle Open",
                                "AHH Speech Bubble middle", "speech bubble Middle loud open"},
              3);
    }
    // "images/dialogue/<name>.json" under `root` ("mods/" or "assets/shared/") on the side given,
    // with the sheet "dialogue/<name>Sheet" (8×8 frames "<name> talk" and "<name> idle") and the
    // expressions given as JSON (by default one "talk" with loop offsets (1, 2), idle (3, 4)).
    static void portrait(const std::string& name, const std::string& side, const std::string& position = "[0, 0]",
                         const std::string& animations = "", const std::string& root = "mods/") {
        const std::string list = !animations.empty() ? animations
                                                      : R"([{"anim": "talk", "loop_name": ")" + name + R"( talk", "idle_name": ")" +
                                                            name + R"( idle", "loop_offsets": [1, 2], "idle_offsets": [3, 4]}])";
        write(root + "images/dialogue/" + name + ".json",
              R"({"image": ")" + name + R"(Sheet", "dialogue_pos": ")" + side + R"(", "scale": 1, "position": )" + position +
                  R"(, "animations": )" + list + "}");
        sheet("dialogue/" + name + "Sheet", {name + " talk", name + " idle"});
    }
    static rt::Value script(const std::string& json) { return rt::Json::parse(json); }
};
