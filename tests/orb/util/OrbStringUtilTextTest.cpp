/*
 * Checks the text helpers: number and time formats, edits of words and URLs, lists and maps as
 * text, grids as CSV, and class names. Simple cases sit in tables of a computed result and the
 * wanted text; the results are computed while the table is built, and the loop after it only
 * compares. The asset test depends on a library that it loads and unloads itself, while the others
 * build their input in memory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/util/OrbStringUtil.h"
#include "platform/assets/Assets.h"
#include "platform/display/Bitmap.h"
#include "runtime/Error.h"

namespace {

using S = OrbStringUtil;

TEST(OrbStringUtilText, Formatters) {
    // Time and money cut surplus digits: 59.999 seconds shows as 59.99 and 0.999 as 0.99, so a
    // value never shows as more than it is. Byte sizes round instead: 1234567 / 1048576 is about
    // 1.177 and gives 1.18MB, and 1.5kB with no decimals gives 2kB. PB is the largest unit, so
    // 2048PB is not carried further.
    const std::pair<std::string, std::string> cases[] = {
        {S::formatTime(0), "0:00"},
        {S::formatTime(65.5), "1:05"},
        {S::formatTime(65.5, true), "1:05.50"},
        {S::formatTime(3725), "62:05"},
        {S::formatTime(59.999, true), "0:59.99"},
        {S::formatTime(5.999), "0:05"},
        {S::formatTime(-5), "0:0-5"},
        {S::formatMoney(1234567.891), "1,234,567.89"},
        {S::formatMoney(1005), "1,005.00"},
        {S::formatMoney(0.5), "0.50"},
        {S::formatMoney(-1234.5), "-1,234.50"},
        {S::formatMoney(1234.5, true, false), "1.234,50"},
        {S::formatMoney(5, false), "5"},
        {S::formatMoney(0.999), "0.99"},
        {S::formatMoney(1000), "1,000.00"},
        {S::formatMoney(1000000), "1,000,000.00"},
        {S::formatMoney(std::numeric_limits<double>::infinity()), "Infinity"},
        {S::formatMoney(-std::numeric_limits<double>::infinity()), "-Infinity"},
        {S::formatMoney(std::numeric_limits<double>::quiet_NaN()), "NaN"},
        {S::formatBytes(512), "512Bytes"},
        {S::formatBytes(1536), "1.5kB"},
        {S::formatBytes(1048576), "1MB"},
        {S::formatBytes(1234567), "1.18MB"},
        {S::formatBytes(1536, 0), "2kB"},
        {S::formatBytes(1023), "1023Bytes"},
        {S::formatBytes(1024.0 * 1024 * 1024 * 1024 * 1024 * 2048), "2048PB"},
        {S::formatTicks(1000, 2500), "1.5s"},
        {S::formatTicks(2500, 1000), "1.5s"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

TEST(OrbStringUtilText, TextEdits) {
    // Removal takes out each occurrence: "banana" without both "an" leaves "ba". The host drops
    // user, port and path, decodes %41 to "A" and ends in lower case. The domain keeps the last
    // two labels of the host, and is empty for a numeric address or a name without a dot.
    const std::pair<std::string, std::string> cases[] = {
        {S::toTitleCase("the lord of the rings part iii"), "The Lord of the Rings Part III"},
        {S::toTitleCase("a tale"), "A Tale"},
        {S::toTitleCase("tale of a city"), "Tale of a City"},
        {S::toTitleCase("mix iv"), "MIX IV"},
        {S::toUnderscoreCase("Hello World!"), "hello_world_"},
        {S::insert("abcd", -1, "X"), "Xd"},
        {S::insert("abcd", 2, "X"), "abXcd"},
        {S::insert("abcd", 10, "X"), "abcdX"},
        {S::remove("banana", "an"), "ba"},
        {S::filterDigits("a1b2-3"), "123"},
        {S::htmlFormat("hi", 12, "FFFFFF", true, true, true), "<u><i><b><font size='12' color='#FFFFFF'>hi</font></b></i></u>"},
        {S::getHost("https://user@Www.Ex%41mple.com:8080/path"), "www.example.com"},
        {S::getHost("http://ab/x"), ""},
        {S::getDomain("https://a.b.example.co/x"), "example.co"},
        {S::getDomain("http://localhost:80"), ""},
        {S::getDomain("http://127.0.0.1/"), ""},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
    EXPECT_TRUE(S::contains("abc", ""));
    EXPECT_TRUE(S::isNullOrEmpty(rt::Value()));
    EXPECT_TRUE(S::isNullOrEmpty(""));
    EXPECT_FALSE(S::isNullOrEmpty("x"));
}

// Text of any length is matched without recursing into the stack for each character.
TEST(OrbStringUtilText, LongTextsAreMatched) {
    const std::string ms(200000, 'm'), as(200000, 'a');
    const std::pair<std::string, std::string> cases[] = {
        {S::toTitleCase(ms + " of " + ms), std::string(ms.size(), 'M') + " of " + std::string(ms.size(), 'M')},
        {S::toTitleCase(as), "A" + as.substr(1)},
        {S::getHost("https://" + as + ".com:80/x"), as + ".com"},
        {S::getDomain("https://x." + as + ".com/"), as + ".com"},
        {S::getDomain("http://" + std::string(200000, '1')), ""},
    };
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts on failure, up to
    // hundreds of thousands of characters; 40 are enough to tell which case failed.
    for (const auto& [got, want] : cases) EXPECT_TRUE(got == want) << want.substr(0, 40);
}

TEST(OrbStringUtilText, Collections) {
    auto arr = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, "a", rt::Value(), 2.5});
    EXPECT_EQ(S::formatArray(arr.get()), "1, a, null, 2.5");
    EXPECT_EQ(S::formatArray(nullptr), "");
    auto map = rt::make<rt::StringMap>();
    EXPECT_EQ(S::formatStringMap(map.get()), "");
    map->set("k1", 1);
    map->set("k2", 2);
    EXPECT_EQ(S::formatStringMap(map.get()), "k1, k2");
    // Unlike a null array, which gives an empty text, a null map throws.
    EXPECT_THROW(S::formatStringMap(nullptr), rt::Error);

    // Spaces around a number are ignored, hexadecimal is understood (0x1F is 31), and a part that
    // is no number becomes 0 in an integer list but NaN in a float list.
    auto ints = S::toIntArray(" 1, 2,x,0x1F");
    EXPECT_EQ(rt::Value(ints).toString(), "[1,2,0,31]");
    EXPECT_FALSE(S::toIntArray(""));
    auto floats = S::toFloatArray("1.5,x");
    EXPECT_EQ(floats->get(0).toFloat(), 1.5);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(floats->get(1).toFloat()));

    auto texts = rt::make<rt::Array>(std::initializer_list<rt::Value>{"b", "C", "a"});
    // The same array comes back, so the caller's own list is reordered. Case is ignored: by
    // character code "C" would come before "a".
    EXPECT_EQ(S::sortAlphabetically(texts.get()), texts);
    EXPECT_EQ(rt::Value(texts).toString(), "[a,b,C]");
}

TEST(OrbStringUtilText, Grids) {
    // Five values at width 2 fill two whole rows, and the fifth value, 7, is left out. Inverting
    // swaps 0 and 1.
    auto five = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 0, 1, 0, 7});
    EXPECT_EQ(S::arrayToCSV(five.get(), 2), "1, 0\n1, 0");
    EXPECT_EQ(S::arrayToCSV(five.get(), 2, true), "0, 1\n0, 1");
    EXPECT_EQ(S::arrayToCSV(five.get(), 0), "");

    auto bmp = rt::make<platform::BitmapData>(2, 1, false, 0xFF000000);
    bmp->setPixel32(1, 0, 0xFFFFFFFF);
    EXPECT_EQ(S::bitmapToCSV(bmp.get()), "1, 0");
    EXPECT_EQ(S::bitmapToCSV(bmp.get(), true), "0, 1");
    // Scale 2 turns each pixel into a 2x2 block, so the 2x1 picture becomes two rows of four
    // cells.
    EXPECT_EQ(S::bitmapToCSV(bmp.get(), false, 2), "1, 1, 0, 0\n1, 1, 0, 0");
    // With a palette, a cell holds the position of the pixel's color in it: black is not listed
    // and gives -1, white is entry 0. The conversion also strips the alpha from the caller's own
    // palette, which is why the entry reads 0xFFFFFF afterwards.
    auto palette = rt::make<rt::Array>(std::initializer_list<rt::Value>{static_cast<int32_t>(0xFFFFFFFF)});
    EXPECT_EQ(S::bitmapToCSV(bmp.get(), false, 1, palette.get()), "-1, 0");
    EXPECT_EQ(palette->get(0).toInt(), 0xFFFFFF);
}

// A bitmap class reached by name: its instances carry a 2x1 picture, black then white.
class TwoPixels : public platform::Bitmap {
    RT_CLASS(TwoPixels);

public:
    TwoPixels() {
        bitmapData = rt::make<platform::BitmapData>(2, 1, false, 0xFF000000);
        bitmapData->setPixel32(1, 0, 0xFFFFFFFF);
    }
};
RT_REFLECT(TwoPixels, "test.TwoPixels", platform::Bitmap) {
    // Registers how to make an instance, since the CSV conversion is given just the class value.
    r.construct([](rt::Args) { return rt::make<TwoPixels>(); });
}

TEST(OrbStringUtilText, ImageToCSVFromAClassOrAnAsset) {
    EXPECT_EQ(S::imageToCSV(rt::Value(TwoPixels::staticClass())), "1, 0");

    // Stops the test on failure, as the logo below can't be found without this library.
    ASSERT_TRUE(platform::Assets::loadLibrary("default", std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
    const std::string logo = S::imageToCSV("orb/images/logo/default.png");
    EXPECT_EQ(std::count(logo.begin(), logo.end(), '\n'), 15);  // the 16x16 logo: 16 rows
    try {
        S::imageToCSV("no/such/image.png");
        ADD_FAILURE() << "an unknown image has no bitmap to convert";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Null Object Reference");
    }
    platform::Assets::unloadLibrary("default");
}

TEST(OrbStringUtilText, ClassNames) {
    rt::Value basic(rt::make<OrbBasic>());
    EXPECT_EQ(S::getClassName(basic).toString(), "orb.OrbBasic");
    EXPECT_EQ(S::getClassName(basic, true).toString(), "OrbBasic");
    EXPECT_EQ(S::getClassName(rt::Value(OrbBasic::staticClass())).toString(), "orb.OrbBasic");
    EXPECT_TRUE(S::getClassName(rt::Value()).isNull());
    EXPECT_TRUE(S::sameClassName(rt::Value(), rt::Value()));
    EXPECT_TRUE(S::sameClassName(basic, rt::Value(rt::make<OrbBasic>())));
    EXPECT_EQ(S::formatPackage("a::b.C", true).toString(), "C");
    EXPECT_EQ(S::formatPackage("a::b").toString(), "a.b");
}

}  // namespace
