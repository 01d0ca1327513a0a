#include <set>
#include <thread>
#include <vector>

#include "../platform/media/VideoClip.h"
#include "MenuGame.h"
#include "states/GalleryManager.h"
#include "platform/media/Video.h"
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
    // A video item whose file is missing keeps its box and shows its description.
    press(OrbKey::RIGHT);
    press(OrbKey::RIGHT);
    EXPECT_EQ(gallery->currentIndex, 2);
    EXPECT_FALSE(gallery->currentDisplaySprite);
    EXPECT_TRUE(gallery->currentVideoSprite);
    EXPECT_EQ(gallery->descText->text, "MamaCoco");

    GalleryMenuState::galleryItems = rt::make<rt::Array>();
    gallery->changeItem(1);
    EXPECT_EQ(gallery->currentIndex, 2);
    press(OrbKey::ESCAPE);
    EXPECT_NE(reach<MainMenuState>(), nullptr);
}

// A video item loops its clip in a box of 413 × 294 centred in the frame, the description below
// it; moving on stops the clip and takes it out of the screen.
TEST_F(GalleryMenuStateTest, AVideoLoopsInItsBoxUntilTheNextItem) {
    VideoClipFolder files;
    const std::string clip = files.clip("clip.mp4", 64, 48, 0.4);
    ASSERT_FALSE(clip.empty()) << "ffmpeg could not make the clip";
    folder("mods/videos/VideosG");
    std::filesystem::copy_file(clip, "mods/videos/VideosG/yurpapa.mp4");
    GalleryMenuState* gallery = open();
    ASSERT_NE(gallery, nullptr);
    gallery->changeItem(2);
    const rt::Ref<OrbVideoSprite> video = gallery->currentVideoSprite;
    ASSERT_TRUE(video);
    // Past the clip's end: a picture it showed comes back after another, so it started again
    // rather than ending, and its pictures were sized. The pictures come from the video player's
    // threads at the clip's own pace, so frames run until then, with no deadline of their own (a
    // clip that never comes back is ended by the test's timeout).
    const auto picture = [&] {
        const platform::BitmapData& pixels = *video->bitmap->bitmapData;
        std::vector<uint32_t> words;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) words.push_back(pixels.getPixel32(x, y));
        return words;
    };
    std::set<std::vector<uint32_t>> shown;
    std::vector<uint32_t> last;
    for (bool cameBack = false; !cameBack; std::this_thread::yield()) {
        platform::Video::update();
        step();
        if (video->frameWidth <= 0) continue;
        std::vector<uint32_t> now = picture();
        if (now == last) continue;
        cameBack = !shown.insert(now).second;
        last = std::move(now);
    }
    EXPECT_TRUE(video->bitmap->isPlaying()) << "the clip loops";
    EXPECT_DOUBLE_EQ(video->width, 413);
    EXPECT_DOUBLE_EQ(video->height, 294);
    EXPECT_DOUBLE_EQ(video->x, 433.5);
    EXPECT_DOUBLE_EQ(video->y, 215.5);
    EXPECT_DOUBLE_EQ(gallery->descText->y, 519.5);

    gallery->changeItem(1);
    EXPECT_FALSE(gallery->currentVideoSprite);
    EXPECT_FALSE(video->bitmap->isPlaying());
    const auto& members = gallery->members->items;
    EXPECT_EQ(std::find(members.begin(), members.end(), rt::Value(video)), members.end());
}

}  // namespace
