/*
 * Runs whole splash objects against sheets and skin files that each test writes first.
 * Construction or loadSplash chooses a sheet, takes its config from the cache or from JSON, text
 * or a scan, and adds the animations; spawnSplashNote then sets animation, colours and position,
 * and update ends the burst. Files, chart and settings must be in place before the splash that
 * reads them is made, because a loaded skin stays in the static `configs` map. That map is
 * replaced around each test. Variants and frame rates are random, so tests pass false as the last
 * spawn argument where they need a fixed variant.
 */
#include <gtest/gtest.h>

#include <set>

#include "NoteArtContent.h"
#include "backend/animation/VorpaAnimationController.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "orb/math/OrbRandom.h"
#include "runtime/ClassInfo.h"

namespace {

// Adds an empty skin cache and a fixed random seed to the content fixture, plus helpers that write
// splash sheets and read back a splash's state.
class NoteSplashTest : public NoteArtContent {
protected:
    void SetUp() override {
        NoteArtContent::SetUp();
        // The cache is static and outlives a test; a skin left under the same key would be used
        // instead of the files the next test writes.
        NoteSplash::configs = rt::make<rt::StringMap>();
        // A fixed seed makes the random variants and frame rates repeat from run to run.
        OrbG::random->set_initialSeed(7);
    }
    void TearDown() override {
        // Drops the cached records before the base fixture takes its content down.
        NoteSplash::configs = rt::make<rt::StringMap>();
        NoteArtContent::TearDown();
    }

    // A splash sheet with two frames per lane for each listed variant, leaving out `missing`.
    static void splashSheet(const std::string& key, std::initializer_list<int> variants,
                            const std::string& anim = "note splash",
                            const std::string& missing = "") {
        std::vector<Frame> frames;
        for (int n : variants)
            for (const char* lane : {"purple", "blue", "green", "red"}) {
                // The variant number runs straight into the frame digits: variant 1, frame 0 of
                // purple is named "note splash purple 10000".
                const std::string prefix = anim + " " + lane + " " + std::to_string(n);
                // `missing` is a full prefix without frame digits, such as "note splash red 2".
                // The empty default matches nothing, as a prefix contains at least its spaces and
                // lane.
                if (prefix == missing) continue;
                for (const char* f : {"0000", "0001"}) frames.push_back({prefix + f, 10, 10});
            }
        sheet(key, frames);
    }
    // Returns the record inside the splash's config, not a copy, so a write through it reaches the
    // cached skin too.
    static rt::Value animConfig(const NoteSplash& s, const std::string& name) {
        return rt::getField(rt::getField(s.config, "animations"), name);
    }
    // The placeholder lets a comparison fail with readable text when no animation is current.
    static std::string current(const NoteSplash& s) { return s.animation->get_name().value_or("<none>"); }
    static std::vector<double> uniform(const rt::Ref<platform::ShaderParameter>& p) { return p->value; }
};

TEST_F(NoteSplashTest, TheSkinSettingNamesTheDefaultSheetWithAFallback) {
    splashSheet("noteSplashes/noteSplashes", {1});
    splashSheet("noteSplashes/noteSplashes-neon-glow", {1});
    splashSheet("songs/splash", {1});
    struct Case {
        const char* setting;
        rt::Value chartSkin;
        const char* postfix;
        const char* texture;
    };
    // The postfix is the setting trimmed, in lower case, with dashes for spaces; "Vorpa" gives
    // none. It is reported even when no sheet carries it, as for "-soft-rain", where only the
    // texture falls back. A chart skin replaces the texture but not the postfix, and an empty
    // chart skin counts as not set.
    const Case cases[] = {
        {"Vorpa", rt::Value(), "", "noteSplashes/noteSplashes"},
        {" Neon Glow ", rt::Value(), "-neon-glow", "noteSplashes/noteSplashes-neon-glow"},
        {"Soft Rain", rt::Value(), "-soft-rain", "noteSplashes/noteSplashes"},  // no such sheet
        {"Vorpa", "", "", "noteSplashes/noteSplashes"},
        {"Neon Glow", "songs/splash", "-neon-glow", "songs/splash"},
    };
    for (const Case& c : cases) {
        ClientPrefs::data->splashSkin = c.setting;
        PlayState::SONG = chart({{"splashSkin", c.chartSkin}});
        EXPECT_EQ(NoteSplash::getSplashSkinPostfix(), c.postfix);
        auto splash = rt::make<NoteSplash>();
        EXPECT_EQ(splash->texture, c.texture) << c.setting;
        // The cache key is the sheet really used with "images/" in front, so a fallback is stored
        // under the default sheet's key.
        EXPECT_TRUE(NoteSplash::configs->exists(std::string("images/") + c.texture));
    }
}

TEST_F(NoteSplashTest, SheetsWithoutFilesAreScannedForCompleteVariants) {
    splashSheet("noteSplashes/noteSplashes", {1, 2});
    auto splash = rt::make<NoteSplash>();
    EXPECT_EQ(splash->maxAnims, 2);
    const char* names[] = {"purple", "blue", "green", "red", "purple2", "blue2", "green2", "red2"};
    // noteData 0 to 3 are the lanes of the first variant and 4 to 7 those of the second.
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(splash->noteDataMap->get(i).toString(), names[i]);
        // Animations are added with the higher of the default rates, 22 and 26; the rate for a
        // burst is drawn at spawn.
        EXPECT_EQ(splash->animation->getByName(names[i])->frameRate, 26);
        EXPECT_FALSE(splash->animation->getByName(names[i])->looped);
        EXPECT_EQ(rt::getField(animConfig(*splash, names[i]), "offsets").toString(), "[0,0]");
    }

    // Without "note splash red 2" the second variant is incomplete, so maxAnims falls to 1 and
    // purple2 is not added, although its own frames are in the sheet. Loading also has to clear
    // the purple2 left by the previous skin.
    splashSheet("other/partial", {1, 2}, "note splash", "note splash red 2");
    splash->loadSplash("other/partial");
    EXPECT_EQ(splash->maxAnims, 1);
    EXPECT_FALSE(splash->animation->exists("purple2"));
}

TEST_F(NoteSplashTest, TextAndJsonFilesDescribeTheSkin) {
    // The frames start with "hit" instead of the usual "note splash", so two variants are found
    // only if the prefix from the text file is used.
    splashSheet("noteSplashes/noteSplashes", {1, 2}, "hit");
    write("mods/images/noteSplashes/noteSplashes.txt", "hit\r\n20 24\r\n1 1\r\n2 2\r\n3 3\r\n");
    auto splash = rt::make<NoteSplash>();
    EXPECT_EQ(splash->maxAnims, 2);
    // The three pairs are dealt out in noteData order and start over, so index 3 (red) gets [1,1]
    // again.
    const char* expected[] = {"[1,1]", "[2,2]", "[3,3]", "[1,1]", "[2,2]", "[3,3]", "[1,1]", "[2,2]"};
    for (int32_t i = 0; i < 8; ++i) {
        const rt::Value anim = animConfig(*splash, splash->noteDataMap->get(i).toString());
        EXPECT_EQ(rt::getField(anim, "offsets").toString(), expected[i]);
        EXPECT_EQ(rt::getField(anim, "fps").toString(), "[20,24]");
    }

    // A JSON file wins over the text form; its records are used as written.
    splashSheet("json/skin", {1});
    write("mods/images/json/skin.json",
          R"({"scale": 0.5, "allowRGB": true, "allowPixel": true, "animations": {
               "a": {"name": "a", "prefix": "note splash purple 1", "noteData": 0, "fps": [10, 12], "offsets": [4, -2]},
               "b": {"name": "b", "prefix": "note splash blue 1", "noteData": 1, "fps": [10, 12], "indices": [1]},
               "c": {"name": "c", "prefix": "note splash green 1", "noteData": 4, "fps": [10, 12]},
               "d": {"name": "", "prefix": "note splash red 1", "noteData": 3, "fps": [10, 12]}}})");
    write("mods/images/json/skin.txt", "ignored");
    splash->loadSplash("json/skin");
    // "c" has noteData 4, the second variant of lane 0, which makes the count 2 although no lane
    // has both.
    EXPECT_EQ(splash->maxAnims, 2);
    EXPECT_DOUBLE_EQ(splash->scale->x, 0.5);
    EXPECT_EQ(splash->animation->getByName("a")->frameRate, 12);
    // Sheet frames are numbered purple 0 and 1, blue 2 and 3. Index 1 selects the blue frame whose
    // name ends in 0001, which is sheet frame 3.
    EXPECT_EQ(rt::Value(splash->animation->getByName("b")->frames).toString(), "[3]");  // "...blue 10001"
    EXPECT_FALSE(splash->animation->exists(""));
    // "d" has an empty name, so it gets neither an animation nor an entry for its lane.
    EXPECT_TRUE(splash->noteDataMap->get(3).isNull());

    splash->inEditor = true;  // keeps the loaded skin at spawn
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    EXPECT_EQ(current(*splash), "a");
    // The base offset is 10 on both axes and the skin's pair is added: 10 + 4 = 14 and 10 - 2 = 8.
    EXPECT_DOUBLE_EQ(splash->offset->x, 14);
    EXPECT_DOUBLE_EQ(splash->offset->y, 8);
    // The rate is drawn from the skin's range at spawn, both ends included, so each whole number
    // from 10 to 12 is accepted.
    const double rate = splash->animation->get_curAnim()->frameRate;
    EXPECT_TRUE(rate == 10 || rate == 11 || rate == 12) << rate;
}

TEST_F(NoteSplashTest, DamagedJsonAndMissingRatesAreReportedAndFallBack) {
    splashSheet("noteSplashes/noteSplashes", {1});
    write("mods/images/noteSplashes/noteSplashes.json", "{\"scale\": 1, \"animations\": {");
    auto splash = rt::make<NoteSplash>();
    EXPECT_EQ(splash->maxAnims, 1);  // the sheet was scanned instead
    // Searches all the lines, because the report need not be the only one written while the splash
    // is made.
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
        return line.find("images/noteSplashes/noteSplashes.json") != std::string::npos;
    }));

    // Leaves only the reports of the next load to be counted.
    traces.clear();
    splashSheet("json/norates", {1});
    write("mods/images/json/norates.json",
          R"({"scale": 1, "allowRGB": false,
              "animations": {"a": {"name": "a", "prefix": "note splash purple 1", "noteData": 0}}})");
    splash->loadSplash("json/norates");
    EXPECT_EQ(traces.size(), 1u);
    EXPECT_EQ(splash->animation->getByName("a")->frameRate, 26);
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    // No exact value can be expected, as the rate is drawn at random between the defaults.
    const double rate = splash->animation->get_curAnim()->frameRate;
    EXPECT_GE(rate, 22);
    EXPECT_LE(rate, 26);
}

TEST_F(NoteSplashTest, ASkinIsReadOnceAndItsCachedRecordIsShared) {
    splashSheet("noteSplashes/noteSplashes", {1});
    write("mods/images/noteSplashes/noteSplashes.txt", "note splash\n20 24");
    auto first = rt::make<NoteSplash>();
    // With the text file gone, a fresh read would scan the sheet and give [22,26]; the [20,24]
    // below can come only from the cache.
    std::filesystem::remove("mods/images/noteSplashes/noteSplashes.txt");
    auto second = rt::make<NoteSplash>();
    EXPECT_EQ(second->config, first->config);
    EXPECT_EQ(rt::getField(animConfig(*second, "purple"), "fps").toString(), "[20,24]");

    // Changes the shared record through the first splash. The third builds its animations from
    // that record, so its blue one now shows purple's frames. Editing one splash's config
    // therefore affects splashes made later with the same skin.
    rt::setField(animConfig(*first, "blue"), "prefix", "note splash purple 1");
    auto third = rt::make<NoteSplash>();
    EXPECT_EQ(third->animation->getByName("blue")->frames->items, third->animation->getByName("purple")->frames->items);
}

TEST_F(NoteSplashTest, SpawnsPickAVariantOfTheLane) {
    splashSheet("noteSplashes/noteSplashes", {1, 2, 3});
    auto splash = rt::make<NoteSplash>();
    ASSERT_EQ(splash->maxAnims, 3);
    std::set<int32_t> seen;
    // Lane 2 has noteData 2, 2 + 4 = 6 and 2 + 8 = 10. Sixty draws are ample to meet all three,
    // and the seed keeps the result the same on each run.
    for (int i = 0; i < 60; ++i) {
        splash->spawnSplashNote(0, 0, 2);
        seen.insert(splash->noteData);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{2, 6, 10}));
    // With the random choice off, noteData stays the lane itself and the first variant plays.
    splash->spawnSplashNote(0, 0, 2, nullptr, false);
    EXPECT_EQ(current(*splash), "green");
    EXPECT_TRUE(splash->spawned);
    EXPECT_DOUBLE_EQ(splash->alpha, 0.6);
    // The scanned skin's pair is [0,0], which leaves the base offset of 10.
    EXPECT_DOUBLE_EQ(splash->offset->x, 10);
    EXPECT_EQ(splash->texture, "noteSplashes/noteSplashes");

    // `maxAnims` keeps noteData within the variants, also when scripts write it.
    splash->noteData = 11;
    // Two variants allow noteData 0 to 7. 11 becomes 3 (11 - 8), which keeps the lane, where
    // cutting it to 7 would only keep it by chance.
    rt::setProperty(rt::Value(splash), "maxAnims", 2);
    EXPECT_EQ(splash->noteData, 3);
}

TEST_F(NoteSplashTest, ASplashEndsWithItsAnimationOrWhenNothingPlays) {
    splashSheet("noteSplashes/noteSplashes", {1});
    auto splash = rt::make<NoteSplash>();
    splash->spawnSplashNote(0, 0, 1, nullptr, false);
    // Two frames last at most 2 / 22, about 0.09 seconds, so one step of 0.2 finishes the
    // animation.
    splash->update(0.2);
    EXPECT_FALSE(splash->exists);
    EXPECT_FALSE(splash->spawned);

    // A spawn whose noteData has no animation: with nothing current, and also with the earlier
    // burst's animation still current and finished, the splash ends after `buggedKillTime`.
    for (const bool playedBefore : {false, true}) {
        auto idle = rt::make<NoteSplash>();
        if (playedBefore) {
            idle->spawnSplashNote(0, 0, 0, nullptr, false);
            idle->update(0.2);
            // The first burst has ended and cleared `exists`, so the splash is brought back before
            // it is used again.
            idle->revive();
        }
        // One variant covers noteData 0 to 3, so 9 has no animation to play.
        idle->spawnSplashNote(0, 0, 9, nullptr, false);
        // 0.3 seconds is below the limit of 0.5; the next step brings the total to 0.55 and ends
        // the splash.
        idle->update(0.3);
        EXPECT_TRUE(idle->exists) << playedBefore;
        idle->update(0.25);
        EXPECT_FALSE(idle->exists) << playedBefore;
        EXPECT_FALSE(idle->spawned);
    }
}

// Without even the default sheet the splash has nothing to play and ends like one that found no
// animation.
TEST_F(NoteSplashTest, ASplashWithoutAnySheetEndsQuietly) {
    // Neither the requested sheet nor the default exists. The texture still takes the default's
    // name, while the frames stay null.
    auto splash = rt::make<NoteSplash>(0, 0, "missing/skin");
    EXPECT_EQ(splash->texture, "noteSplashes/noteSplashes");
    EXPECT_EQ(splash->frames, nullptr);
    EXPECT_EQ(splash->maxAnims, 0);
    // The random choice is left on here, so spawning also has to cope with maxAnims being 0.
    splash->spawnSplashNote(0, 0, 3);
    EXPECT_TRUE(splash->spawned);
    // The step equals the limit exactly, so reaching it is enough to end the splash.
    splash->update(0.5);
    EXPECT_FALSE(splash->exists);
}

TEST_F(NoteSplashTest, SplashesFollowTheirReceptor) {
    splashSheet("noteSplashes/noteSplashes", {1});
    sheet("noteSkins/NOTE_assets", {{"arrowLEFT0000", 20, 20}});
    auto strum = rt::make<StrumNote>(100, 50, 0, 1);
    auto splash = rt::make<NoteSplash>();
    // Set before the spawn, because the spawn already takes its position from the receptor: the 5,
    // 5 passed below has no effect.
    splash->babyArrow = strum;
    splash->spawnSplashNote(5, 5, 0, nullptr, false);
    // With a lane width of 112 the splash lands at x = 100 - 106.4 = -6.4 and y = 50 - 112 = -62.
    EXPECT_DOUBLE_EQ(splash->x, 100 - 0.95 * 112);
    EXPECT_DOUBLE_EQ(splash->y, 50 - 112);
    strum->setPosition(300, 20);
    // The step is far shorter than the animation, so the splash is still alive and follows the
    // moved receptor.
    splash->update(0.01);
    EXPECT_DOUBLE_EQ(splash->x, 300 - 0.95 * 112);
    EXPECT_DOUBLE_EQ(splash->y, 20 - 112);
    splash->copyX = splash->copyY = false;
    strum->setPosition(0, 0);
    splash->update(0.01);
    // With copying off, x stays at 300 - 106.4 = 193.6 although the receptor has moved to 0.
    EXPECT_DOUBLE_EQ(splash->x, 300 - 0.95 * 112);
}

TEST_F(NoteSplashTest, ColoursComeFromTheSkinTheSettingsOrTheLanePalette) {
    splashSheet("noteSplashes/noteSplashes", {1});
    const std::string animations =
        R"("animations": {"p": {"name": "p", "prefix": "note splash purple 1", "noteData": 0, "fps": [24, 24]}})";
    // `rest` is a bare list of JSON members without braces, joined after the scale and the shared
    // animation.
    const auto skin = [&](const std::string& key, const std::string& rest) {
        splashSheet(key, {1});
        write("mods/images/" + key + ".json", "{\"scale\": 1, " + animations + ", " + rest + "}");
    };
    skin("rgb/off", R"("allowRGB": false, "allowPixel": true)");
    // Channels are limited to 0 to 255: 255.9 gives full red, -4 gives 0, and a value that is not
    // a number gives 0.
    skin("rgb/red", R"("allowRGB": true, "allowPixel": true, "rgb": [{"r": 255.9, "g": -4, "b": "x"}])");
    skin("rgb/lane",
         R"("allowRGB": true, "allowPixel": false, "rgb": [null, null, {"r": 300, "g": 0, "b": 0}, {"r": 1}])");
    auto splash = rt::make<NoteSplash>();
    splash->inEditor = true;  // keeps the loaded skin at spawn

    splash->loadSplash("rgb/off");
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    // A `mult` of 0 turns recolouring off, so the sheet shows its own colours.
    EXPECT_EQ(uniform(splash->rgbShader->shader->mult), std::vector<double>{0});

    splash->loadSplash("rgb/red");
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    // The list's entries stand for the shader's r, g and b colours in that order. Only the first
    // is given, so the other two stay pure green and pure blue.
    EXPECT_EQ(uniform(splash->rgbShader->shader->r), (std::vector<double>{1, 0, 0}));
    EXPECT_EQ(uniform(splash->rgbShader->shader->g), (std::vector<double>{0, 1, 0}));
    EXPECT_EQ(uniform(splash->rgbShader->shader->b), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(uniform(splash->rgbShader->shader->mult), std::vector<double>{1});

    // Null entries take the player's lane colours; the fourth entry is ignored.
    splash->loadSplash("rgb/lane");
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    // Splits a 0xRRGGBB colour into the 0 to 1 values the shader holds; 0xFF0000 becomes {1, 0,
    // 0}.
    const auto channels = [](uint32_t c) {
        return std::vector<double>{((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0};
    };
    EXPECT_EQ(uniform(splash->rgbShader->shader->r), channels(0xC24B99));
    EXPECT_EQ(uniform(splash->rgbShader->shader->g), channels(0xFFFFFF));
    // This is the skin's third entry, with its red of 300 limited to 255.
    EXPECT_EQ(uniform(splash->rgbShader->shader->b), channels(0xFF0000));

    // Without an rgb list the lane's shared palette is copied.
    splash->loadSplash("noteSplashes/noteSplashes");
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    EXPECT_EQ(uniform(splash->rgbShader->shader->r), channels(0xC24B99));
}

TEST_F(NoteSplashTest, PixelStagesPixelateWhereTheSkinAllowsIt) {
    splashSheet("noteSplashes/noteSplashes", {1});
    splashSheet("smooth/skin", {1});
    write("mods/images/smooth/skin.json",
          R"({"scale": 1, "allowRGB": true, "allowPixel": false, "animations": {}})");
    // The stage is set before the splash is made, and each spawn below combines it with the skin's
    // `allowPixel`.
    PlayState::set_stageUI("pixel");
    auto splash = rt::make<NoteSplash>();
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    EXPECT_EQ(splash->rgbShader->pixelAmount, 6);
    EXPECT_FALSE(splash->antialiasing);

    splash->inEditor = true;
    splash->loadSplash("smooth/skin");
    // The skin has no animations, yet the spawn still has to apply its pixel setting.
    splash->spawnSplashNote(0, 0, 0, nullptr, false);
    // An amount of 1 means no pixelation. The same splash had 6 and no antialiasing before, so a
    // spawn must set both again.
    EXPECT_EQ(splash->rgbShader->pixelAmount, 1);
    EXPECT_TRUE(splash->antialiasing);
}

TEST_F(NoteSplashTest, TheNotesSplashDataShapesTheBurst) {
    splashSheet("noteSplashes/noteSplashes", {1});
    splashSheet("notes/own", {1});
    splashSheet("songs/splash", {1});
    // The chart skin is the splash's default here, which makes the note's own texture below
    // visible as an override.
    PlayState::SONG = chart({{"splashSkin", "songs/splash"}});
    auto note = rt::make<Note>(0, 2);
    // Refers to the note's own record, so each change below is seen by the next spawn; values set
    // earlier stay unless they are replaced.
    rt::Record& data = *note->noteSplashData;
    auto splash = rt::make<NoteSplash>();
    EXPECT_EQ(splash->texture, "songs/splash");

    data.set("disabled", true);
    // A disabled note stops the spawn before the splash is marked as spawned.
    splash->spawnSplashNote(0, 0, 0, note);
    EXPECT_FALSE(splash->spawned);
    data.set("disabled", false);

    data.set("texture", "notes/own");
    data.set("a", 0.25);
    data.set("antialiasing", false);
    // Script integers have 32 bits, so the colour is stored as a negative number with the same
    // bits. Its top byte is alpha; the rest is full green.
    data.set("r", int32_t(0xFF00FF00));
    splash->spawnSplashNote(0, 0, 0, note, false);
    EXPECT_EQ(splash->texture, "notes/own");
    // The call passes lane 0, but the note's lane 2 decides the animation.
    EXPECT_EQ(current(*splash), "green");
    EXPECT_DOUBLE_EQ(splash->alpha, 0.25);
    EXPECT_FALSE(splash->antialiasing);
    EXPECT_EQ(uniform(splash->rgbShader->shader->r), (std::vector<double>{0, 1, 0}));

    // The lane's shared palette, when the note asks for it, takes the place of its own colours.
    Note::globalRgbShaders->get(2).as<RGBPalette>()->set_b(0xFF000000);
    data.set("useGlobalShader", true);
    splash->spawnSplashNote(0, 0, 0, note, false);
    EXPECT_EQ(uniform(splash->rgbShader->shader->b), (std::vector<double>{0, 0, 0}));
    // `useGlobalShader` is still true, so this also shows that switching recolouring off takes
    // precedence over the palette choice.
    data.set("useRGBShader", false);
    splash->spawnSplashNote(0, 0, 0, note, false);
    EXPECT_EQ(uniform(splash->rgbShader->shader->mult), std::vector<double>{0});

    // In the editor the loaded skin stays and the palette comes from the skin.
    splash->inEditor = true;
    // The previous spawns left "notes/own" loaded, so the chart's sheet is loaded again before
    // checking that it stays.
    splash->loadSplash("songs/splash");
    splash->spawnSplashNote(0, 0, 0, note, false);
    EXPECT_EQ(splash->texture, "songs/splash");
    // The note still asks for no recolouring; a `mult` of 1 shows that its data is ignored in the
    // editor.
    EXPECT_EQ(uniform(splash->rgbShader->shader->mult), std::vector<double>{1});
    note->destroy();
}

TEST_F(NoteSplashTest, ScriptsReachSplashesAndTheirStaticsByName) {
    splashSheet("noteSplashes/noteSplashes", {1});
    const rt::Value cls(NoteSplash::staticClass());
    // Only x and y are passed, so the skin argument takes its default, as it would for a script.
    const rt::Value splash = NoteSplash::staticClass()->construct(std::vector<rt::Value>{1.0, 2.0});
    ASSERT_NE(splash.as<NoteSplash>(), nullptr);
    EXPECT_EQ(rt::getField(splash, "x").toFloat(), 1);
    EXPECT_NE(dynamic_cast<VorpaAnimationController*>(splash.as<NoteSplash>()->animation.get()), nullptr);
    // Both names must refer to one shader object, or palette changes would not reach what is
    // drawn.
    EXPECT_EQ(splash.as<NoteSplash>()->shader, splash.as<NoteSplash>()->rgbShader->shader);
    EXPECT_EQ(rt::getField(cls, "buggedKillTime").toFloat(), 0.5);
    EXPECT_EQ(rt::getField(cls, "defaultNoteSplash").toString(), "noteSplashes/noteSplashes");
    EXPECT_TRUE(rt::getField(cls, "configs").asStringMap()->exists("images/noteSplashes/noteSplashes"));

    const rt::Value config = rt::callMethod(cls, "createConfig", {});
    rt::callMethod(cls, "addAnimationToConfig",
                   std::vector<rt::Value>{config, 2.0, "only", "note splash blue 1",
                                          rt::make<rt::Array>(std::vector<rt::Value>{24, 24}),
                                          rt::make<rt::Array>(std::vector<rt::Value>{0, 0}), rt::make<rt::Array>(), 1});
    // Assigning through the property runs the setter, which rebuilds the lane map and applies the
    // scale. Writing the field without it would leave both at the old skin's values.
    rt::setProperty(splash, "config", config);
    EXPECT_EQ(splash.as<NoteSplash>()->noteDataMap->get(1).toString(), "only");
    EXPECT_DOUBLE_EQ(splash.as<NoteSplash>()->scale->x, 2);
    EXPECT_TRUE(rt::callMethod(splash, "checkForAnim", std::vector<rt::Value>{"note splash red"}).toBool());
    // The text has to match from the start of a frame name: "splash red" occurs inside "note
    // splash red 10000" but does not begin it.
    EXPECT_FALSE(rt::callMethod(splash, "checkForAnim", std::vector<rt::Value>{"splash red"}).toBool());
}

}  // namespace
