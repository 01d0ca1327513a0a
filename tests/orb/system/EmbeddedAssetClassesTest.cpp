/*
 * Checks that assets built into the program can be made from their class names and yield the
 * stored content. A name is looked up in the runtime's class registry, the class is constructed
 * without arguments, and the resulting value is cast to the kind of asset expected. Fonts are
 * followed further, from the raw resource through registration by class to lookup by name and
 * through the asset library. Registration has to come before lookup by name, and loading the
 * library before asking it for a font.
 */
#include <gtest/gtest.h>

#include <string>

#include "orb/system/GraphicVirtualInput.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/VirtualInputData.h"
#include "orb/system/assets/AssetFontsMonsterratTtf.h"
#include "orb/system/assets/AssetFontsNokiafc22Ttf.h"
#include "orb/system/assets/AssetTransitionsDiagonalGradientPng.h"
#include "platform/display/BitmapData.h"
#include "platform/assets/Assets.h"
#include "platform/assets/EmbeddedAsset.h"
#include "platform/assets/ResourceTable.h"
#include "platform/graphics/Image.h"
#include "platform/media/Sound.h"
#include "platform/text/Font.h"
#include "runtime/ClassInfo.h"

namespace {

rt::Value createByName(const char* name) {
    const rt::ClassInfo* info = rt::ClassInfo::byName(name);
    // An unknown name gives an empty value, so the caller's own check of the type reports it under
    // the class name.
    if (!info) return {};
    return info->construct({});
}

}  // namespace

// Each class is found by its dotted name and, made from an empty argument list, yields the
// decoded resource at its stored size.
TEST(EmbeddedAssetClassesTest, ClassesByNameGiveTheirPictures) {
    struct Case {
        const char* className;
        int width, height;
    };
    const Case cases[] = {
        {"__ASSET__orb_images_logo_default_png", 16, 16},
        {"__ASSET__orb_images_ui_button_png", 80, 60},
        {"__ASSET__orb_images_transitions_circle_png", 544, 32},
        {"__ASSET__orb_images_transitions_diagonal_gradient_png", 318, 128},
        {"__ASSET__orb_images_transitions_diamond_png", 544, 32},
        {"__ASSET__orb_images_transitions_square_png", 544, 32},
        {"orb.system.GraphicVirtualInput", 399, 183},
        {"orb.system.GraphicLogo", 100, 100},
        {"orb.system._OrbPreloader.GraphicLogoLight", 64, 64},
        {"orb.system._OrbPreloader.GraphicLogoCorners", 64, 64},
        {"orb.input.mouse._OrbMouse.GraphicCursor", 24, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        rt::Value v = createByName(c.className);
        // The classes in the table yield either an image or a bitmap, so both casts are tried; a
        // value that is neither, or an empty one, fails the case.
        if (auto* image = v.as<platform::Image>()) {
            EXPECT_EQ(image->width(), c.width);
            EXPECT_EQ(image->height(), c.height);
        } else if (auto* bitmap = v.as<platform::BitmapData>()) {
            EXPECT_EQ(bitmap->width(), c.width);
            EXPECT_EQ(bitmap->height(), c.height);
            // The resource name is a static field, so it is read from the class object and not
            // from the instance.
            EXPECT_TRUE(rt::getField(rt::Value(rt::classOf(v)), "resourceName").isString());
        } else {
            ADD_FAILURE() << "no picture";
        }
    }
}

TEST(EmbeddedAssetClassesTest, ConstructorArgumentsDoNotChangeTheContent) {
    // The size asked for, 10×10, is ignored in favour of the stored picture.
    GraphicVirtualInput pad(10, 10, false, 0);
    EXPECT_EQ(pad.width(), 399);
    EXPECT_EQ(pad.height(), 183);

    VirtualInputData frames(10);
    // The argument 10 does not set the length either. The check is fatal because 20 bytes are read
    // next, which is the first line of the text with its line break.
    ASSERT_EQ(frames.data.size(), 206u);
    EXPECT_EQ(frames.readUTFBytes(20), "base = 266 46 84 84\n");

    AssetTransitionsDiagonalGradientPng gradient;
    EXPECT_EQ(gradient.getPixel32(0, 0), 0xFFFFFFFFu);
    // The shift leaves just the alpha, the top byte of the pixel.
    EXPECT_EQ(gradient.getPixel32(317, 127) >> 24, 0u);
    // The alpha drops by 4 for each step of x + y beyond 254. Here the sum is 264, so 255 - 4 × 10
    // = 215.
    EXPECT_EQ(gradient.getPixel32(200, 64) >> 24, 255u - 4 * (200 + 64 - 254));
}

TEST(EmbeddedAssetClassesTest, ResourceNamesAndSounds) {
    EXPECT_EQ(GraphicVirtualInput::resourceName, "__ASSET__:bitmap_orb_system_GraphicVirtualInput");
    EXPECT_EQ(VirtualInputData::resourceName, "__ASSET__:file_orb_system_VirtualInputData");
    for (const char* name : {"__ASSET__orb_sounds_beep_ogg", "__ASSET__orb_sounds_orb_ogg"}) {
        rt::Value v = createByName(name);
        auto* bytes = v.as<rt::Bytes>();
        ASSERT_TRUE(bytes) << name;
        // "OggS" opens every Ogg page, so these classes hand out the encoded file as bytes, in
        // contrast to the sound class below.
        EXPECT_EQ(bytes->toString().substr(0, 4), "OggS");
    }
    // The sound class decodes its clip when made by name.
    rt::Value click = createByName("orb.addons.text.TypeSound");
    auto* sound = click.as<platform::Sound>();
    ASSERT_TRUE(sound);
    EXPECT_GT(sound->length(), 0);
    EXPECT_LT(sound->length(), 200);
    EXPECT_EQ(rt::getField(rt::Value(rt::classOf(click)), "resourceName").toString(),
              "__ASSET__:sound_orb_addons_text_TypeSound");
}

// Font classes, their display wrappers and the manifest's font assets all carry the full names
// that the engine's two font names refer to.
TEST(EmbeddedAssetClassesTest, FontClassesGiveTheDefaultFontNames) {
    struct Case {
        const char* className;
        const char* fontName;
        // Whether the class has a static resourceName: the font classes do, their wrappers do not.
        bool resourceName;
    };
    const Case cases[] = {
        {"__ASSET__orb_fonts_nokiafc22_ttf", "Nokia Cellphone FC Small", true},
        {"__ASSET__OPENFL__orb_fonts_nokiafc22_ttf", "Nokia Cellphone FC Small", false},
        {"__ASSET__orb_fonts_monsterrat_ttf", "Monsterrat", true},
        {"__ASSET__OPENFL__orb_fonts_monsterrat_ttf", "Monsterrat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        rt::Value v = createByName(c.className);
        auto* font = v.as<platform::Font>();
        ASSERT_TRUE(font);
        // Checked before the name, so that the name is compared on a font known to have its data.
        EXPECT_TRUE(font->hasData());
        EXPECT_EQ(font->fontName, c.fontName);
        EXPECT_EQ(rt::hasField(rt::Value(rt::classOf(v)), "resourceName"), c.resourceName);
    }

    // The name each font carries before its data are read is the one stored in them.
    for (const auto& [resource, name] : {std::pair{AssetFontsNokiafc22Ttf::resourceName, AssetFontsNokiafc22Ttf::storedName},
                                         std::pair{AssetFontsMonsterratTtf::resourceName, AssetFontsMonsterratTtf::storedName}}) {
        // Goes to the resource table directly, past the font classes, so that the stored name is
        // compared with what the file itself says.
        const std::span<const uint8_t> data = platform::ResourceTable::find(resource);
        // The table only lends a view of its bytes, so they are copied into a vector for the font.
        const auto read = platform::Font::fromBytes(std::vector<uint8_t>(data.begin(), data.end()));
        ASSERT_TRUE(read) << resource;
        EXPECT_EQ(read->fontName, name);
    }

    // Registered by class, as start-up does, the fonts are found under their full names only.
    const rt::Value registerFont = rt::getField(rt::Value(platform::Font::staticClass()), "registerFont");
    for (const char* name : {"__ASSET__OPENFL__orb_fonts_nokiafc22_ttf", "__ASSET__OPENFL__orb_fonts_monsterrat_ttf"})
        rt::callValue(registerFont, rt::Value(static_cast<const rt::Object*>(rt::ClassInfo::byName(name))));
    for (const std::string& name : {OrbAssets::FONT_DEFAULT, OrbAssets::FONT_DEBUG}) {
        platform::Font* font = platform::Font::fromName(name);
        ASSERT_TRUE(font) << name;
        // Resolving a registered name must end at the very same font object, not at a substitute.
        EXPECT_EQ(platform::Font::resolve(name), font);
    }
    // The name without "Small" is not enough: a leading part of a full name does not match.
    EXPECT_FALSE(platform::Font::fromName("Nokia Cellphone FC"));

    // BUILD_OUTPUT_DIR comes from the build, and the manifest must already have been written
    // there.
    ASSERT_TRUE(platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
    auto font = platform::Assets::getFont("orb/fonts/monsterrat.ttf");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName, "Monsterrat");
    // A repeated request returns the cached font, while passing false below bypasses the cache and
    // makes another object.
    EXPECT_EQ(platform::Assets::getFont("orb/fonts/monsterrat.ttf"), font);
    EXPECT_NE(platform::Assets::getFont("orb/fonts/monsterrat.ttf", false), font);
    EXPECT_FALSE(platform::Assets::getFont("orb/fonts/none.ttf"));
    // Libraries are registered globally, so this one is removed again for the tests that follow.
    platform::Assets::unloadLibrary("default");
}

// A font shipped as a file keeps the fixed name it is given, also when the file is missing.
TEST(EmbeddedAssetClassesTest, FileFontsKeepTheirFixedName) {
    struct Case {
        std::string path;
        bool hasData;
    };
    // The first path has to exist on the machine that runs the test, since data are expected from
    // it.
    const Case cases[] = {{platform::Font::kSystemDefaultPath, true}, {"/no/such/font.ttf", false}};
    for (const Case& c : cases) {
        auto font = rt::make<platform::Font>();
        // Ties the path and the name to an empty font. A file that cannot be read is no error
        // here: the font merely reports that it has no data.
        platform::EmbeddedAsset::loadFontFileOnUse(*font, c.path, "Fixed Name");
        EXPECT_EQ(font->fontName, "Fixed Name") << c.path;
        EXPECT_EQ(font->hasData(), c.hasData) << c.path;
    }
}
