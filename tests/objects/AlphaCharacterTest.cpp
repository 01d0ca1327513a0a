/*
 * Tests the letter table that AlphaCharacter loads from JSON and the single letter sprite that
 * takes its animation from it. The table is the static allLetters, replaced by each load, so a
 * test first writes its files or calls letters() and then loads or makes a letter. The tests cover
 * which keys a table yields, where it is looked for, which characters count as letters, and what a
 * letter does when its character or its sheet changes.
 */
#include <algorithm>

#include "ObjectsFixture.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Record.h"

namespace {

using AlphaCharacterTest = ObjectsFixture;

// Keeps the order in which the map gives its entries, so the expected lists also fix that order,
// with "?" last.
std::vector<std::string> keys() {
    std::vector<std::string> out;
    for (const auto& [key, value] : AlphaCharacter::allLetters->entries()) out.push_back(key);
    return out;
}

// A null result does not mean the key is absent: an allowed character without usable data is
// stored as null. Use keys() to test for presence.
rt::Value entry(const char* key) { return AlphaCharacter::allLetters->get(key); }

TEST_F(AlphaCharacterTest, TheTableAllowsLowerCaseKeysAndAlwaysTheQuestionMark) {
    write("mods/images/alphabet.json",
          "{\"allowed\": \"AB c\", \"characters\": {"
          "\"Bee\": {\"animation\": \"bee\", \"normal\": [1, 2]}, \"a\": {}, \"z\": {\"animation\": \"zed\"}}}");
    AlphaCharacter::loadAlphabetData();
    // "AB c" is lowered and its space dropped, giving a, b and c. The record for z is ignored
    // because z is not allowed, and "?" is added although the file does not mention it.
    EXPECT_EQ(keys(), (std::vector<std::string>{"a", "b", "c", "?"}));
    // "Bee" names b by its first character; a record with none of the keys leaves a without one.
    EXPECT_EQ(rt::getField(entry("b"), "anim").toString(), "bee");
    // The "normal" pair [1, 2] arrives as offsets. No "bold" pair was given, so offsetsBold stays
    // null.
    EXPECT_EQ(rt::getField(entry("b"), "offsets").asArray()->get(1).toInt(), 2);
    EXPECT_TRUE(rt::getField(entry("b"), "offsetsBold").isNull());
    EXPECT_TRUE(entry("a").isNull());
    EXPECT_EQ(rt::getField(entry("?"), "anim").toString(), "question");
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Reloaded letters successfully (mods/images/alphabet.json)!"),
              traces.end());

    // Without "allowed" only "?" is allowed.
    write("mods/images/alphabet.json", "{\"characters\": {\"a\": {\"animation\": \"x\"}}}");
    AlphaCharacter::loadAlphabetData("alphabet");
    EXPECT_EQ(keys(), std::vector<std::string>{"?"});
}

TEST_F(AlphaCharacterTest, AMissingTableFallsBackToTheDefaultAndEachLoadReplacesTheLast) {
    write("mods/images/alphabet.json", "{\"allowed\": \"a\"}");
    write("mods/images/other.json", "{\"allowed\": \"xy\"}");
    AlphaCharacter::loadAlphabetData("other");
    EXPECT_EQ(keys(), (std::vector<std::string>{"x", "y", "?"}));
    // The missing name falls back to the default table; x and y are gone, so a load does not merge
    // with the one before.
    AlphaCharacter::loadAlphabetData("missing");
    EXPECT_EQ(keys(), (std::vector<std::string>{"a", "?"}));
    // The message names the file that was really read, not the one asked for.
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Reloaded letters successfully (mods/images/alphabet.json)!"),
              traces.end());

    // The default table in the shared assets.
    std::filesystem::remove("mods/images/alphabet.json");
    write("assets/shared/images/alphabet.json", "{\"allowed\": \"q\"}");
    AlphaCharacter::loadAlphabetData();
    EXPECT_EQ(keys(), (std::vector<std::string>{"q", "?"}));
}

TEST_F(AlphaCharacterTest, UnreadableOrInvalidTablesRaise) {
    EXPECT_THROW(AlphaCharacter::loadAlphabetData(), rt::Error);
    // A bare key and single quotes are not valid JSON, so the file is found but cannot be parsed.
    write("mods/images/alphabet.json", "{allowed: 'a'}");
    EXPECT_THROW(AlphaCharacter::loadAlphabetData(), rt::Error);
}

TEST_F(AlphaCharacterTest, LatinLettersOfTheFirst256CodePoints) {
    // In UTF-8 these include À (192), É (201), ö (246) and ÿ (255). "Ab" passes because its first
    // character decides.
    for (const char* letter : {"A", "z", "\xC3\x80", "\xC3\x89", "\xC3\xB6", "\xC3\xBF", "Ab"})
        EXPECT_TRUE(AlphaCharacter::isTypeAlphabet(letter)) << letter;
    // × (215) and ÷ (247) lie among the accented letters but are signs, and Ā (256) is the first
    // code point past the range.
    for (const char* other : {"", "1", "?", "\xC3\x97", "\xC3\xB7", "\xC4\x80", "_"})
        EXPECT_FALSE(AlphaCharacter::isTypeAlphabet(other)) << other;
    // É (201) becomes é (233), 32 higher. × must stay as it is: the same step would turn it into
    // ÷.
    EXPECT_EQ(AlphaCharacter::lowerCase("A\xC3\x89\xC3\x97Z"), "a\xC3\xA9\xC3\x97z");
}

TEST_F(AlphaCharacterTest, ALetterOnItsOwnPlaysItsStyle) {
    letters();
    const rt::Ref<AlphaCharacter> letter = rt::make<AlphaCharacter>();
    EXPECT_EQ(letter->image, "alphabet");
    EXPECT_TRUE(letter->antialiasing);
    letter->setupAlphaCharacter(5, 6, std::string("A"));
    EXPECT_EQ(animationOf(letter.get()), "a uppercase");
    EXPECT_EQ(letter->x, 5);
    EXPECT_EQ(letter->character, "A");
    // The same object is set up again, so the bold style has to replace the uppercase animation of
    // the first call.
    letter->setupAlphaCharacter(0, 0, std::string("b"), true);
    EXPECT_EQ(animationOf(letter.get()), "b bold");
    // A character outside the table takes the "?" entry.
    letter->setupAlphaCharacter(0, 0, std::string("%"));
    EXPECT_EQ(animationOf(letter.get()), "question normal");
    EXPECT_EQ(rt::getField(letter->curLetter, "anim").toString(), "question");
}

TEST_F(AlphaCharacterTest, AnotherSheetKeepsTheAnimationAndDropsTheAlignmentShift) {
    letters();
    sheet("alphabet_playstation", {{"a lowercase0000", 30, 30}});
    const rt::Ref<Alphabet> text = rt::make<Alphabet>(0, 0, "a", false);
    text->set_alignment(Alignment::RIGHT);
    AlphaCharacter* a = text->letterAt(0);
    // Right alignment shifts by the full row width: 20 for the letter plus its advance of 2.
    EXPECT_DOUBLE_EQ(a->alignOffset, 22);
    // setProperty goes through the setter, which loads the new sheet, starts the same animation
    // again and clears the shift that was computed for the old letter width.
    rt::setProperty(rt::Value(a), "image", "alphabet_playstation");
    EXPECT_EQ(a->image, "alphabet_playstation");
    EXPECT_EQ(animationOf(a), "a lowercase");
    EXPECT_EQ(a->frameWidth, 30);
    EXPECT_DOUBLE_EQ(a->alignOffset, 0);
    EXPECT_DOUBLE_EQ(a->offset->x, 0);
}

TEST_F(AlphaCharacterTest, ByNameTheClassIsMadeWithoutArguments) {
    letters();
    const rt::ClassInfo* info = rt::ClassInfo::byName("objects.AlphaCharacter");
    ASSERT_NE(info, nullptr);
    const rt::Value made = info->construct({});
    ASSERT_NE(made.as<AlphaCharacter>(), nullptr);
    // Without arguments the letter starts out as "?".
    EXPECT_EQ(rt::getField(made, "character").toString(), "?");
    EXPECT_EQ(rt::fieldNames(made).front(), "image");
    EXPECT_TRUE(rt::getField(rt::Value(info), "allLetters").asStringMap() != nullptr);
}

}  // namespace
