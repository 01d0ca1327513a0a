// The files the game loads by fixed names exist where its path resolution looks for them.
#include <map>
#include <sstream>

#include "GeneratedAssets.h"

// The test gathers every path into one flat list, relative to the shared content folder, and
// leaves the checking to the single loop at the end. Names that follow a pattern are built by
// short loops; the irregular ones are spelled out in the list.
TEST(NamedAssets, EveryFixedNameIsGenerated) {
    // Each entry carries its folder and extension, and its capitals count wherever the file system
    // tells them apart, as in "sounds/Lights_Shut_off.ogg" beside "sounds/Lights_Turn_On.ogg".
    std::vector<std::string> files = {
        // title, main menu, story menu
        "images/Unity.png", "images/menuDesat.png", "images/loading_screen/icon.png", "images/Menu_Tracks.png", "images/menubackgrounds/menu_stage.png",
        "images/Hollowtinkers_Menu/New/POP.png", "images/Hollowtinkers_Menu/New/Menu_Freeplay.png",
        "images/Hollowtinkers_Menu/New/Menu_Settings.png", "images/Hollowtinkers_Menu/New/Menu_Credits.png",
        "images/Hollowtinkers_Menu/New/Menu_Gallery.png",
        // song selection and the second main menu
        "images/Hollowtinkers_Menu/NP_FreeplayIcon.png", "images/Hollowtinkers_Menu/TLM_FreeplayIcon.png",
        "images/Hollowtinkers_Menu/Back.png", "music/MainMenu2.ogg",
        // play screen
        "images/healthBar.png", "images/timeBar.png", "images/combo.png", "images/pixelUI/combo-pixel.png",
        "images/pixelUI/ready-pixel.png", "images/pixelUI/set-pixel.png", "images/pixelUI/date-pixel.png",
        // the theatre stage
        "stages/stage.json", "images/stageback.png", "images/stagefront.png", "images/stage_light.png",
        "images/stagecurtains.png", "images/spotlight.png", "images/smoke.png",
        // the haunted house
        "stages/spooky.json", "images/halloween_bg_low.png", "sounds/thunder_1.ogg", "sounds/thunder_2.ogg",
        // the harbor
        "stages/harbor.json", "images/harbor/sky.png", "images/harbor/city.png", "images/harbor/window.png",
        "images/harbor/behindTrain.png", "images/harbor/train.png", "images/harbor/street.png",
        "images/harbor/particle.png", "images/harbor/gradient.png", "sounds/train_passes.ogg",
        // the limousine
        "stages/limo.json", "images/limo/limoSunset.png", "images/limo/fastCarLol.png", "images/gore/metalPole.png",
        "images/gore/coldHeartKiller.png", "sounds/carPass0.ogg", "sounds/carPass1.ogg", "sounds/dancerdeath.ogg",
        // the mall and its dark twin
        "stages/mall.json", "stages/mallEvil.json", "images/christmas/bgWalls.png", "images/christmas/bgEscalator.png",
        "images/christmas/christmasTree.png", "images/christmas/fgSnow.png", "images/christmas/evilBG.png",
        "images/christmas/evilTree.png", "images/christmas/evilSnow.png", "sounds/Lights_Shut_off.ogg", "sounds/Lights_Turn_On.ogg",
        // the pixel school and its way of dying
        "stages/school.json", "images/retro/retroSky.png", "images/retro/retroSchool.png", "images/retro/retroStreet.png",
        "images/retro/retroTreesBack.png", "sounds/zrk_loss_sfx-pixel.ogg", "music/gameOver-pixel.ogg",
        "music/gameOverEnd-pixel.ogg", "stages/schoolEvil.json", "images/retro/animatedEvilSchool_low.png",
        "sounds/Vevoza_Dies.ogg", "music/RecessScary.ogg",
        // the battlefield
        "stages/tank.json", "images/tankSky.png", "images/tankClouds.png", "images/tankMountains.png",
        "images/tankBuildings.png", "images/tankRuins.png", "images/tankGround.png",
        // its story intros
        "sounds/wellWellWell.ogg", "sounds/killYou.ogg", "sounds/bfBeep.ogg", "sounds/tankSong2.ogg",
        "sounds/overloadCutscene.ogg", "music/DISTORTO.ogg",
        // the rainy streets and the fight
        "stages/harborStreets.json", "stages/harborDarevu.json", "images/SpraycanPile.png", "images/duzo/stereoBG.png",
        "images/duzo/systemEyes/Animation.json", "images/duzo/systemEyes/spritemap1.json", "images/duzo/systemEyes/spritemap1.png",
        "images/duzo/duzoSystem/Animation.json", "images/spraycanAtlas/Animation.json", "images/harborDarevu/skyBlur.png",
        "images/harborDarevu/streetBlur.png", "sounds/Deduvez_Lighter.ogg", "sounds/Kick_Can_UP.ogg", "sounds/Kick_Can_FORWARD.ogg",
        "sounds/Gun_Prep.ogg", "sounds/Vira_Bonk.ogg", "sounds/cutscene/deduvez_laugh.ogg", "sounds/cutscene/vedo_laugh.ogg",
        "sounds/zrk_loss_sfx-vira.ogg", "sounds/zrk_loss_sfx-vira-explode.ogg", "sounds/zrk_loss_sfx-vira-gutpunch.ogg",
        "music/deduvezCanCutscene.ogg", "music/gameOver-vira.ogg", "music/gameOverEnd-vira.ogg", "music/gameOverStart-vira-explode.ogg",
        "images/menubackgrounds/menu_harborStreets.png", "images/storymenu/weekend1.png", "weeks/weekend1.json",
        // music and sounds
        "music/menuTheme.ogg", "music/SilentPath.ogg", "music/tea-time.ogg", "music/gameOver.ogg", "music/gameOverEnd.ogg",
        "sounds/scrollMenu.ogg", "sounds/confirmMenu.ogg", "sounds/cancelMenu.ogg", "sounds/zrk_loss_sfx.ogg",
        "sounds/hitsound.ogg",
        // the letter table and the week list
        "images/alphabet.json", "weeks/weekList.txt",
    };
    // "ready" becomes "images/ready.png". The pixel pictures of the countdown already stand in the
    // list above as ready-pixel, set-pixel and date-pixel, so the next loop adds pixel versions of
    // the four ratings only.
    for (const char* word : {"ready", "set", "go", "sick", "good", "bad", "shit"}) files.push_back(std::string("images/") + word + ".png");
    for (const char* word : {"sick", "good", "bad", "shit"}) files.push_back(std::string("images/pixelUI/") + word + "-pixel.png");
    // Both ends count, so this adds twenty files: digit 7 gives "images/num7.png" and
    // "images/pixelUI/num7-pixel.png".
    for (int digit = 0; digit <= 9; ++digit) {
        files.push_back("images/num" + std::to_string(digit) + ".png");
        files.push_back("images/pixelUI/num" + std::to_string(digit) + "-pixel.png");
    }
    // The empty suffix stands for the plain sound, so "intro3" asks for both "sounds/intro3.ogg"
    // and "sounds/intro3-pixel.ogg", eight files in all.
    for (const char* count : {"intro3", "intro2", "intro1", "introGo"})
        for (const char* suffix : {"", "-pixel"}) files.push_back(std::string("sounds/") + count + suffix + ".ogg");
    // These lie in "Hollowtinkers_2_Menu", a different folder from the "Hollowtinkers_Menu" of the
    // list above and of the gallery test.
    for (const char* key : {"Next_Kii", "MainMenu_Ek", "MainMenu_Pembo", "MainMenu_Mevvo", "Title_Kii", "M_Freeplay", "M_Settings",
                             "M_Quit", "F_Select", "F_MP", "F_Back", "F_MPPhoto", "tv_overlay"})
        files.push_back(std::string("images/Hollowtinkers_2_Menu/") + key + ".png");
    // the songs that song selection and the second main menu pick by folder
    for (const char* song : {"nocturnal-protocol", "the-lions-mouth", "morning-patrol"})
        files.push_back(std::string("data/") + song + "/" + song + "-hard.json");
    // The id is also the file name, so renaming an achievement means renaming its picture and this
    // entry together.
    for (const char* id : {"late_night_play", "ur_bad", "ur_good", "oversinging", "hype", "two_keys", "toastie", "quibb_easter_egg"})
        files.push_back(std::string("images/achievements/") + id + ".png");
    files.push_back("images/unknownMod.png");
    // Still pictures only. The animated sheets of the same folder, harborCars and harborTraffic,
    // are checked by their frame prefixes in SheetPrefixesTest.cpp, so harborTraffic appears here
    // just through its lightmap.
    for (const char* key : {"harborSkybox", "harborSkyline", "harborForegroundCity", "harborConstruction", "harborHighwayLights",
                            "harborHighwayLights_lightmap", "harborHighway", "harborSmog", "harborTraffic_lightmap", "harborForeground"})
        files.push_back(std::string("images/harborStreets/") + key + ".png");
    // The numbered sounds count from 1, with both ends included: shot1 to shot4, and no shot0. A
    // new variant needs the upper bound raised here to be covered.
    for (int n = 1; n <= 4; ++n) files.push_back("sounds/shots/shot" + std::to_string(n) + ".ogg");
    for (int n = 1; n <= 3; ++n) files.push_back("sounds/lightning/Lightning" + std::to_string(n) + ".ogg");
    for (int miss = 1; miss <= 3; ++miss) files.push_back("sounds/missnote" + std::to_string(miss) + ".ogg");
    // A missing path makes is_regular_file return false, and a folder of that name does not pass
    // either. EXPECT lets the loop go on, so one run reports all the missing files, each by its
    // relative path.
    for (const std::string& file : files) EXPECT_TRUE(std::filesystem::is_regular_file(content::shared(file))) << file;
}

// The school's swaying trees are a packer sheet: nineteen "name = x y w h" frames inside the image.
TEST(NamedAssets, PackerTreesDescribeNineteenFramesInsideTheImage) {
    // The size of the image itself bounds the frames below, so a sheet redrawn smaller than its
    // description fails.
    const auto [width, height] = content::pngSize(content::shared("images/retro/retroTrees.png"));
    std::ifstream description(content::shared("images/retro/retroTrees.txt"));
    int frames = 0;
    // Every line counts as a frame, so a blank line in the middle fails the "=" check below; the
    // line break that ends the last line adds none.
    for (std::string line; std::getline(description, line);) {
        std::string name, equals;
        // The starting values are ones the range check rejects, so a line that breaks off is
        // caught: "tree = 0 0 10" leaves h at 0, and "tree =" leaves x at -1.
        int x = -1, y = -1, w = 0, h = 0;
        // The fields are split at white space, so a name may not contain a space and the "=" needs
        // one on each side; "tree=0" would be read as a name alone, and the next field would land
        // in the place of the "=".
        std::istringstream(line) >> name >> equals >> x >> y >> w >> h;
        EXPECT_EQ(equals, "=") << line;
        // A frame may touch the right and bottom edges but not pass them: in an image 100 wide, x
        // 90 with w 10 fits and x 91 with w 10 does not.
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= width && y + h <= height) << line;
        ++frames;
    }
    // This also catches a description that could not be opened, for which the loop above runs no
    // times and reports nothing.
    EXPECT_EQ(frames, 19);
}

// Pictures need only exist, while videos are opened and their first bytes read, so an empty or
// mislabelled video file fails too.
TEST(NamedAssets, GalleryAndCutscenesHaveTheirMedia) {
    const std::string gallery = "images/Hollowtinkers_Menu/Gallery/";
    for (const char* key : {"limit", "Frontground", "ButtonLeft", "ButtonRight"})
        EXPECT_TRUE(std::filesystem::is_regular_file(content::shared(gallery + key + ".png"))) << key;
    // The pictures lie one folder deeper than the gallery's own buttons and frame, so "ok" is
    // "images/Hollowtinkers_Menu/Gallery/ImagesG/ok.png".
    for (const char* picture : {"The_Skarrow_on_the_beach", "Scrapped_TLM", "Scrapped_Ek", "Que_te_pasa", "Older_TLM",
                                "Older_sketch_of_Freeplay", "Older_MoringPatrol", "ok", "NocturnalLunnet", "NightTest",
                                "holacomoandan", "Hi", "el_inicio", "CuriBienPerron", "Chambea_dice", "GalleryMenu",
                                "Captura_de_pantalla_31981", "Screenshot"})
        EXPECT_TRUE(std::filesystem::is_regular_file(content::shared(gallery + "ImagesG/" + picture + ".png"))) << picture;

    // Videos lie under "videos/" of the assets root, not under "shared/"; each is an MP4 file.
    std::vector<std::string> videos = {"deduvezCutscene", "scorchCutscene", "darevuCutscene"};
    // The subfolder becomes part of the name, so the loop below serves both kinds:
    // "VideosG/yurpapa" leads to "videos/VideosG/yurpapa.mp4".
    for (const char* clip : {"yurpapa", "olderNP", "PemboDodov", "StopTevrik", "PUT_THE_GUN_DOWN", "WhileTheMod"})
        videos.push_back(std::string("VideosG/") + clip);
    for (const std::string& video : videos) {
        // Binary mode keeps the platform from translating line ends, which could shift the bytes
        // compared below. A file that does not open leaves the stream failed, which the check
        // after the read notices.
        std::ifstream in(content::root() / "videos" / (video + ".mp4"), std::ios::binary);
        char header[8] = {};
        in.read(header, sizeof header);
        // An MP4 file starts with a box whose first four bytes are its size and whose next four
        // are its type, "ftyp". A read of fewer than eight bytes sets the stream's fail state, so
        // short files fail here. The length 4 is given because the header has no terminating zero.
        EXPECT_TRUE(in && std::string(header + 4, 4) == "ftyp") << video;
    }
}

// The test follows the references outward from the week list: each name leads to a week file,
// whose fields in turn name the background, the characters and the song icons that must exist.
TEST(NamedAssets, WeeksNameTheirCharactersTitlesAndDifficulties) {
    std::ifstream list(content::shared("weeks/weekList.txt"));
    std::vector<std::string> weeks;
    // Blank lines are skipped, but other names are used exactly as read, so a trailing space would
    // become part of the file name and the week would not be found.
    for (std::string name; std::getline(list, name);)
        if (!name.empty()) weeks.push_back(name);
    // Without this, a missing or blank list would leave the loop nothing to check and the week
    // checks would pass unseen.
    ASSERT_FALSE(weeks.empty());
    for (const std::string& name : weeks) {
        // Most checks below print no week of their own; the trace adds its name to their failures.
        SCOPED_TRACE(name);
        const nlohmann::json week = content::readJson(content::shared("weeks/" + name + ".json"));
        // The week's own name picks its title picture, whereas the background comes from a field,
        // so several weeks can share one: "stage" there leads to
        // "images/menubackgrounds/menu_stage.png".
        EXPECT_TRUE(std::filesystem::is_regular_file(content::shared("images/storymenu/" + name + ".png")));
        EXPECT_TRUE(std::filesystem::is_regular_file(
            content::shared("images/menubackgrounds/menu_" + week["weekBackground"].get<std::string>() + ".png")));
        for (const std::string character : week["weekCharacters"]) {
            // Without the skip an empty place would ask for "images/menucharacters/.json".
            if (character.empty()) continue;  // a week may leave a place empty
            EXPECT_TRUE(std::filesystem::is_regular_file(content::shared("images/menucharacters/" + character + ".json"))) << character;
        }
        // A song is an array whose second element is the icon name; "dad" there asks for
        // "images/icons/icon-dad.png".
        for (const auto& song : week["songs"])
            EXPECT_TRUE(std::filesystem::is_regular_file(content::shared("images/icons/icon-" + song[1].get<std::string>() + ".png")));
    }
    // The difficulty pictures do not depend on a week, so they are checked once, outside the loop.
    for (const char* difficulty : {"easy", "normal", "hard"})
        EXPECT_TRUE(std::filesystem::is_regular_file(content::shared(std::string("images/menudifficulties/") + difficulty + ".png")));
}

// The credits rows are a title or blank line (one part) or a person of four parts; each language
// file opens with its name and holds only comments and phrase lines in lookup form.
TEST(NamedAssets, CreditsAndLanguageFilesKeepTheirFormats) {
    std::ifstream credits(content::shared("data/credits.txt"));
    ASSERT_TRUE(credits);
    int people = 0;
    for (std::string line; std::getline(credits, line);) {
        // Parts are separators plus one, so counting starts at 1: a blank line or a title without
        // "::" is one part, and "a::b::c::d" is four.
        int parts = 1;
        // Stepping two characters past each match keeps separators from overlapping: "::::" counts
        // as two with an empty part between them. A single colon, as in a web address, does not
        // split the row.
        for (size_t at = line.find("::"); at != std::string::npos; at = line.find("::", at + 2)) ++parts;
        EXPECT_TRUE(parts == 1 || parts == 4) << line;
        // The comparison adds 1 for a person's row and 0 for a title or blank line.
        people += parts == 4;
    }
    // A file of titles alone would satisfy the loop, so at least one person is required.
    EXPECT_GT(people, 0);

    for (const char* code : {"en-US", "es-ES"}) {
        std::ifstream language(content::shared(std::string("data/") + code + ".lang"));
        ASSERT_TRUE(language) << code;
        std::string name;
        // The first line is taken before the loop, so the language's name is not judged as a
        // phrase. A colon in it would mean that the file starts with a phrase line and the name is
        // missing.
        std::getline(language, name);
        EXPECT_EQ(name.find(':'), std::string::npos) << code << " opens with its name";
        int phrases = 0;
        for (std::string line; std::getline(language, line);) {
            if (line.empty() || line.starts_with("//")) continue;
            const size_t colon = line.find(':');
            // The checks after this cut the line at the colon, so a line without one ends the
            // whole test here, including the check of any language still to come.
            ASSERT_NE(colon, std::string::npos) << line;
            const std::string key = line.substr(0, colon);
            // A key may hold no space, capital letter or listed punctuation: "start_game" passes,
            // "Start game" fails at its first letter.
            EXPECT_EQ(key.find_first_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZ.,'!?"), std::string::npos) << "lookup form: " << key;
            // The value needs two separate quotes, the second ending the line. In a: "b" the first
            // quote is at 3 and the last position is 5, so it passes; in a: " both are 3, so it
            // fails. Trailing spaces fail as well, and an empty value in quotes passes.
            EXPECT_TRUE(line.ends_with("\"") && line.find('"', colon) < line.size() - 1) << line;
            ++phrases;
        }
        // Counted anew for each language, so a file with only a name and comments fails.
        EXPECT_GT(phrases, 0) << code;
    }
}

// "harbor-nice", a song the built-in stage lookup names, is generated with its chart and tracks.
TEST(NamedAssets, TheHarborWeekHoldsHarborNice) {
    EXPECT_TRUE(std::filesystem::is_regular_file(content::shared("data/harbor-nice/harbor-nice.json")));
    // The tracks lie under "songs/" of the assets root, while the chart lies under "shared/data/".
    EXPECT_TRUE(std::filesystem::is_regular_file(content::root() / "songs/harbor-nice/Inst.ogg"));
    // The value matches "stages/harbor.json", which the first test requires.
    EXPECT_EQ(content::readJson(content::shared("data/harbor-nice/harbor-nice.json"))["stage"], "harbor");
}

// The default library's manifest knows the generated files by their path beside the program,
// with their kinds, and keeps the engine's own entries.
TEST(NamedAssets, TheManifestListsTheContentBesideTheEnginesAssets) {
    // The manifest folder is a sibling of the assets root, and the ids inside start at their
    // common parent, hence the "assets/" that opens each of them.
    const nlohmann::json manifest = content::readJson(content::root().parent_path() / "manifest" / "default.json");
    std::map<std::string, std::string> types;
    bool engineEntries = false;
    for (const nlohmann::json& asset : manifest["assets"]) {
        // The map keeps one kind for an id; if an id came twice, the later entry would win.
        types[asset["id"]] = asset["type"];
        // Entries without a "className" give the empty default instead of an error. One entry that
        // has a class name is enough to set the flag, and later ones cannot clear it.
        engineEntries |= !asset.value("className", std::string()).empty();
    }
    EXPECT_TRUE(engineEntries);
    // The folder decides the kind as well as the extension: an .ogg file is MUSIC under "music/"
    // but SOUND under "sounds/" and "songs/".
    const std::pair<const char*, const char*> expected[] = {
        {"assets/shared/images/Hollowtinkers_Menu/New/Menu_loop.xml", "TEXT"},
        {"assets/shared/images/Hollowtinkers_Menu/New/Menu_loop.png", "IMAGE"},
        {"assets/shared/music/menuTheme.ogg", "MUSIC"},
        {"assets/shared/sounds/scrollMenu.ogg", "SOUND"},
        {"assets/songs/tutorial/Inst.ogg", "SOUND"},
        {"assets/shared/data/en-US.lang", "TEXT"},
        {"assets/videos/VideosG/yurpapa.mp4", "BINARY"},
    };
    // An id that the manifest lacks is inserted here with an empty kind, which then differs from
    // the expected one and fails. This is why the map is not const.
    for (const auto& [id, type] : expected) EXPECT_EQ(types[id], type) << id;
    // The opposite direction: whatever the manifest lists under "assets/shared/" must be on disk.
    // Ids with other beginnings, among them songs, videos and the engine's entries, are not looked
    // up.
    for (const auto& [id, type] : types) {
        if (id.starts_with("assets/shared/")) {
            EXPECT_TRUE(std::filesystem::is_regular_file(content::root().parent_path() / id)) << id;
        }
    }
}
