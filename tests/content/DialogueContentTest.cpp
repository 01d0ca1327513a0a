// The dialogue boxes find their sheets, portraits, sounds and the songs' dialogue files.
#include "GeneratedAssets.h"

using content::Sheet;
using content::shared;

TEST(DialogueContent, TheBoxesFindTheFramesTheyAskFor) {
    // Building a Sheet already checks that the image and its XML load and that each frame lies
    // inside the image. The prefix match is case-sensitive, so the mixed capitals below have to
    // stay as they are.
    const Sheet bubble("speech_bubble");
    for (const char* prefix : {"speech bubble normal", "Speech Bubble Normal Open", "AHH speech bubble", "speech bubble loud open",
                               "speech bubble middle", "Speech Bubble Middle Open", "AHH Speech Bubble middle",
                               "speech bubble Middle loud open"})
        EXPECT_TRUE(bubble.has(prefix)) << prefix;
    // A box picture, its opening animation and the index of the one frame that must exist in it.
    struct Pixel {
        const char* key;
        const char* prefix;
        int restFrame;
    };
    for (const Pixel p : {Pixel{"retro/pixelUI/dialogueBox-pixel", "Text Box Appear instance 1", 4},
                          Pixel{"retro/pixelUI/dialogueBox-vevozaMad", "VEVOZA ANGRY IMPACT SPEECH instance 1", 4},
                          Pixel{"retro/pixelUI/dialogueBox-evil", "Spirit Textbox spawn instance 1", 11}})
        EXPECT_TRUE(Sheet(p.key).has(p.prefix + content::frameNumber(p.restFrame))) << p.key;
    EXPECT_TRUE(Sheet("retro/vevozaPortrait").has("Vevoza Portrait Enter"));
    EXPECT_TRUE(Sheet("retro/bfPortrait").has("Boyfriend portrait enter"));
    for (const char* file : {"images/retro/pixelUI/hand_textbox.png", "images/retro/spiritFaceForward.png", "sounds/dialogue.ogg",
                             "sounds/dialogueClose.ogg", "sounds/pixelText.ogg", "sounds/clickText.ogg",
                             "sounds/ANGRY_TEXT_BOX.ogg", "sounds/ANGRY.ogg", "music/Recess.ogg", "images/dialogue/bf.json"})
        EXPECT_TRUE(std::filesystem::exists(shared(file))) << file;
}

TEST(DialogueContent, PortraitsFindTheirExpressions) {
    const auto files = content::jsonFiles(shared("images/dialogue"));
    // A missing folder gives an empty list, and without this check the loop would pass having
    // tested nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const nlohmann::json portrait = content::readJson(file);
        // The portrait's "image" entry, not its file name, picks the sheet, so the two may differ.
        const Sheet sheet("dialogue/" + portrait["image"].get<std::string>());
        for (const auto& expression : portrait["animations"]) {
            // Both names work as prefixes, so one matching frame is enough for each.
            EXPECT_TRUE(sheet.has(expression["loop_name"])) << file;
            EXPECT_TRUE(sheet.has(expression["idle_name"])) << file;
        }
    }
}

TEST(DialogueContent, StoryDialogueNamesItsSpeakers) {
    for (const char* song : {"tutorial", "rozodov"}) {
        const nlohmann::json script = content::readJson(shared(std::string("data/") + song + "/dialogue.json"));
        ASSERT_FALSE(script["dialogue"].empty()) << song;
        // Each line's "portrait" is the base name of a portrait file: "bf" needs
        // images/dialogue/bf.json.
        for (const auto& line : script["dialogue"])
            EXPECT_TRUE(std::filesystem::exists(shared("images/dialogue/" + line["portrait"].get<std::string>() + ".json"))) << song;
        EXPECT_TRUE(std::filesystem::exists(shared(std::string("data/") + song + "/dialogue.lua"))) << song;
    }
    for (const std::string song : {"vevoza", "blossoms", "brambles"}) {
        std::ifstream in(shared("data/" + song + "/" + song + "Dialogue.txt"));
        ASSERT_TRUE(in) << song;
        int lines = 0;
        // Each line must open with a speaker tag, so a blank line in the middle of the file fails
        // too.
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_TRUE(line.starts_with(":dad:") || line.starts_with(":bf:")) << song << ": " << line;
        // An empty file would skip the loop, so at least one line is required.
        EXPECT_GT(lines, 0) << song;
    }
}
