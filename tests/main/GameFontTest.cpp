/*
 * Checks the fonts shipped with the game along three paths: by family name once
 * ManifestResources::init has been given the build folder, by generated class name, and by asset
 * id through the asset library. The entries of GameFont::files() tie the paths together, each
 * carrying an asset id and the family name expected for it. The registered fonts and the root path
 * are static state, so both tests that read shipped files call init first. The last test builds a
 * font on a folder that does not exist.
 */
#include <gtest/gtest.h>

#include "main/GameFont.h"
#include "main/ManifestResources.h"
#include "platform/assets/Assets.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace {

TEST(GameFonts, ShippedFilesRegisterUnderTheirFamilyNames) {
    ManifestResources::init(rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"rootPath", BUILD_OUTPUT_DIR}})));
    // init is given the folder without a closing slash and stores it with one.
    EXPECT_EQ(ManifestResources::rootPath.toString(), std::string(BUILD_OUTPUT_DIR) + "/");
    for (const GameFont::File& file : GameFont::files()) {
        const platform::Font* font = platform::Font::fromName(file.family);
        ASSERT_NE(font, nullptr) << file.family;
        EXPECT_TRUE(font->hasData()) << file.assetId;
    }

    // By class name, as scripts and the asset library make them.
    for (const char* name : {"__ASSET__assets_fonts_vcr_ttf", "__ASSET__OPENFL__assets_fonts_eurostileextendedblack_ttf"}) {
        const rt::ClassInfo* cls = rt::ClassInfo::byName(name);
        ASSERT_NE(cls, nullptr) << name;
        const rt::Value made = cls->construct({});
        ASSERT_NE(made.as<GameFont>(), nullptr) << name;
        EXPECT_TRUE(made.as<GameFont>()->hasData());
    }
    EXPECT_EQ(rt::ClassInfo::byName("__ASSET__assets_fonts_vcr_ttf")->construct({}).as<GameFont>()->fontName,
              "VCR OSD Mono");
}

// The game names a font by its asset id (the path `Paths.font` gives); text fields take the
// family name of the font the asset library makes for it.
TEST(GameFonts, TheShippedManifestBindsEachFontToItsClass) {
    ManifestResources::init(rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"rootPath", BUILD_OUTPUT_DIR}})));
    ASSERT_TRUE(platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
    for (const GameFont::File& file : GameFont::files()) {
        EXPECT_TRUE(platform::Assets::exists(file.assetId, "FONT")) << file.assetId;
        const rt::Ref<platform::Font> font = platform::Assets::getFont(file.assetId);
        ASSERT_NE(font, nullptr) << file.assetId;
        EXPECT_EQ(font->fontName, file.family);
        EXPECT_TRUE(font->hasData()) << file.assetId;
    }
    // The library is registered under a global name, so it is removed again before other tests
    // run.
    platform::Assets::unloadLibrary("default");
}

TEST(GameFonts, AMissingFileKeepsItsFamilyName) {
    // The family name comes from the File entry, not from the font data, so it is set even when
    // nothing could be read.
    const GameFont font("/nowhere/", GameFont::files().front());
    EXPECT_EQ(font.fontName, "Bloodthirsty");
    EXPECT_FALSE(font.hasData());
}

}  // namespace
