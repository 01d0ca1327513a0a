/*
 * Exercises the asset store from looking up ids to decoding images. The fixture loads the library
 * of the build's output, while two tests also write a small library to a temporary folder and load
 * it through its manifest. Libraries, cache and change events are static state of Assets shared by
 * the tests of a process, so what a test loads or registers it has to remove again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <zlib.h>

#include <functional>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/display/BitmapData.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/graphics/Image.h"

using namespace platform;

namespace {

const std::string kManifest = std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json";

// The "default" library of the build's output folder, loaded afresh for each test.
class AssetsTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
    void SetUp() override { ASSERT_TRUE(Assets::loadLibrary("default", kManifest)); }
    void TearDown() override { Assets::unloadLibrary("default"); }
};

}  // namespace

// One id can answer to several types: the PNG exists as IMAGE and BINARY but not as SOUND. An id
// without a prefix is looked up in "default", and the file extension is part of the id.
TEST_F(AssetsTest, DefaultLibraryFindsAssetsById) {
    EXPECT_TRUE(Assets::exists("orb/images/logo/default.png"));
    EXPECT_TRUE(Assets::exists("orb/images/logo/default.png", "IMAGE"));
    EXPECT_TRUE(Assets::exists("orb/images/logo/default.png", "BINARY"));
    EXPECT_FALSE(Assets::exists("orb/images/logo/default.png", "SOUND"));
    EXPECT_TRUE(Assets::exists("orb/sounds/beep.ogg", "MUSIC"));
    EXPECT_TRUE(Assets::exists("default:orb/fonts/nokiafc22.ttf", "FONT"));
    EXPECT_FALSE(Assets::exists("orb/sounds/beep"));
    EXPECT_FALSE(Assets::exists("other:orb/sounds/beep.ogg"));

    auto gradient = Assets::getBitmapData("orb/images/transitions/diagonal_gradient.png");
    ASSERT_TRUE(gradient);
    EXPECT_EQ(gradient->width(), 318);
    EXPECT_EQ(gradient->height(), 128);
    // Text is read as raw bytes without regard to the asset's type, so an Ogg file yields its
    // "OggS" signature.
    EXPECT_EQ(Assets::getText("orb/sounds/orb.ogg").toString().substr(0, 4), "OggS");
    EXPECT_TRUE(Assets::getText("no/such/asset.txt").isNull());
    EXPECT_FALSE(Assets::getBitmapData("no/such/asset.png"));
    // The files beside the program are the same as the embedded bytes.
    EXPECT_TRUE(std::filesystem::exists(Assets::getPath("orb/sounds/beep.ogg")));
}

// Passing false skips the cache both ways: the bitmap is not stored, and one already stored is not
// returned.
TEST_F(AssetsTest, BitmapCacheIsUsedOnlyWhenAsked) {
    const std::string id = "orb/images/logo/default.png";
    auto uncached = Assets::getBitmapData(id, false);
    EXPECT_FALSE(Assets::cache->hasBitmapData(id));
    auto cached = Assets::getBitmapData(id);
    EXPECT_NE(cached, uncached);
    EXPECT_EQ(Assets::getBitmapData(id), cached);
    EXPECT_NE(Assets::getBitmapData(id, false), cached);
    EXPECT_TRUE(Assets::cache->removeBitmapData(id));
    EXPECT_FALSE(Assets::cache->removeBitmapData(id));
    // cached still holds the removed bitmap, so a newly loaded one cannot reuse its address and
    // pass for it.
    EXPECT_NE(Assets::getBitmapData(id), cached);
}

TEST_F(AssetsTest, FileAssetsOfAnotherLibraryAndTheChangeEvent) {
    // The process id keeps test runs going on at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("assets_test_library_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "manifest");
    std::ofstream(folder / "hello.txt") << "hello";
    // rootPath is relative to the manifest's own folder, so ".." leads to hello.txt one level up.
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(folder / "manifest" / "extra.json")
        << R"({"name": "extra", "rootPath": "..", "assets": [{"id": "hello.txt", "path": "hello.txt", "type": "TEXT"}]})";

    int changes = 0;
    auto listener = EventListener::make([&](Event& e) { changes += e.type() == Event::CHANGE; });
    Assets::events().addEventListener(Event::CHANGE, listener);
    ASSERT_TRUE(Assets::loadLibrary("extra", (folder / "manifest" / "extra.json").string()));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Assets::getText("extra:hello.txt").toString(), "hello");
    EXPECT_FALSE(Assets::exists("hello.txt"));
    Assets::unloadLibrary("extra");
    // Unloading sends a change event just as loading does, which brings the count from 1 to 2.
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(Assets::exists("extra:hello.txt"));
    EXPECT_FALSE(Assets::loadLibrary("missing", (folder / "none.json").string()));
    // The listener refers to the local changes, and Assets::events() outlives this test, so it
    // must be removed before returning.
    Assets::events().removeEventListener(Event::CHANGE, listener);
    std::filesystem::remove_all(folder);
}

// A PNG whose header gives 60000 × 60000 pixels, far past a bitmap's limit, then an empty pixel
// chunk: every way of loading an image refuses it as an unreadable one, with no image and no error.
TEST_F(AssetsTest, AnImagePastTheSizeLimitIsNoImageWhereverItIsLoaded) {
    // Appends the highest byte first, as PNG requires: 60000 is 0xEA60 and becomes 00 00 EA 60.
    const auto big = [](std::string& out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out += char(v >> shift);
    };
    // The length leaves out the four letters of the type, while the checksum covers type and data.
    // A bare "IDAT" therefore has length 0 and still a valid checksum.
    const auto chunk = [&](std::string& out, const std::string& typeAndData) {
        big(out, uint32_t(typeAndData.size() - 4));
        out += typeAndData;
        big(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), uInt(typeAndData.size()))));
    };
    std::string header = "IHDR";
    big(header, 60000);
    big(header, 60000);
    // Eight bits per channel and colour type 6 (RGBA), then the standard compression and filter
    // methods and no interlacing. At four bytes a pixel the image would need 14,400,000,000 bytes,
    // more than 32 bits can count.
    header += std::string{8, 6, 0, 0, 0};
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, header);
    chunk(png, "IDAT");
    chunk(png, "IEND");
    const std::vector<uint8_t> bytes(png.begin(), png.end());

    const auto folder = std::filesystem::temp_directory_path() / ("assets_test_huge_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "manifest");
    std::ofstream(folder / "huge.png", std::ios::binary) << png;
    std::ofstream(folder / "manifest" / "huge.json")
        << R"({"name": "huge", "rootPath": "..", "assets": [{"id": "huge.png", "path": "huge.png", "type": "IMAGE"}]})";
    ASSERT_TRUE(Assets::loadLibrary("huge", (folder / "manifest" / "huge.json").string()));

    // The last two entries look the image up by id, so the "huge" library must stay loaded until
    // the loop ends.
    const std::pair<const char*, std::function<bool()>> loaders[] = {
        {"a file", [&] { return bool(BitmapData::fromFile((folder / "huge.png").string())); }},
        {"bytes", [&] { return bool(BitmapData::fromPngBytes(bytes)); }},
        {"an image of bytes", [&] { return bool(Image::fromBytes(bytes)); }},
        {"the asset store", [] { return bool(Assets::getBitmapData("huge:huge.png", false)); }},
        {"the asset store's cache", [] { return bool(Assets::getBitmapData("huge:huge.png")); }},
    };
    for (const auto& [through, load] : loaders) {
        bool loaded = false;
        EXPECT_NO_THROW(loaded = load()) << through;
        EXPECT_FALSE(loaded) << through;
    }
    Assets::unloadLibrary("huge");
    std::filesystem::remove_all(folder);
}
