// Every generated sheet holds the frames that the character, letter, note, splash and menu files
// and the game's own objects ask for by prefix.
#include <set>

#include "GeneratedAssets.h"

using content::Sheet;
using content::shared;

namespace {

// The tests below hand their prefixes to this helper. A failure is reported at this line whichever
// test called it, so the message itself names the sheet and the prefix, and the loop goes on to
// report the other missing ones too.
void expectPrefixes(const Sheet& sheet, const std::vector<std::string>& prefixes) {
    for (const std::string& prefix : prefixes) EXPECT_TRUE(sheet.has(prefix)) << sheet.key << " lacks \"" << prefix << "\"";
}

}  // namespace

// Each character file is followed to the two images it names: the sheet its animations are cut
// from, and its health icon.
TEST(SheetPrefixes, CharactersFindEveryAnimationAndTheirIcons) {
    const auto files = content::jsonFiles(shared("characters"));
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        const nlohmann::json character = content::readJson(file);
        // The sheet comes from the "image" field, not from the character's file name, so several
        // characters can use one sheet.
        const Sheet sheet(character["image"].get<std::string>());
        for (const auto& animation : character["animations"]) {
            // "name" is the prefix in the sheet. The name under which the game plays the animation
            // is "anim", which the next test checks.
            const std::string prefix = animation["name"];
            // Without an index list the animation takes whatever frames carry the prefix, so one
            // match is enough.
            if (animation["indices"].empty()) {
                expectPrefixes(sheet, {prefix});
                continue;
            }
            // With a list, each frame in it must exist by number: indices 0, 14 and 29 mean three
            // lookups, so a sheet cut short is caught even though the prefix itself is still
            // found.
            for (int index : animation["indices"])
                EXPECT_TRUE(sheet.has(prefix + content::frameNumber(index))) << prefix << " frame " << index;
        }
        // Two square faces side by side make the icon twice as wide as high: 300 by 150 passes,
        // 150 by 150 does not.
        const auto [width, height] = content::pngSize(shared("images/icons/icon-" + character["healthicon"].get<std::string>() + ".png"));
        EXPECT_EQ(width, 2 * height) << "a normal and a losing face";
    }
}

// The animations the play state, the stages and the game-over screen play by name.
TEST(SheetPrefixes, CharactersHaveTheAnimationsTheGamePlays) {
    // A singer's four directions (and their misses for the player) besides its own animations.
    const auto singer = [](std::vector<std::string> anims, bool misses) {
        // The directions are appended to a copy of the given names: singer({"idle"}, false) yields
        // five names, "idle" and "singLEFT" to "singRIGHT", and with misses nine, adding
        // "singLEFTmiss" and its like.
        for (const char* direction : {"LEFT", "DOWN", "UP", "RIGHT"}) {
            anims.push_back(std::string("sing") + direction);
            if (misses) anims.push_back(std::string("sing") + direction + "miss");
        }
        return anims;
    };
    // Rows that do not go through singer belong to characters from whom no singing is asked, such
    // as the death screens and the dancers.
    const std::vector<std::pair<std::string, std::vector<std::string>>> characters = {
        {"bf", singer({"idle", "hey", "scared", "bfCatch"}, true)},
        {"gf", singer({"danceLeft", "danceRight", "cheer", "sad", "scared", "hairBlow", "hairFall"}, false)},
        {"dad", singer({"idle"}, false)},
        {"spooky", singer({"idle"}, false)},
        {"vira", singer({"idle"}, false)},
        {"mom", singer({"idle"}, false)},
        {"gf-car", {"danceLeft", "danceRight", "hairBlow", "hairFall"}},
        {"parents-christmas", singer({"idle"}, false)},
        {"gf-christmas", {"danceLeft", "danceRight", "cheer", "sad"}},
        {"bf-pixel", singer({"idle"}, true)},
        {"gf-pixel", {"danceLeft", "danceRight"}},
        {"bf-pixel-dead", {"firstDeath", "deathLoop", "deathConfirm"}},
        {"vevoza", singer({"idle"}, false)},
        {"spirit", singer({"idle"}, false)},
        {"captain", singer({"idle"}, false)},
        {"gf-gunners", {"danceLeft", "danceRight", "sad"}},
        {"vira-speaker", {"shoot1", "shoot2", "shoot3", "shoot4"}},
        {"bf-dead", {"firstDeath", "deathLoop", "deathConfirm"}},
        // the street week: the gun and can routines, the cutscene, the knife, the fight moves
        {"vira-player", singer({"idle", "cock", "shoot", "shootMISS", "intro1", "intro2", "block", "dodge", "fakeout", "hitHigh",
                                "hitLow", "hitSpin", "taunt", "uppercutPrep", "uppercut", "uppercutHit", "punchHigh1",
                                "punchHigh2", "punchLow1", "punchLow2"},
                               true)},
        {"deduvez", singer({"idle", "lightCan", "kickCan", "kneeCan", "laughCutscene", "block", "cringe", "dodge", "fakeout",
                            "hitHigh", "hitLow", "hitSpin", "pissed", "uppercutPrep", "uppercut", "uppercutHit", "punchHigh1",
                            "punchHigh2", "punchLow1", "punchLow2"},
                           false)},
        {"vedo", {"danceLeft", "danceRight", "raiseKnife", "lowerKnife", "idleKnife", "combo50", "combo100", "laughCutscene"}},
        {"vira-dead", {"firstDeath", "deathLoop", "deathConfirm"}},
        {"vira-explosion-dead", {"firstDeath", "deathLoop", "deathConfirm"}},
        {"vira-darevu", {"firstDeath", "deathLoop", "deathConfirm"}},
    };
    for (const auto& [name, wanted] : characters) {
        const nlohmann::json file = content::readJson(shared("characters/" + name + ".json"));
        // The names are gathered first so that the comparison runs one way: each wanted animation
        // must be present, while extra ones in the file are no failure.
        std::set<std::string> anims;
        for (const auto& animation : file["animations"]) anims.insert(animation["anim"].get<std::string>());
        for (const std::string& anim : wanted) EXPECT_TRUE(anims.count(anim)) << name << " lacks " << anim;
    }
}

// The table decides which characters are drawn, and each of them must have all its styles in the
// sheet, so allowing one more character here means drawing it too.
TEST(SheetPrefixes, LetterSheetHasEveryStyleOfEveryAllowedCharacter) {
    const nlohmann::json table = content::readJson(shared("images/alphabet.json"));
    const Sheet sheet("alphabet");
    // Asked for by name whatever the table holds, so these two stay required even if no allowed
    // character maps to "question".
    expectPrefixes(sheet, {"question normal", "question bold"});
    // The string is walked byte by byte, so each allowed character must take a single byte.
    for (char c : table["allowed"].get<std::string>()) {
        const std::string key(1, c);
        // A character with an "animation" entry is drawn under that name, any other under itself:
        // "a" asks for "a lowercase". The contains checks come first because the table is const,
        // where reading a key that is not there is not allowed.
        const std::string base = table["characters"].contains(key) && table["characters"][key].contains("animation")
                                     ? table["characters"][key]["animation"].get<std::string>()
                                     : key;
        // Letters need three styles, other characters two: "7" asks for "7 normal" and "7 bold".
        // The cast is needed because isalpha is undefined for a negative char.
        if (std::isalpha(static_cast<unsigned char>(c)))
            expectPrefixes(sheet, {base + " lowercase", base + " uppercase", base + " bold"});
        else
            expectPrefixes(sheet, {base + " normal", base + " bold"});
    }
}

TEST(SheetPrefixes, NoteSkinHasNotesSustainsAndReceptorsOfEveryLane) {
    const Sheet sheet("noteSkins/NOTE_assets");
    // The "0" begins the frame number. Plain "purple" would also be satisfied by "purple hold
    // piece", so a sheet without the note itself would pass.
    for (const std::string colour : {"purple", "blue", "green", "red"})
        expectPrefixes(sheet, {colour + "0", colour + " hold piece", colour + " hold end"});
    // Lanes are named by colour for the notes and by direction for the receptors; the resting
    // receptors on the next line use capitals and no space.
    for (const std::string word : {"left", "down", "up", "right"}) expectPrefixes(sheet, {word + " press", word + " confirm"});
    expectPrefixes(sheet, {"arrowLEFT", "arrowDOWN", "arrowUP", "arrowRIGHT"});

    // The pixel grids: four lanes across; notes in five rows, sustain pieces and ends in two.
    const auto [noteWidth, noteHeight] = content::pngSize(shared("images/pixelUI/noteSkins/NOTE_assets.png"));
    // Each cell must be a whole number of pixels: 68 by 85 gives cells of 17 by 17. The width is
    // also compared with zero because 0 % 4 is 0 and would pass.
    EXPECT_TRUE(noteWidth > 0 && noteWidth % 4 == 0 && noteHeight % 5 == 0);
    const auto [endWidth, endHeight] = content::pngSize(shared("images/pixelUI/noteSkins/NOTE_assetsENDS.png"));
    // The same rule with two rows: 28 by 12 gives cells of 7 by 6.
    EXPECT_TRUE(endWidth > 0 && endWidth % 4 == 0 && endHeight % 2 == 0);
}

TEST(SheetPrefixes, SplashSkinAnimationsAreInItsSheet) {
    const nlohmann::json skin = content::readJson(shared("images/noteSplashes/noteSplashes.json"));
    const Sheet sheet("noteSplashes/noteSplashes");
    ASSERT_FALSE(skin["animations"].empty());
    std::set<int> lanes;
    for (const auto& [name, animation] : skin["animations"].items()) {
        expectPrefixes(sheet, {animation["prefix"].get<std::string>()});
        // The note number is reduced to its lane, so 1 and 5 both count for lane 1, and the set
        // keeps one entry however many splashes a lane has.
        lanes.insert(animation["noteData"].get<int>() % 4);
    }
    EXPECT_EQ(lanes.size(), 4u) << "every lane has a splash";
}

TEST(SheetPrefixes, MenuCharactersFindTheirIdleAndConfirm) {
    const auto files = content::jsonFiles(shared("images/menucharacters"));
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        const nlohmann::json figure = content::readJson(file);
        // The sheet is named by the "image" field and looked up beside the figure's own file.
        const Sheet sheet("menucharacters/" + figure["image"].get<std::string>());
        expectPrefixes(sheet, {figure["idle_anim"].get<std::string>()});
        // The field must be present but may be empty, which means that the figure has no confirm
        // animation to look for; the idle above is required of each figure.
        if (const std::string confirm = figure["confirm_anim"]; !confirm.empty()) expectPrefixes(sheet, {confirm});
    }
}

TEST(SheetPrefixes, SceneryAndMenuSheetsHoldTheirAnimations) {
    // A trailing "0" keeps similar names apart: "checkbox0" is not met by "checkbox finish", nor
    // "checkbox anim0" by "checkbox anim reverse". Entries with a full number, such as "BG girls
    // group0029", demand that very frame, so a sheet with too few frames fails.
    const std::vector<std::pair<std::string, std::vector<std::string>>> sheets = {
        {"halloween_bg", {"mansion bg0", "mansion bg lightning strike"}},
        {"limo/bgLimo", {"background limo pink"}},
        {"limo/limoDrive", {"Limo stage"}},
        {"limo/limoDancer", {"bg dancer sketch PINK0000", "bg dancer sketch PINK0014", "bg dancer sketch PINK0029"}},
        {"gore/noooooo", {"Henchmen on rail", "henchmen death", "hench leg spin PINK", "hench arm spin PINK", "hench head spin PINK",
                          "hench leg spin 2 PINK", "hench arm spin 2 PINK", "hench head spin 2 PINK"}},
        {"gore/stupidBlood", {"blood"}},
        {"christmas/upperBop", {"Upper Crowd Bob"}},
        {"christmas/bottomBop", {"Bottom Level Boppers Idle", "Bottom Level Boppers HEY"}},
        {"christmas/santa", {"santa idle in fear"}},
        {"harborStreets/harborCars", {"car1", "car2", "car3", "car4"}},
        {"harborStreets/harborTraffic", {"redtogreen", "greentored"}},
        {"duzo/dUzoViz", {"viz1", "viz2", "viz3", "viz4", "viz5", "viz6", "viz7"}},
        {"spraypaintExplosionEZ", {"explosion round 1 short0"}},
        {"ViraBullet", {"Pop0", "Bullet0", "Pop00040"}},
        {"harborDarevu/lightning", {"lightning0"}},
        {"retro/petals", {"PETALS ALL"}},
        {"retro/animatedEvilSchool", {"background 2"}},
        {"retro/bgGhouls", {"BG freaks glitch instance"}},
        {"retro/vevozaCrazy", {"Vevoza Pre Explosion"}},
        {"smokeLeft", {"SmokeBlurLeft"}},
        {"smokeRight", {"SmokeRight"}},
        {"tankWatchtower", {"watchtower gradient color"}},
        {"tankRolling", {"BG tank w lighting"}},
        {"gunnerKilled1", {"gunner running", "John Shot 1", "John Shot 2"}},
        {"characters/BOYFRIEND", {"BF idle dance"}},
        {"tank0", {"fg"}}, {"tank1", {"fg"}}, {"tank2", {"foreground"}}, {"tank3", {"fg"}}, {"tank4", {"fg"}}, {"tank5", {"fg"}},
        {"retro/bgFreaks", {"BG girls group0000", "BG girls group0029", "BG fangirls dissuaded0000", "BG fangirls dissuaded0029"}},
        {"Hollowtinkers_Menu/New/Menu_loop", {"Background"}},
        {"Hollowtinkers_Menu/New/SkarrowWalk", {"walk"}},
        {"Hollowtinkers_Menu/Ek_Freeplay", {"ek-background"}},
        {"Hollowtinkers_Menu/Mevvo_BG", {"mevvo_background"}},
        {"checkboxanim", {"checkbox0", "checkbox anim reverse", "checkbox anim0", "checkbox finish"}},
        {"loading_screen/quibb", {"run", "spin"}},
        {"campaign_menu_UI_assets", {"arrow left", "arrow push left", "arrow right", "arrow push right", "lock"}},
    };
    // Each sheet is opened once for all its prefixes and lives until the call returns.
    for (const auto& [key, prefixes] : sheets) expectPrefixes(Sheet(key), prefixes);
}
