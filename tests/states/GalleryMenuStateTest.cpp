#include "MenuGame.h"
#include "states/GalleryManager.h"
#include "states/GalleryMenuState.h"
#include "states/MainMenuState.h"

namespace {

class GalleryMenuStateTest : public MenuGame {
protected:
    GalleryMenuState* open() {
        enter(rt::make<GalleryMenuState>());
        return reach<GalleryMenuState>();
    }
    static std::string field(const rt::Value& item, const char* name) { return rt::getField(item, name).toString(); }
};

TEST_F(GalleryMenuStateTest, TheListHoldsTwentyFourFreshItems) {
    const rt::Ref<rt::Array> first = GalleryManager::getGalleryItems();
    const rt::Ref<rt::Array> second = GalleryManager::getGalleryItems();
    ASSERT_EQ(first->length(), 24);
    EXPECT_EQ(field(first->get(0), "path"), "The_Skarrow_on_the_beach");
    EXPECT_EQ(field(first->get(23), "path"), "Screenshot");
    for (int32_t i = 0; i < 24; ++i) {
        const bool video = i == 2 || i == 5 || i == 9 || i == 13 || i == 17 || i == 20;
        EXPECT_EQ(field(first->get(i), "type"), video ? "video" : "image") << i;
    }
    EXPECT_NE(first->get(0).as<rt::Record>(), second->get(0).as<rt::Record>());
}

TEST_F(GalleryMenuStateTest, ImagesFitTheFrameAndTheItemsWrap) {
    png("mods/images/Hollowtinkers_Menu/Gallery/ImagesG/The_Skarrow_on_the_beach.png", 0xFF808080, 100);
    GalleryMenuState* gallery = open();
    ASSERT_NE(gallery, nullptr);
    ASSERT_TRUE(gallery->currentDisplaySprite);
    EXPECT_DOUBLE_EQ(gallery->currentDisplaySprite->width, 305);
    EXPECT_DOUBLE_EQ(gallery->currentDisplaySprite->x, 487.5);
    EXPECT_DOUBLE_EQ(gallery->currentDisplaySprite->y, 210);
    EXPECT_DOUBLE_EQ(gallery->descText->y, 525);
    EXPECT_EQ(gallery->descText->text, "The Skarrow on the Beach.");

    press(OrbKey::LEFT);
    EXPECT_EQ(gallery->currentIndex, 23);
    // A missing picture leaves the frame empty; the description still changes.
    EXPECT_FALSE(gallery->currentDisplaySprite);
    EXPECT_EQ(gallery->descText->text, "Wip Nocturnal Protocol");
    press(OrbKey::D);
    EXPECT_EQ(gallery->currentIndex, 0);
    // A video item without playback shows its description alone.
    press(OrbKey::RIGHT);
    press(OrbKey::RIGHT);
    EXPECT_EQ(gallery->currentIndex, 2);
    EXPECT_FALSE(gallery->currentDisplaySprite);
    EXPECT_EQ(gallery->descText->text, "MamaCoco");

    GalleryMenuState::galleryItems = rt::make<rt::Array>();
    gallery->changeItem(1);
    EXPECT_EQ(gallery->currentIndex, 2);
    press(OrbKey::ESCAPE);
    EXPECT_NE(reach<MainMenuState>(), nullptr);
}

}  // namespace
