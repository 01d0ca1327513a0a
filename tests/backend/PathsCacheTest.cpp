/*
 * Follows images and sounds from their first request through caching to clearing. Paths keeps
 * loaded assets in static maps and notes requests in localTrackedAssets, and the clearing calls
 * compare the two to decide what stays. clearStoredMemory handles the sounds and untracked
 * graphics and then empties the request list, while clearUnusedMemory drops tracked graphics that
 * were not requested since. Order therefore matters: an asset has to be asked for again after one
 * clear to survive the next. The rest covers fallbacks, translated keys and graphics still on
 * screen.
 */
#include <cstring>

#include "ContentTree.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/system/OrbAssets.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/group/OrbGroup.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

// Tracking maps and lists emptied before and after each test, the graphics cache too.
class PathsCacheTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        clearTracking();
    }
    void TearDown() override {
        clearTracking();
        // One test installs a game with its own state tree; it is let go here so later tests do
        // not find it.
        OrbG::game = nullptr;
        ContentTree::TearDown();
    }
    static void clearTracking() {
        Paths::currentTrackedAssets = rt::make<rt::StringMap>();
        Paths::currentTrackedSounds = rt::make<rt::StringMap>();
        Paths::localTrackedAssets = rt::make<rt::Array>();
        Paths::dumpExclusions = rt::make<rt::Array>();
        // A standing exclusion that the clearing test relies on: its menu music survives, and its
        // count of exclusions starts from one.
        Paths::dumpExclusions->push("assets/shared/music/menuTheme.ogg");
        OrbG::bitmap->reset();
    }
    // Lists the requests in the order they were made, repeats included.
    static std::vector<std::string> local() {
        std::vector<std::string> out;
        for (const rt::Value& v : Paths::localTrackedAssets->items) out.push_back(v.toString());
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(PathsCacheTest, ImagesAreTrackedUnderTheirKey) {
    png("mods/m/images/hero.png");
    Mods::currentModDirectory = "m";
    rt::Ref<OrbGraphic> first = Paths::image("hero");
    ASSERT_TRUE(first);
    // These two flags keep the graphic in the cache when no sprite uses it, which leaves its
    // removal to the clearing calls.
    EXPECT_TRUE(first->persist);
    EXPECT_FALSE(first->destroyOnNoUse);
    EXPECT_EQ(Paths::image("hero", std::string("week1")), first) << "one entry per key, whatever the folder";
    // A request served from the cache is noted as well, so the key appears twice.
    EXPECT_EQ(local(), (Names{"images/hero.png", "images/hero.png"}));
    EXPECT_EQ(OrbG::bitmap->get("images/hero.png"), first);
}

TEST_F(PathsCacheTest, StoreOnlyImagesLoadAndMissingOnesAreReported) {
    png("lib/images/store.png", 0xFF00FF00);
    // The asset's name and its file differ, and nothing lies on disk under the name. The green
    // pixel below shows that the store's file was used.
    std::vector<platform::AssetLibrary::Asset> assets{{"assets/shared/images/store.png", "lib/images/store.png", "IMAGE", ""}};
    platform::Assets::registerLibrary("default", rt::make<platform::AssetLibrary>(".", assets));
    rt::Ref<OrbGraphic> store = Paths::image("store");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->bitmap->getPixel32(0, 0), 0xFF00FF00u);

    write("assets/shared/images/broken.png", "not a png");
    // An absent file and one that does not decode give the same result: null, one report and no
    // entry in the map.
    for (const char* key : {"nowhere", "broken"}) {
        traces.clear();
        EXPECT_FALSE(Paths::image(key));
        ASSERT_EQ(traces.size(), 1u);
        const std::string k = std::string("images/") + key + ".png";
        EXPECT_EQ(traces[0], "Bitmap not found: assets/shared/" + k + " | key: " + k);
        EXPECT_FALSE(Paths::currentTrackedAssets->exists(k));
    }
    // The two failed images left no note in the request list.
    EXPECT_EQ(local(), (Names{"images/store.png"}));
}

TEST_F(PathsCacheTest, SoundsByResolvedPathAndMissingOnes) {
    wav("assets/shared/sounds/hit.ogg");
    wav("mods/m/songs/my-song/Voices-Player.ogg");
    Mods::currentModDirectory = "m";
    rt::Ref<platform::Sound> hit = Paths::sound("hit");
    ASSERT_TRUE(hit);
    EXPECT_EQ(Paths::sound("hit"), hit);
    // Sounds are tracked by their resolved path, images by their key.
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/sounds/hit.ogg"));
    // The song title becomes the folder my-song, losing its exclamation mark, and the postfix is
    // joined to the file name with a hyphen.
    EXPECT_TRUE(Paths::voices("My Song!", std::string("Player")));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("mods/m/songs/my-song/Voices-Player.ogg"));

    traces.clear();
    Paths::music("none");
    EXPECT_EQ(traces, (Names{"SOUND NOT FOUND: music/none, PATH: null"}));
    EXPECT_FALSE(Paths::currentTrackedSounds->exists("assets/shared/music/none.ogg"));
    traces.clear();
    // Missing voices return null without a report, unlike the missing music above.
    EXPECT_FALSE(Paths::voices("My Song"));
    EXPECT_TRUE(traces.empty());
    // The path is noted as requested even though no file was found.
    EXPECT_EQ(local().back(), "assets/songs/my-song/Voices.ogg");
}

TEST_F(PathsCacheTest, ASoundThatDoesNotDecodeIsRetriedAndReportedOnce) {
    write("assets/shared/sounds/broken.ogg", "not a sound at all");
    const rt::Ref<platform::Sound> beep = OrbAssets::getSound("orb/sounds/beep");
    EXPECT_EQ(Paths::sound("broken"), beep);
    // The second request tries the file again, because the beep that stands in is not stored under
    // the path. The report still appears once.
    EXPECT_EQ(Paths::sound("broken"), beep);
    EXPECT_FALSE(Paths::currentTrackedSounds->exists("assets/shared/sounds/broken.ogg"));
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "SOUND NOT DECODED: assets/shared/sounds/broken.ogg"), 1);

    // A good file now replaces the broken one, and the next request picks it up without any
    // clearing.
    wav("assets/shared/sounds/broken.ogg");
    const rt::Ref<platform::Sound> repaired = Paths::sound("broken");
    ASSERT_TRUE(repaired);
    EXPECT_NE(repaired, beep);
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/sounds/broken.ogg"));
}

TEST_F(PathsCacheTest, SoundRandomStaysInItsRange) {
    for (int n = 1; n <= 3; ++n) wav("assets/shared/sounds/miss" + std::to_string(n) + ".ogg");
    traces.clear();
    // A number outside 1 to 3 would ask for a file that does not exist and leave a trace. Forty
    // draws miss one of the three sounds with a chance of less than one in three million, so the
    // size check below is reliable.
    for (int i = 0; i < 40; ++i) Paths::soundRandom("miss", 1, 3);
    EXPECT_TRUE(traces.empty()) << "a sound outside 1..3 was asked for";
    EXPECT_EQ(Paths::currentTrackedSounds->size(), 3u);
}

TEST_F(PathsCacheTest, ClearingKeepsRequestedAndExcludedAssets) {
    png("assets/shared/images/kept.png");
    png("assets/shared/images/old.png");
    png("assets/shared/images/excluded.png");
    wav("assets/shared/music/menuTheme.ogg");
    wav("assets/shared/sounds/old.ogg");
    wav("assets/shared/sounds/new.ogg");
    // Made directly in the cache, so Paths has no entry for it. Its persist flag must not save it
    // from clearStoredMemory.
    rt::Ref<OrbGraphic> untracked = OrbG::bitmap->create(2, 2, 0xFFFFFFFF, false, "untracked");
    untracked->persist = true;
    Paths::image("old");
    Paths::image("excluded");
    Paths::excludeAsset("images/excluded.png");
    // A second exclusion of the same key adds nothing: the menu music and this image make two.
    Paths::excludeAsset("images/excluded.png");
    EXPECT_EQ(Paths::dumpExclusions->length(), 2);
    Paths::music("menuTheme");
    Paths::sound("old");

    Paths::clearStoredMemory();
    EXPECT_FALSE(OrbG::bitmap->get("untracked")) << "graphics not loaded through Paths go";
    EXPECT_TRUE(local().empty());
    // The old sound was requested before this clear, so it survives this one and goes at the next.
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/sounds/old.ogg"));

    Paths::image("kept");
    Paths::sound("new");
    // Since the last clear just "kept" and "new" were requested. The old sound goes, and the menu
    // music stays because it is excluded.
    Paths::clearStoredMemory();
    EXPECT_FALSE(Paths::currentTrackedSounds->exists("assets/shared/sounds/old.ogg"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/sounds/new.ogg"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/music/menuTheme.ogg"));

    // The clear above emptied the request list, so the image has to be requested again before the
    // unused graphics are dropped.
    Paths::image("kept");
    Paths::clearUnusedMemory();
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/kept.png"));
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/excluded.png"));
    EXPECT_FALSE(Paths::currentTrackedAssets->exists("images/old.png"));
    EXPECT_FALSE(OrbG::bitmap->get("images/old.png"));

    // Run back to back, the first call empties the request list and the second then finds "kept"
    // unrequested.
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    EXPECT_EQ(Paths::currentTrackedAssets->size(), 1u) << "only the excluded graphic stays";
}

TEST_F(PathsCacheTest, FreeingGraphicsKeepsWhatTheStateShows) {
    for (const char* name : {"inGroup", "inSub", "deep", "hidden"}) png(std::string("assets/shared/images/") + name + ".png");
    OrbG::game = rt::make<OrbGame>(64, 48);
    auto state = rt::make<OrbState>();
    // Sets the state directly, without a state switch, so the tree holds just what this test
    // builds.
    OrbG::game->_state = state;
    // Loads through Paths, so the graphic is tracked, and puts it on a sprite.
    auto show = [](const char* key) {
        auto sprite = rt::make<OrbSprite>();
        sprite->loadGraphic(rt::Value(Paths::image(key)));
        return sprite;
    };
    auto group = rt::make<OrbGroup>();
    group->add(show("inGroup").get());
    state->add(group.get());
    auto sub = rt::make<OrbSubState>();
    sub->add(show("inSub").get());
    auto subSub = rt::make<OrbSubState>();
    subSub->add(show("deep").get());
    sub->subState = subSub;
    state->subState = sub;
    // Tracked but placed on no sprite, so nothing protects it.
    Paths::image("hidden");

    // What counts as shown is the state's members, groups included, and those of its direct
    // substate. The substate inside that one is not searched, so "deep" is freed along with
    // "hidden".
    Paths::freeGraphicsFromMemory();
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/inGroup.png"));
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/inSub.png"));
    EXPECT_FALSE(Paths::currentTrackedAssets->exists("images/deep.png"));
    EXPECT_FALSE(Paths::currentTrackedAssets->exists("images/hidden.png"));
}

}  // namespace

// A language file's asset entries redirect images, sounds and fonts; the translated key is the
// one tracked, so a preloaded translated image is found again.
TEST_F(PathsCacheTest, LanguageEntriesRedirectImagesSoundsAndFonts) {
    // There is no plain sign.png, so the image can be found through the translated key alone.
    png("assets/shared/images/sign-de.png", 0xFF0000FF);
    wav("assets/shared/sounds/hello-de.ogg");
    write("assets/fonts/vcr-de.ttf");
    Language::phrases = rt::make<rt::StringMap>();
    // Image and sound entries are written without an extension, and Paths adds it after
    // translating. The font entry carries its own.
    Language::phrases->set("images/sign", "images/sign-de");
    Language::phrases->set("sounds/hello", "sounds/hello-de");
    Language::phrases->set("fonts/vcr.ttf", "fonts/vcr-de.ttf");

    rt::Ref<OrbGraphic> sign = Paths::image("sign");
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->bitmap->getPixel32(0, 0), 0xFF0000FFu);
    EXPECT_TRUE(Paths::currentTrackedAssets->exists("images/sign-de.png"));
    EXPECT_EQ(Paths::image("sign"), sign) << "found again under the translated key";
    EXPECT_TRUE(Paths::sound("hello"));
    EXPECT_TRUE(Paths::currentTrackedSounds->exists("assets/shared/sounds/hello-de.ogg"));
    EXPECT_EQ(Paths::font("vcr.ttf"), "assets/fonts/vcr-de.ttf");
    // clearTracking does not touch the phrases, so the redirects are removed here.
    Language::phrases = rt::make<rt::StringMap>();
}
