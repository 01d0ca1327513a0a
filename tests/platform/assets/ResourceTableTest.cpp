/*
 * Checks the table of resources the program holds through its three static calls: get gives an
 * owned copy or nothing, find a view of the bytes in place, and entries the list that both are
 * compared with. The first tests look at contents, decoding the pictures and reading the leading
 * bytes of a sound and a font; the others look at the rules of lookup. No test depends on another,
 * as changing a copy must leave the table alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/assets/ResourceTable.h"
#include "platform/graphics/Image.h"

using platform::ResourceTable;

// Every picture entry decodes at the size its asset is drawn at; the other entries are non-empty.
TEST(ResourceTableTest, EveryEntryResolvesAndPicturesDecodeAtTheirSizes) {
    // The sizes are written out by hand, in pixels, so replacing a picture by one of another size
    // needs its row changed too.
    struct Picture {
        const char* name;
        int width, height;
    };
    const Picture pictures[] = {
        {"__ASSET__:image___ASSET__orb_images_logo_default_png", 16, 16},
        {"__ASSET__:image___ASSET__orb_images_ui_button_png", 80, 60},
        {"__ASSET__:image___ASSET__orb_images_transitions_circle_png", 544, 32},
        {"__ASSET__:image___ASSET__orb_images_transitions_diagonal_gradient_png", 318, 128},
        {"__ASSET__:image___ASSET__orb_images_transitions_diamond_png", 544, 32},
        {"__ASSET__:image___ASSET__orb_images_transitions_square_png", 544, 32},
        {"__ASSET__:bitmap_orb_system_GraphicVirtualInput", 399, 183},
        {"__ASSET__:bitmap_orb_system_GraphicLogo", 100, 100},
        {"__ASSET__:bitmap_orb_system__OrbPreloader_GraphicLogoLight", 64, 64},
        {"__ASSET__:bitmap_orb_system__OrbPreloader_GraphicLogoCorners", 64, 64},
        {"__ASSET__:bitmap_orb_input_mouse__OrbMouse_GraphicCursor", 24, 32},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        auto bytes = ResourceTable::get(p.name);
        // A missing entry ends the test here, since the next line reads through the result.
        ASSERT_TRUE(bytes);
        auto image = platform::Image::fromBytes(bytes->data);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), p.width);
        EXPECT_EQ(image->height(), p.height);
    }
    for (const char* name : {"LIME_font___ASSET__orb_fonts_nokiafc22_ttf", "LIME_font___ASSET__orb_fonts_monsterrat_ttf",
                             "__ASSET__:file___ASSET__orb_sounds_beep_ogg", "__ASSET__:file___ASSET__orb_sounds_orb_ogg",
                             "__ASSET__:file_orb_system_VirtualInputData"}) {
        auto bytes = ResourceTable::get(name);
        ASSERT_TRUE(bytes) << name;
        EXPECT_FALSE(bytes->data.empty()) << name;
    }
    // Goes over the table itself, so an entry that the lists above do not name is looked up as
    // well.
    for (const auto& e : ResourceTable::entries()) EXPECT_TRUE(ResourceTable::get(e.name)) << e.name;
}

TEST(ResourceTableTest, SoundsAreOggAndFontsTrueType) {
    auto beep = ResourceTable::get("__ASSET__:file___ASSET__orb_sounds_beep_ogg");
    // An Ogg page begins with these four characters.
    EXPECT_EQ(std::string(beep->data.begin(), beep->data.begin() + 4), "OggS");
    auto font = ResourceTable::get("LIME_font___ASSET__orb_fonts_nokiafc22_ttf");
    // A TrueType font begins with the version 1.0 as the bytes 0, 1, 0, 0.
    EXPECT_EQ(font->data[0], 0);
    EXPECT_EQ(font->data[1], 1);
}

// A lookup hands out a copy: changing it leaves the table as it was. Names compare exactly.
TEST(ResourceTableTest, LookupCopiesAndComparesExactly) {
    const char* name = "__ASSET__:file_orb_system_VirtualInputData";
    auto first = ResourceTable::get(name);
    // If the copies shared storage, the second lookup would show the 'X' or a size of 0.
    first->data[0] = 'X';
    first->data.clear();
    auto second = ResourceTable::get(name);
    // Size and first byte belong to the stored resource and change with it.
    ASSERT_EQ(second->data.size(), 206u);
    EXPECT_EQ(second->data[0], 'b');

    // Differs from the name above only in the case of its letters.
    EXPECT_FALSE(ResourceTable::get("__ASSET__:file_orb_system_virtualinputdata"));
    EXPECT_FALSE(ResourceTable::get(""));
}

// `find` shows an entry's bytes where the program holds them: the same bytes as a copy, at the
// same place every time; nothing for a name no entry has.
TEST(ResourceTableTest, FindShowsTheEntryInPlace) {
    for (const auto& e : ResourceTable::entries()) {
        const auto bytes = ResourceTable::find(e.name);
        ASSERT_EQ(bytes.size(), e.size) << e.name;
        // Compared as addresses, so equal bytes at another place would fail.
        EXPECT_EQ(static_cast<const void*>(bytes.data()), static_cast<const void*>(e.data)) << e.name;
        // The length comes from the view; the copy is a temporary that lives until the comparison
        // is done.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), ResourceTable::get(e.name)->data.begin())) << e.name;
    }
    EXPECT_TRUE(ResourceTable::find("__ASSET__:file_orb_system_virtualinputdata").empty());
    EXPECT_TRUE(ResourceTable::find("").empty());
}
