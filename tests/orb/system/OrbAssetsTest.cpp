/*
 * Runs the asset helpers against real libraries on disk: the build's own one and small ones that
 * the tests write into a temporary folder. The helpers take a source in several forms (an object,
 * a class, an id or plain text), so most tests walk through the forms and check which give a
 * result, which give null and which raise an error. Libraries, the default sound extension and the
 * error style's flag are global, so each test that changes one puts it back. The logo test stands
 * apart: it needs no library and checks drawn pixels through the GL fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "../../platform/GlFixture.h"
#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/GraphicVirtualInput.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/OrbJsonAsset.h"
#include "orb/system/OrbXmlAsset.h"
#include "orb/system/VirtualInputData.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

using platform::Assets;
using platform::BitmapData;

namespace {

// The build's "default" library and a small "docs" library of a JSON and an XML file.
class OrbAssetsTest : public ::testing::Test {
protected:
    // Each file is written by a temporary stream that closes at the end of its statement, so its
    // contents are on disk before the library that lists it is loaded. A failed ASSERT here skips
    // the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "data.json") << R"({"fromFile": true})";
        std::ofstream(folder_ / "data.xml") << "<fromFile/>";
        std::ofstream(folder_ / "docs.json")
            << R"({"rootPath": ".", "assets": [{"id": "data.json", "path": "data.json", "type": "TEXT"},
                                              {"id": "data.xml", "path": "data.xml", "type": "TEXT"}]})";
        ASSERT_TRUE(Assets::loadLibrary("docs", (folder_ / "docs.json").string()));
    }
    void TearDown() override {
        Assets::unloadLibrary("docs");
        Assets::unloadLibrary("default");
        std::filesystem::remove_all(folder_);
    }

    // The process id keeps test programs running at the same time out of each other's folder.
    // Within one process the path is the same for each test, which is why TearDown removes the
    // folder.
    const std::filesystem::path folder_ = std::filesystem::temp_directory_path() / ("orb_assets_test_" + std::to_string(::getpid()));
};

// Wraps a class itself as a value, through its Object base, so that it can be passed where a
// source is expected.
rt::Value classValue(const rt::ClassInfo* info) { return rt::Value(static_cast<const rt::Object*>(info)); }

}  // namespace

TEST_F(OrbAssetsTest, ResolveKeyForEachSourceForm) {
    auto bitmap = rt::make<BitmapData>(2, 2);
    const rt::Value pad = classValue(GraphicVirtualInput::staticClass());
    struct Case {
        rt::Value source, key, expected;
    };
    // A given key wins over the source. Without one, a class answers with its registered name and
    // a string is its own key, while a bitmap, a null and a number have none and give null.
    const Case cases[] = {
        {rt::Value(bitmap), rt::Value("given"), rt::Value("given")},
        {pad, rt::Value("given"), rt::Value("given")},
        {rt::Value(bitmap), {}, {}},
        {pad, {}, rt::Value("orb.system.GraphicVirtualInput")},
        {rt::Value("some/id.png"), {}, rt::Value("some/id.png")},
        {{}, {}, {}},
        {rt::Value(3), {}, {}},
    };
    for (const Case& c : cases) EXPECT_TRUE(OrbAssets::resolveKey(c.source, c.key) == c.expected) << c.source.toString();
}

TEST_F(OrbAssetsTest, ResolveBitmapDataForEachSourceForm) {
    auto bitmap = rt::make<BitmapData>(2, 2);
    // A bitmap comes back as the same object, not as a copy.
    EXPECT_EQ(OrbAssets::resolveBitmapData(rt::Value(bitmap)), bitmap);

    auto fromClass = OrbAssets::resolveBitmapData(classValue(GraphicVirtualInput::staticClass()));
    ASSERT_TRUE(fromClass);
    EXPECT_EQ(fromClass->width(), 399);
    // Each resolve of a class makes a new bitmap. The first is still held by fromClass, so the two
    // cannot share an address by chance.
    EXPECT_NE(OrbAssets::resolveBitmapData(classValue(GraphicVirtualInput::staticClass())), fromClass);
    // A class that yields no bitmap gives null and raises nothing.
    EXPECT_FALSE(OrbAssets::resolveBitmapData(classValue(VirtualInputData::staticClass())));

    auto fromId = OrbAssets::resolveBitmapData(rt::Value("orb/images/logo/default.png"));
    ASSERT_TRUE(fromId);
    EXPECT_EQ(fromId->width(), 16);
    EXPECT_FALSE(Assets::cache->hasBitmapData("orb/images/logo/default.png"));  // store cache bypassed

    // Null and a value of an unsuitable kind both end in null, like a class that fits nothing.
    EXPECT_FALSE(OrbAssets::resolveBitmapData({}));
    EXPECT_FALSE(OrbAssets::resolveBitmapData(rt::Value(7)));
}

// A missing id gives null and the error line, seen here by letting the error style raise it.
TEST_F(OrbAssetsTest, MissingBitmapIdLogsTheErrorLine) {
    LogStyle::ERROR->throwException = true;
    std::string line;
    try {
        OrbAssets::resolveBitmapData(rt::Value("no/such.png"));
    } catch (const rt::Error& e) {
        line = e.value().toString();
    }
    // Lowered before the checks, because the style is shared and would go on throwing in whatever
    // logs an error next.
    LogStyle::ERROR->throwException = false;
    EXPECT_EQ(line, "[ERROR] Could not find a BitmapData asset with ID 'no/such.png'.");
    // With the flag down, a missing id comes back as a plain null.
    EXPECT_FALSE(OrbAssets::getBitmapData("no/such.png"));
}

TEST_F(OrbAssetsTest, JsonAssetFromIdTextOrData) {
    // The part before the colon names the library and the rest is the id within it. A string that
    // is no asset's id is parsed as JSON text, as on the next line.
    EXPECT_TRUE(rt::getField(OrbJsonAsset::getData(rt::Value("docs:data.json")), "fromFile").toBool());
    EXPECT_EQ(rt::getField(OrbJsonAsset::getData(rt::Value(R"({"a": 5})")), "a").toInt(), 5);
    const rt::Value parsed = OrbJsonAsset::fromDataString("[1, 2]");
    // Data that is already parsed passes straight through.
    EXPECT_TRUE(OrbJsonAsset::getData(parsed) == parsed);
    // Text that is neither an id nor valid JSON raises an error instead of giving null.
    EXPECT_THROW(OrbJsonAsset::getData(rt::Value("{broken")), rt::Error);
}

TEST_F(OrbAssetsTest, XmlAssetFromIdTextOrDocument) {
    EXPECT_EQ(OrbXmlAsset::getXml(rt::Value("docs:data.xml"))->firstElementName(), "fromFile");
    EXPECT_EQ(OrbXmlAsset::getXml(rt::Value("<atlas><frame/></atlas>"))->firstElementName(), "atlas");
    auto document = rt::Xml::parse("<doc/>");
    // A document is handed back as the same object, and null stays null; only strings are looked
    // up or parsed.
    EXPECT_EQ(OrbXmlAsset::getXml(rt::Value(document)), document);
    EXPECT_FALSE(OrbXmlAsset::getXml({}));
    EXPECT_THROW(OrbXmlAsset::getXml(rt::Value("<open>")), rt::Error);
    try {
        OrbXmlAsset::getXml(rt::Value(4));
        // Reached only if the number was accepted. It records a failure without throwing, so the
        // catch below does not mistake it for the expected error.
        ADD_FAILURE() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Invalid Cast");
    }
}

// The default extension is appended unless the id ends in one of the three sound extensions,
// compared with letter case.
TEST_F(OrbAssetsTest, GetSoundAppendsTheDefaultExtension) {
    // One sound under three names, so that only the id decides whether a lookup succeeds. The copy
    // named tone.mp3 still holds the data of beep.ogg and must load with a length above zero.
    std::filesystem::copy_file(Assets::getPath("orb/sounds/beep.ogg"), folder_ / "tone.ogg");
    std::filesystem::copy_file(Assets::getPath("orb/sounds/beep.ogg"), folder_ / "tone.OGG.ogg");
    std::filesystem::copy_file(Assets::getPath("orb/sounds/beep.ogg"), folder_ / "tone.mp3");
    std::ofstream(folder_ / "sounds.json")
        << R"({"rootPath": ".", "assets": [{"id": "tone.ogg", "path": "tone.ogg", "type": "SOUND"},
                                          {"id": "tone.OGG.ogg", "path": "tone.OGG.ogg", "type": "SOUND"},
                                          {"id": "tone.mp3", "path": "tone.mp3", "type": "SOUND"}]})";
    ASSERT_TRUE(Assets::loadLibrary("sounds", (folder_ / "sounds.json").string()));
    struct Case {
        const char* extension;
        const char* id;
        bool found;
    };
    // With ogg as the default, sounds:tone becomes tone.ogg and sounds:tone.mp3 is left alone. The
    // ending of sounds:tone.OGG is not recognised, so it becomes tone.OGG.ogg, the name copied
    // above. With mp3 as the default, sounds:tone finds tone.mp3, but orb/sounds/beep becomes
    // beep.mp3, which does not exist.
    const Case cases[] = {
        {"ogg", "orb/sounds/beep", true}, {"ogg", "orb/sounds/orb.ogg", true}, {"ogg", "sounds:tone", true},
        {"ogg", "sounds:tone.OGG", true}, {"ogg", "sounds:tone.mp3", true},    {"mp3", "sounds:tone", true},
        {"mp3", "orb/sounds/beep", false}, {"ogg", "orb/sounds/none", false},
    };
    for (const Case& c : cases) {
        OrbAssets::defaultSoundExtension = c.extension;
        auto sound = OrbAssets::getSound(c.id);
        EXPECT_EQ(sound != nullptr, c.found) << c.extension << " " << c.id;
        if (sound) {
            EXPECT_GT(sound->length(), 0) << c.id;
        }
    }
    // The extension is a static field that outlives the test, and the lookups below and
    // StaticFieldsByName count on ogg.
    OrbAssets::defaultSoundExtension = "ogg";
    // Through the store's cache: the same sound each time.
    EXPECT_EQ(OrbAssets::getSound("orb/sounds/beep"), OrbAssets::getSound("orb/sounds/beep.ogg"));
    // The cache files a sound under the full id, extension included, which is why the short and
    // the long id above give one object.
    EXPECT_TRUE(Assets::cache->hasSound("orb/sounds/beep.ogg"));
    // TearDown unloads only docs and default, so this library has to go here, before its folder is
    // deleted.
    Assets::unloadLibrary("sounds");
}

TEST_F(OrbAssetsTest, StaticFieldsByName) {
    // Reads the fields through the class value by name, which also checks that they are registered
    // for reflection.
    const rt::Value cls = classValue(OrbAssets::staticClass());
    EXPECT_EQ(rt::getField(cls, "defaultSoundExtension").toString(), "ogg");
    EXPECT_EQ(rt::getField(cls, "FONT_DEFAULT").toString(), "Nokia Cellphone FC Small");
    EXPECT_EQ(rt::getField(cls, "FONT_DEBUG").toString(), "Monsterrat");
}

TEST_F(OrbAssetsTest, VirtualInputFramesCutTheEmbeddedSheet) {
    const rt::Value cls = classValue(OrbAssets::staticClass());
    const auto* frames = rt::callMethod(cls, "getVirtualInputFrames", {}).as<OrbAtlasFrames>();
    ASSERT_TRUE(frames);
    ASSERT_EQ(frames->frames.size(), 11u);
    std::string names;
    for (const auto& frame : frames->frames) names += frame->name.value_or("?") + " ";
    // The loop puts a space after each name, hence the one at the end. The comparison fixes the
    // order of the frames too, and a frame without a name would show as a question mark.
    EXPECT_EQ(names, "base thumb a b c down left right up x y ");
    EXPECT_EQ(frames->parent->width, 399);
    EXPECT_EQ(frames->parent->height, 183);
    // The thumb ends at 131 + 52 = 183, exactly the sheet's bottom edge, so a sheet cut short
    // would not hold it.
    const OrbRect& thumb = *frames->framesByName.at("thumb")->frame;
    EXPECT_EQ(thumb.x, 266);
    EXPECT_EQ(thumb.y, 131);
    EXPECT_EQ(thumb.width, 52);
    EXPECT_EQ(thumb.height, 52);
    OrbG::bitmap->reset();
}

class DrawLogoTest : public GlFixture {};

// Five solid filled shapes and nothing else; drawn at half size, each shape shows its colour.
TEST_F(DrawLogoTest, DrawsTheFiveColours) {
    auto graphics = rt::make<platform::Graphics>();
    OrbAssets::drawLogo(graphics);
    // Fatal on a mismatch, because the loop below indexes five commands.
    ASSERT_EQ(graphics->commands().size(), 5u);
    const uint32_t colours[5] = {0xFF00B922, 0xFFFFC132, 0xFFF5274E, 0xFF3641FF, 0xFF04CDFB};
    for (size_t i = 0; i < 5; ++i) {
        const auto& command = graphics->commands()[i];
        EXPECT_EQ(command.kind, platform::Graphics::CommandKind::Triangles);
        // A command holds an index into the list of fills, not the colour itself.
        EXPECT_EQ(graphics->fills()[command.fill].argb, colours[i]);
    }

    platform::Renderer::DrawState state;
    // Scales both axes by one half, so a logo point such as (92, 8) lands on pixel (46, 4).
    state.transform.a = state.transform.d = 0.5;
    // Starts from opaque black, which is none of the five colours, so a piece that was not drawn
    // fails its sample.
    renderer_->beginFrame(kWidth, kHeight, 0xFF000000);
    renderer_->drawGraphics(*graphics, state);
    renderer_->endFrame();
    // Sample points inside each piece, in logo units.
    const int samples[5][2] = {{50, 50}, {8, 8}, {92, 8}, {8, 92}, {92, 92}};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(colorNear(pixel(samples[i][0] / 2, samples[i][1] / 2), colours[i])) << i;
    // This is a pixel position, not logo units: at half size it stands for (120, 120), beyond the
    // corner pieces, where the background must show.
    EXPECT_TRUE(colorNear(pixel(60, 60), 0xFF000000));
}
