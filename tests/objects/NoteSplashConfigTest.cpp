/*
 * Checks how splash skins become config records, without creating a splash: readText parses the
 * text form, scanVariants counts variants through a caller-supplied frame test, scanConfig builds
 * a record from a parsed text skin, and readJson builds the same kind of record from JSON. Results
 * are read back by field name, so records from each route are checked alike. Tests that look at
 * reported problems swap the global trace function for a capture, which has to live across the
 * calls it observes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "objects/NoteSplashConfig.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Record.h"

namespace {

using Offsets = std::vector<std::pair<double, double>>;

// The static reference keeps the array alive, so the returned reference stays valid between tests;
// its contents are shared and must not be changed. The order matters: a name's index is its lane
// number.
const rt::Array& lanes() {
    static const rt::Ref<rt::Array> names =
        rt::make<rt::Array>(std::vector<rt::Value>{"purple", "blue", "green", "red"});
    return *names;
}

rt::Value field(const rt::Value& target, const char* name) { return rt::getField(target, name); }

// Collects the console lines written while it lives.
class TraceCapture {
public:
    TraceCapture() : previous_(rt::Log::trace()) {
        // The installed function holds `this`, so the capture has to stay at one address while it
        // is installed. Only the first argument of a trace call is recorded.
        rt::Log::trace() = rt::Value(rt::makeFunction("capture", 2, [this](std::span<const rt::Value> args) {
            lines.push_back(args[0].toString());
            return rt::Value();
        }));
    }
    // Restoring is required, not just tidy: a later trace would otherwise write into the destroyed
    // `lines`.
    ~TraceCapture() { rt::Log::trace() = previous_; }
    std::vector<std::string> lines;

private:
    rt::Value previous_;
};

struct TextCase {
    const char* text;
    const char* anim;
    int32_t low, high;
    Offsets offsets;
};

TEST(NoteSplashConfigText, LinesGivePrefixRatesAndOffsets) {
    // A rate that is missing or not a number keeps its default, 22 or 26. Parts are split at
    // single spaces, so two spaces in "24  30" leave an empty second part and the high rate stays
    // 26. Hex is accepted (0x10 is 16), trailing letters are dropped (-3px is -3), and a low rate
    // above the high one is not swapped. A lone offset number gets 0 as its partner, and "a b"
    // with the blank line after it yields one {0, 0} pair in total.
    const TextCase cases[] = {
        {"", "", 22, 26, {{0, 0}}},
        {"splash", "splash", 22, 26, {{0, 0}}},
        {"splash\n24 30", "splash", 24, 30, {{0, 0}}},
        {"splash\n24", "splash", 24, 26, {{0, 0}}},
        {"splash\nfast 30", "splash", 22, 30, {{0, 0}}},
        {"splash\n24  30", "splash", 24, 26, {{0, 0}}},
        {"splash\n0x10 -3px", "splash", 16, -3, {{0, 0}}},
        {"splash\n24 30\n5\na b\n\n-1.5e1 2.25", "splash", 24, 30, {{5, 0}, {0, 0}, {-15, 2.25}}},
        {"  splash\r\n24 30\r\n1 2\r\n", "splash", 24, 30, {{1, 2}}},
    };
    for (const TextCase& c : cases) {
        const NoteSplashConfig::TextSkin skin = NoteSplashConfig::readText(c.text);
        EXPECT_EQ(skin.anim, c.anim) << c.text;
        EXPECT_EQ(skin.fpsLow, c.low) << c.text;
        EXPECT_EQ(skin.fpsHigh, c.high) << c.text;
        EXPECT_EQ(skin.offsets, c.offsets) << c.text;
    }
}

TEST(NoteSplashConfigScan, AVariantCountsOnlyWhenEveryLaneHasFrames) {
    // Every prefix the scan asks for is logged, which shows where it stopped as well as what it
    // counted.
    std::vector<std::string> asked;
    const auto framesFor = [&](std::vector<std::string> present) {
        // `present` is copied because the parameter is gone once framesFor returns; `asked`
        // outlives the lambda and can be held by reference.
        return [&asked, present](const std::string& prefix) {
            asked.push_back(prefix);
            return std::find(present.begin(), present.end(), prefix) != present.end();
        };
    };
    const std::vector<std::string> two = {"s purple 1", "s blue 1", "s green 1", "s red 1",
                                          "s purple 2", "s blue 2", "s green 2", "s red 2"};
    EXPECT_EQ(NoteSplashConfig::scanVariants("s", lanes(), framesFor(two)), 2);
    // The scan ends at the first lane without frames: once "s purple 3" fails, "s blue 3" is not
    // asked for.
    EXPECT_EQ(asked.back(), "s purple 3");

    std::vector<std::string> noRed2 = two;
    // Drops "s red 2", so variant 2 has three of its four lanes and must not count.
    noRed2.pop_back();
    EXPECT_EQ(NoteSplashConfig::scanVariants("s", lanes(), framesFor(noRed2)), 1);
    // Without lane names there is nothing to scan (every variant would pass).
    EXPECT_EQ(NoteSplashConfig::scanVariants("s", rt::Array(), [](const std::string&) { return true; }), 0);
}

TEST(NoteSplashConfigScan, AnimationsPerLaneAndVariantTakeTheOffsetPairsInTurn) {
    NoteSplashConfig::TextSkin skin;
    skin.anim = "note splash";
    skin.fpsLow = 24;
    skin.fpsHigh = 30;
    // Three pairs against eight animations make the pairs drift across the lanes: red takes pair 0
    // again and purple2 takes pair 1.
    skin.offsets = {{1, 1}, {2, 2}, {3, 3}};
    const rt::Value config = NoteSplashConfig::scanConfig(skin, lanes(), 2);
    EXPECT_EQ(field(config, "scale").toFloat(), 1);
    EXPECT_TRUE(field(config, "allowRGB").toBool());
    EXPECT_TRUE(field(config, "allowPixel").toBool());
    EXPECT_TRUE(field(config, "rgb").isNull());

    const rt::Record* animations = field(config, "animations").asRecord();
    ASSERT_NE(animations, nullptr);
    // The first variant's names carry no number. The index equals noteData, which is lane + 4 *
    // (variant - 1), so blue2 is 1 + 4 = 5.
    const std::vector<std::string> names = {"purple", "blue", "green", "red", "purple2", "blue2", "green2", "red2"};
    ASSERT_EQ(animations->size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const rt::Value anim = animations->get(names[i]);
        EXPECT_EQ(field(anim, "name").toString(), names[i]);
        EXPECT_EQ(field(anim, "noteData").toInt(), int32_t(i));
        // For i = 5 this expects "note splash blue 2" and, as 5 % 3 is 2, the offsets [3,3].
        EXPECT_EQ(field(anim, "prefix").toString(),
                  "note splash " + lanes().items[i % 4].toString() + (i < 4 ? " 1" : " 2"));
        EXPECT_EQ(field(anim, "offsets").toString(), i % 3 == 0 ? "[1,1]" : i % 3 == 1 ? "[2,2]" : "[3,3]");
        EXPECT_EQ(field(anim, "fps").toString(), "[24,30]");
        EXPECT_EQ(field(anim, "indices").asArray()->length(), 0);
    }
    EXPECT_EQ(NoteSplashConfig::countVariants(config), 2);
}

TEST(NoteSplashConfigJson, KeysConvertAsTheFormSays) {
    TraceCapture traces;
    const rt::Value config = NoteSplashConfig::readJson(
        R"({"animations": {"a": {"name": "a", "prefix": "p", "noteData": 0, "fps": [1, 2], "extra": true},
                           "b": {"name": "b", "prefix": "p", "noteData": 1, "fps": [1, 2]},
                           "c": {"name": "c", "prefix": "p", "noteData": 4, "fps": [1, 2]}},
            "allowRGB": 0.5, "allowPixel": 2, "rgb": [null, {"r": 1, "g": 2, "b": 3}, null, {"r": 9}]})",
        "images/s.json");
    EXPECT_EQ(field(config, "scale").toFloat(), 0);  // missing: nothing is drawn
    // A fraction below one converts to false, while 2 converts to true.
    EXPECT_FALSE(field(config, "allowRGB").toBool());
    EXPECT_TRUE(field(config, "allowPixel").toBool());
    // Null entries keep their places, since the position in the list selects the colour channel.
    EXPECT_EQ(field(config, "rgb").asArray()->length(), 4);
    // Animation records are kept as read, extra keys included.
    EXPECT_TRUE(field(field(field(config, "animations"), "a"), "extra").toBool());
    // noteData 4 is lane 0 of the second variant, so the count is 2 although lanes 1 to 3 have no
    // second variant.
    EXPECT_EQ(NoteSplashConfig::countVariants(config), 2);
    EXPECT_TRUE(traces.lines.empty());

    const rt::Value bare = NoteSplashConfig::readJson(R"({"scale": 0.8, "allowRGB": true, "rgb": {"r": 1}})", "x");
    EXPECT_EQ(field(bare, "scale").toFloat(), 0.8);
    EXPECT_TRUE(field(bare, "allowRGB").toBool());
    EXPECT_FALSE(field(bare, "allowPixel").toBool());
    // An `rgb` that is not a list reads as null, and missing animations become an empty record
    // that can be used without a null check.
    EXPECT_TRUE(field(bare, "rgb").isNull());
    EXPECT_EQ(field(bare, "animations").asRecord()->size(), 0u);
}

TEST(NoteSplashConfigJson, NullOrDamagedFilesFallBackAndAreReported) {
    TraceCapture traces;
    // A literal null is valid JSON: it gives a null config without a report, unlike the cut-off
    // text below.
    EXPECT_TRUE(NoteSplashConfig::readJson(" null ", "images/s.json").isNull());
    EXPECT_TRUE(traces.lines.empty());

    EXPECT_TRUE(NoteSplashConfig::readJson("{\"scale\": 1,", "images/s.json").isNull());
    // Has to be an ASSERT, because the next check indexes the first line.
    ASSERT_EQ(traces.lines.size(), 1u);
    EXPECT_NE(traces.lines[0].find("images/s.json"), std::string::npos);

    traces.lines.clear();
    const rt::Value config = NoteSplashConfig::readJson(
        R"({"scale": 1, "animations": {"a": {"name": "a", "prefix": "p", "noteData": 0}, "b": null}})",
        "images/s.json");
    const rt::Value animations = field(config, "animations");
    EXPECT_FALSE(field(animations, "a").isNull());
    // A null animation is dropped from the record, so later code does not meet it.
    EXPECT_FALSE(animations.asRecord()->has("b"));
    EXPECT_EQ(traces.lines.size(), 2u);
    // The record without `fps` is kept, and frameRates supplies the default pair for it.
    EXPECT_EQ(rt::Value(NoteSplashConfig::frameRates(field(animations, "a"))).toString(), "[22,26]");
}

TEST(NoteSplashConfig, AddingAnimationsKeepsTheGivenLists) {
    const auto fps = rt::make<rt::Array>(std::vector<rt::Value>{20, 24});
    const auto offsets = rt::make<rt::Array>(std::vector<rt::Value>{1.5, 2.5});
    const auto indices = rt::make<rt::Array>();
    // A null config makes the call create a new one, so here the return value is needed.
    const rt::Value config = NoteSplashConfig::addAnimationToConfig({}, 0.5, "purple", "hit purple", fps, offsets,
                                                                    indices, 0);
    const rt::Value anim = field(field(config, "animations"), "purple");
    // These compare pointers: the lists are stored, not copied, so changing one later changes each
    // animation that was given it.
    EXPECT_EQ(field(anim, "fps").asArray(), fps.get());
    EXPECT_EQ(field(anim, "offsets").asArray(), offsets.get());
    EXPECT_EQ(field(anim, "indices").asArray(), indices.get());
    EXPECT_EQ(NoteSplashConfig::frameRates(anim).get(), fps.get());
    EXPECT_EQ(field(config, "scale").toFloat(), 0.5);
    EXPECT_TRUE(field(config, "allowRGB").toBool());

    // An existing config is changed in place, so the result can be ignored. The scale belongs to
    // the whole config and the last call wins: 0.5 becomes 2.
    NoteSplashConfig::addAnimationToConfig(config, 2, "blue", "hit blue", fps, offsets, indices, 1);
    EXPECT_EQ(field(config, "animations").asRecord()->size(), 2u);
    EXPECT_EQ(field(config, "scale").toFloat(), 2);
}

}  // namespace
