// The tank stage's intro atlases and the speaker's cues of "overload" as the stage reads them.
#include <set>

#include "GeneratedAssets.h"

namespace {

// Every symbol the intros add by name is in the dictionary; every sprite a symbol shows is in the
// sprite map and inside its image.
TEST(TankIntroContent, AtlasesHoldTheSymbolsTheIntrosPlay) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> atlases = {
        {"cutscenes/gunner", {"TANK TALK 1 P1", "TANK TALK 1 P2", "TANK TALK 2", "TANK TALK 3 P1 UNCUT", "TANK TALK 3 P2 UNCUT"}},
        {"cutscenes/viraAppears",
         {"GF Dancing at Gunpoint", "GF Time to Die sequence", "Vira Saves them sequence", "Vira Dual Wield on Speaker idle"}},
    };
    for (const auto& [folder, wanted] : atlases) {
        SCOPED_TRACE(folder);
        const nlohmann::json animation = content::readJson(content::shared("images/" + folder + "/Animation.json"));
        const nlohmann::json map = content::readJson(content::shared("images/" + folder + "/spritemap.json"));
        const auto [width, height] = content::pngSize(content::shared("images/" + folder + "/spritemap.png"));
        std::set<std::string> sprites;
        for (const auto& entry : map["ATLAS"]["SPRITES"]) {
            const auto& sprite = entry["SPRITE"];
            sprites.insert(sprite["name"].get<std::string>());
            EXPECT_LE(sprite["x"].get<int>() + sprite["w"].get<int>(), width);
            EXPECT_LE(sprite["y"].get<int>() + sprite["h"].get<int>(), height);
        }
        std::set<std::string> symbols;
        for (const auto& symbol : animation["SYMBOL_DICTIONARY"]["Symbols"]) {
            symbols.insert(symbol["SYMBOL_name"].get<std::string>());
            for (const auto& frame : symbol["TIMELINE"]["LAYERS"][0]["Frames"])
                for (const auto& element : frame["elements"])
                    EXPECT_TRUE(sprites.count(element["ATLAS_SPRITE_instance"]["name"].get<std::string>()));
        }
        for (const std::string& name : wanted) EXPECT_TRUE(symbols.count(name)) << name;
    }
}

// "overload" names the speaker as its girlfriend, whose cues fall on the song's beats in lanes 0 to 3.
TEST(TankIntroContent, OverloadHasTheSpeakerAndHerCues) {
    const nlohmann::json chart = content::readJson(content::shared("data/overload/overload.json"));
    EXPECT_EQ(chart["gfVersion"], "vira-speaker");
    const nlohmann::json cues = content::readJson(content::shared("data/overload/picospeaker.json"));
    std::set<int> lanes;
    double last = -1;
    size_t count = 0;
    for (const auto& section : cues["notes"])
        for (const auto& note : section["sectionNotes"]) {
            const double time = note[0].get<double>();
            EXPECT_GT(time, last);
            last = time;
            lanes.insert(note[1].get<int>());
            ++count;
        }
    EXPECT_GT(count, 100u);
    EXPECT_EQ(lanes, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(cues["format"], "vorpa_v1");
}

}  // namespace
