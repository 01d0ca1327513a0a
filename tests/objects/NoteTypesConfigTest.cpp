/*
 * Checks how text files under "mods/custom_notetypes/" become changes to a note. Setting a note's
 * type reads the file of that name, splits its lines into property paths and values, interprets
 * the values, and assigns them to the note. Parsed entries stay in a static cache, so the tests
 * write a file before its type is first loaded, or clear the cache afterwards. The later tests
 * cover types that lead back to themselves, unknown fields, and access by name from scripts.
 */
#include <cmath>

#include "NoteFixture.h"
#include "runtime/ClassInfo.h"

namespace {

using NoteTypeFiles = NoteFixture;

TEST(NoteTypesConfig, ValuesReadAsStringsWordsFloatsOrIntegers) {
    // Out-of-range integers clamp to 32 bits: 0xFFFF0000 is 4294901760 and becomes 2147483647.
    // Numbers end at the first character that does not fit, so "12abc" gives 12, and a decimal
    // point selects a float, so "2.5e1x" gives 25.0. A bare word that is not a keyword gives null.
    const struct {
        const char* text;
        rt::Value expected;
    } cases[] = {
        {"'abc'", "abc"},       {"\"abc\"", "abc"},      {"'", ""},
        {"true", true},         {"false", false},        {"null", rt::Value()},
        {"1.5", 1.5},           {"15", 15},              {"0x10", 16},
        {"-0x10", -16},         {"-65536", -65536},      {"0xFFFF0000", 2147483647},
        {"-99999999999", int32_t(-2147483647 - 1)},       {"abc", rt::Value()},
        {"12abc", 12},          {"2.5e1x", 25.0},
    };
    for (const auto& c : cases) {
        const rt::Value got = NoteTypesConfig::_interpretValue(c.text);
        // The kind is compared separately, so a float where an integer belongs is reported as
        // such.
        EXPECT_EQ(got.kind(), c.expected.kind()) << c.text;
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // NaN is unequal to itself and so cannot stand in the table above.
    EXPECT_TRUE(std::isnan(NoteTypesConfig::_interpretValue(".x").toFloat()));
}

TEST_F(NoteTypeFiles, LinesAssignThroughTheNotesSetters) {
    // Mixes both separators, both line endings, leading spaces, dotted and indexed paths, and
    // lines without a separator.
    write("mods/custom_notetypes/Spiky.txt",
          "  rgbShader.r = -65536\r\n"
          "noteSplashData.disabled: true\n"
          "extraData.myKey.ignored = 3\n"
          "noteType.x = 1\n"
          "free text without separator\n"
          "\n"
          "hitsound = 'cancelMenu'\n"
          "tail[2] = 7\n"
          "missHealth: 0.5\n");
    auto n = note(0, 1);
    n->set_noteType("Spiky");
    // -65536 has the bit pattern 0xFFFF0000. The hex spelling would clamp to 2147483647 instead.
    EXPECT_EQ(n->rgbShader->r, 0xFFFF0000u);
    EXPECT_EQ(n->rgbShader->parent->r, 0xFFFF0000u);
    EXPECT_TRUE(rt::getField(rt::Value(n->noteSplashData), "disabled").toBool());
    // Under extraData the second path part is the key; the third has no effect.
    EXPECT_EQ(n->extraData->get("myKey"), rt::Value(3));
    EXPECT_EQ(n->hitsound, "cancelMenu");
    EXPECT_EQ(n->tail->get(2), rt::Value(7));
    EXPECT_DOUBLE_EQ(n->missHealth, 0.5);
    EXPECT_EQ(n->noteType, "Spiky");
    const rt::Ref<rt::Array> entries = NoteTypesConfig::loadNoteTypeData("Spiky");
    EXPECT_EQ(entries->length(), 7);  // lines without a separator are left out
    EXPECT_EQ(rt::getField(entries->get(0), "property").toString(), "[rgbShader,r]");

    // The first ":" separates, even after an "=".
    write("mods/custom_notetypes/Both.txt", "gfNote = yes: 'no'\n");
    const rt::Value both = NoteTypesConfig::loadNoteTypeData("Both")->get(0);
    // The earlier "=" stays inside the name, which forms a single path part.
    EXPECT_EQ(rt::getField(both, "property").toString(), "[gfNote = yes]");
    EXPECT_EQ(rt::getField(both, "value"), rt::Value("no"));

    // Built-in types come first; their file may override them.
    write("mods/custom_notetypes/Hurt Note.txt", "missHealth = 0.75\n");
    auto hurt = note(0, 2);
    hurt->set_noteType("Hurt Note");
    EXPECT_DOUBLE_EQ(hurt->missHealth, 0.75);
    // The file sets just missHealth, so this flag comes from the built-in setup.
    EXPECT_TRUE(hurt->hitCausesMiss);
}

TEST_F(NoteTypeFiles, FilesAreReadOncePerCacheAndMissingOnesCacheEmpty) {
    auto n = note(0, 0);
    n->set_noteType("Late");
    EXPECT_EQ(NoteTypesConfig::loadNoteTypeData("Late")->length(), 0);
    write("mods/custom_notetypes/Late.txt", "gfNote = true\n");
    // The empty list cached for the missing file still answers, although the file now exists.
    EXPECT_EQ(NoteTypesConfig::loadNoteTypeData("Late")->length(), 0);
    NoteTypesConfig::clearNoteTypesData();
    // The first note already carries this type, so a new one is used to apply it afresh.
    auto again = note(0, 0);
    again->set_noteType("Late");
    EXPECT_TRUE(again->gfNote);
}

// A file that names its own type, directly or through another type's file, applies once.
TEST_F(NoteTypeFiles, TypesThatLeadBackToThemselvesStop) {
    write("mods/custom_notetypes/Loop.txt", "noteType = Loop\nmissHealth = 0.3\n");
    write("mods/custom_notetypes/Ping.txt", "noteType = 'Pong'\nhitHealth = 0.5\n");
    write("mods/custom_notetypes/Pong.txt", "noteType = 'Ping'\nlateHitMult = 2.5\n");
    auto loop = note(0, 0);
    loop->set_noteType("Loop");
    EXPECT_DOUBLE_EQ(loop->missHealth, 0.3);
    EXPECT_EQ(loop->noteType, "Loop");
    auto ping = note(0, 1);
    ping->set_noteType("Ping");
    EXPECT_DOUBLE_EQ(ping->hitHealth, 0.5);
    // This value stands in Pong.txt alone, so the nested type was applied before its way back to
    // Ping was cut off.
    EXPECT_DOUBLE_EQ(ping->lateHitMult, 2.5);
    EXPECT_EQ(ping->noteType, "Ping");
}

TEST_F(NoteTypeFiles, UnknownFieldsRaiseTheRuntimesError) {
    write("mods/custom_notetypes/Bad.txt", "noSuchField = 1\n");
    auto n = note(0, 0);
    try {
        n->set_noteType("Bad");
        FAIL() << "no error";
    } catch (const rt::Error& e) {
        EXPECT_EQ(e.value().toString(), "Invalid field:noSuchField");
    }
    // The guard against cycles is released after the error: the type applies again.
    write("mods/custom_notetypes/Fine.txt", "noteType = 'Bad'\n");
    // Fine.txt has no bad field of its own; the error must come from applying Bad.txt a second
    // time.
    EXPECT_THROW(note(0, 1)->set_noteType("Fine"), rt::Error);
}

TEST_F(NoteTypeFiles, ScriptsReachTheCacheAndHelpersByName) {
    const rt::Value cls(NoteTypesConfig::staticClass());
    const rt::Value args[] = {rt::Value("0x10")};
    EXPECT_EQ(rt::callMethod(cls, "_interpretValue", args), rt::Value(16));
    auto n = note(0, 0);
    const rt::Value path[] = {rt::Value(n), rt::Value("rgbShader")};
    // The lookup by name hands back the note's own object, not a copy.
    EXPECT_EQ(rt::callMethod(cls, "_propCheckArray", path).as<RGBShaderReference>(), n->rgbShader.get());
    const rt::Value load[] = {rt::Value("None")};
    rt::callMethod(cls, "loadNoteTypeData", load);
    // A type for which this test wrote no file still gets its key in the cache.
    EXPECT_TRUE(rt::getField(cls, "noteTypesData").asStringMap()->exists("None"));
}

}  // namespace
