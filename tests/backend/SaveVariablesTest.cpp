/*
 * Checks the settings record as scripts and the save code can reach it: by field name, by property
 * or plain write, and by construction from a list of values. Writes go through a conversion to the
 * field's own type, so the tests write mismatched values and compare what is stored. Most tests
 * use a record of their own; the one that changes the shared ClientPrefs::data puts its palette
 * back.
 */
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "backend/SaveVariables.h"
#include "runtime/ClassInfo.h"
#include "../runtime/ErrorOf.h"
#include "runtime/Error.h"

namespace {

// The order is part of the contract, since construction by name fills the fields by position; a
// field inserted in the middle shifts the arguments after it. The class and an instance must
// report the same list.
TEST(SaveVariablesTest, ListsTheFieldsInRecordOrder) {
    const std::vector<std::string> expected{
        "downScroll", "middleScroll", "opponentStrums", "showFPS", "flashing", "autoPause", "antialiasing",
        "noteSkin", "splashSkin", "splashAlpha", "lowQuality", "shaders", "cacheOnGPU", "framerate", "camZooms",
        "hideHud", "noteOffset", "arrowRGB", "arrowRGBPixel", "ghostTapping", "timeBarType", "scoreZoom", "noReset",
        "healthBarAlpha", "hitsoundVolume", "pauseMusic", "checkForUpdates", "comboStacking", "gameplaySettings",
        "comboOffset", "ratingOffset", "sickWindow", "goodWindow", "badWindow", "safeFrames", "guitarHeroSustains",
        "discordRPC", "loadingScreen", "language"};
    EXPECT_EQ(SaveVariables::fieldNames(), expected);
    EXPECT_EQ(rt::fieldNames(rt::Value(rt::make<SaveVariables>())), expected);
}

TEST(SaveVariablesTest, WritesByNameConvertToTheFieldType) {
    auto record = rt::make<SaveVariables>();
    struct Case {
        const char* field;
        rt::Value written;
        rt::Value stored;
    };
    // Numbers are cut toward zero, so 1.9 gives 1 and -2.7 gives -2; for a flag, 0.5 therefore
    // counts as 0 and false, while 2.5 is true. Text is not parsed into a number: "12" stores 0. A
    // value that is no map leaves gameplaySettings null.
    const Case cases[] = {
        {"framerate", 1.9, 1},          {"framerate", -2.7, -2},         {"downScroll", 0.5, false},
        {"downScroll", 2.5, true},      {"splashAlpha", true, 1.0},      {"noteOffset", "12", 0},
        {"language", 42, "42"},         {"pauseMusic", rt::Value(), rt::Value()},
        {"gameplaySettings", "x", rt::Value()},
    };
    for (const Case& c : cases) {
        // setField returns the value after conversion, not the one passed in, and the read below
        // must agree with it.
        EXPECT_TRUE(record->setField(c.field, c.written).equals(c.stored)) << c.field << " <- " << c.written.toString();
        EXPECT_TRUE(record->getField(c.field).equals(c.stored)) << c.field;
    }

    // List entries are converted one by one with the same cut, so -3.9 becomes -3. A value that is
    // no list clears the field instead of keeping the old offsets.
    record->setField("comboOffset", rt::make<rt::Array>(std::initializer_list<rt::Value>{1.5, 2, -3.9, 4}));
    EXPECT_EQ(rt::Value(record->comboOffset).toString(), "[1,2,-3,4]");
    record->setField("comboOffset", "no list");
    EXPECT_FALSE(record->comboOffset);

    // An unknown name raises on writing but reads as null, which lets callers probe for a field
    // that may not exist.
    EXPECT_EQ(rt::test::errorOf([&] { record->setField("hello", 1); }), "Invalid field:hello");
    EXPECT_TRUE(record->getField("hello").isNull());
}

// Every by-name door converts the same way: property and plain writes as scripts make them.
TEST(SaveVariablesTest, ScriptWritesTakeTheFieldsConversions) {
    // Both kinds of access write to the same record, so the second round starts from the first
    // one's results: downScroll is already true and 0.5 has to turn it off again.
    auto record = rt::make<SaveVariables>();
    const rt::Value self(record);
    for (rt::Access access : {rt::Access::Property, rt::Access::Plain}) {
        const auto write = [&](const char* name, const rt::Value& value) {
            if (access == rt::Access::Property) rt::setProperty(self, name, value);
            else rt::setField(self, name, value);
        };
        write("downScroll", 0.5);
        EXPECT_FALSE(record->downScroll);
        write("downScroll", 2.5);
        EXPECT_TRUE(record->downScroll);
        write("comboOffset", rt::make<rt::Array>(std::initializer_list<rt::Value>{1.5, 2}));
        EXPECT_EQ(rt::Value(record->comboOffset).toString(), "[1,2]");
        auto palette = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2});
        write("arrowRGB", palette);
        EXPECT_NE(record->arrowRGB.get(), palette.get()) << "a palette is copied";
        EXPECT_EQ(rt::Value(record->arrowRGB).toString(), "[1,2]");
        write("arrowRGB", "red");
        EXPECT_FALSE(record->arrowRGB);
        // An array is not accepted as a map and leaves null; the map written next shows that the
        // field can be filled again.
        write("gameplaySettings", rt::make<rt::Array>());
        EXPECT_FALSE(record->gameplaySettings);
        write("gameplaySettings", rt::make<rt::StringMap>());
        EXPECT_TRUE(record->gameplaySettings);
    }
}

TEST(SaveVariablesTest, DefaultsAndJudgementWindowsByName) {
    auto record = rt::make<SaveVariables>();
    // The name is put together at run time from a rating's name and "Window". A rating without
    // such a field gets null, not an error.
    EXPECT_EQ(record->getField(std::string("sick") + "Window").toFloat(), 45);
    EXPECT_TRUE(record->getField(std::string("shit") + "Window").isNull());
    EXPECT_EQ(record->gameplaySettings->size(), 9u);
    EXPECT_EQ(record->gameplaySettings->get("scrolltype").toString(), "multiplicative");
    // Colours are held as signed 32-bit integers, so the opaque 0xFFC24B99 is stored as -4043879
    // and the expected value needs the cast.
    EXPECT_EQ(rt::Value(record->arrowRGB->get(0)).asArray()->get(0).toInt(), static_cast<int32_t>(0xFFC24B99));
    EXPECT_EQ(rt::Value(record->arrowRGBPixel->get(3)).asArray()->get(2).toInt(), static_cast<int32_t>(0xFF6C0000));

    // Records share no list and no map.
    rt::Value(ClientPrefs::data->arrowRGB->get(1)).asArray()->set(0, 0);
    // The write above went into a nested list, so this fails if the two records share either the
    // palette or one of its inner lists.
    EXPECT_EQ(rt::Value(ClientPrefs::defaultData->arrowRGB->get(1)).asArray()->get(0).toInt(),
              static_cast<int32_t>(0xFF00FFFF));
    // This test has no fixture to reset the settings, so a fresh palette replaces the changed one
    // for the tests that follow.
    ClientPrefs::data->arrowRGB = rt::make<SaveVariables>()->arrowRGB;
}

// Arguments fill the fields from the first on: true goes to downScroll, null to middleScroll as
// false, and 0 to opponentStrums as false. Fields past the end of the list, such as showFPS, keep
// their defaults.
TEST(SaveVariablesTest, ConstructionByNameTakesFieldsInOrder) {
    const rt::Value made = SaveVariables::staticClass()->construct(std::vector<rt::Value>{true, rt::Value(), 0});
    const auto* record = made.as<SaveVariables>();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->downScroll);
    EXPECT_FALSE(record->middleScroll);
    EXPECT_FALSE(record->opponentStrums);
    EXPECT_TRUE(record->showFPS);
}

}  // namespace
