/*
 * Drives the language loader through files that each test writes into the content tree, or through
 * phrases put into the map by hand, and checks lookups, merging, the fallback language and the
 * letter table. A reload takes its language code from ClientPrefs::data, so a test sets the code
 * and writes its files before it calls reloadPhrases. Preferences, phrases and letters are static
 * state, which the fixture replaces or puts back around each test.
 */
#include <algorithm>

#include "ContentTree.h"
#include "backend/ClientPrefs.h"
#include "backend/Language.h"
#include "objects/AlphaCharacter.h"

namespace {

class LanguageTest : public ContentTree {
protected:
    void SetUp() override {
        ContentTree::SetUp();
        ClientPrefs::data = rt::make<SaveVariables>();
        Language::phrases = rt::make<rt::StringMap>();
        // Holds a reference to the table object, not a copy. The reload tests change which letters
        // are known, and TearDown hands this same object back.
        savedLetters = AlphaCharacter::allLetters;
    }
    void TearDown() override {
        ClientPrefs::data = rt::make<SaveVariables>();
        Language::phrases = rt::make<rt::StringMap>();
        AlphaCharacter::allLetters = savedLetters;
        ContentTree::TearDown();
    }
    rt::Ref<rt::StringMap> savedLetters;
    static std::string phrase(const char* key) { return Language::phrases->get(key).toString(); }
    static rt::Ref<rt::Array> values(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }
};

TEST_F(LanguageTest, FormatKey) {
    // Letters are lowered, a space becomes an underscore, and the listed punctuation and the tab
    // vanish. " lead" turns into "_lead", so a key is not trimmed before it is formatted.
    const std::pair<std::string, const char*> cases[] = {
        {"rating_You Suck!", "rating_you_suck"},
        {"pause_Change Difficulty", "pause_change_difficulty"},
        {" lead", "_lead"},
        {"A~&\\/;:<>#.,'\"%?!b\t", "ab"},
    };
    for (const auto& [key, formatted] : cases) EXPECT_EQ(Language::formatKey(key), formatted) << key;
}

TEST_F(LanguageTest, PhrasesWithPlaceholders) {
    EXPECT_EQ(Language::getPhrase("score_text", "Score: {1} | Misses: {2} | Rating: {3}", values({1200, 3, "98%"})),
              "Score: 1200 | Misses: 3 | Rating: 98%");
    // With a null default the key itself is the text, in its original case, and its placeholders
    // are still filled.
    EXPECT_EQ(Language::getPhrase("Not There {1}", rt::Value(), values({"x"})), "Not There x");
    // A value replaces its placeholder wherever it occurs, while a number without a value stays in
    // the text as written.
    EXPECT_EQ(Language::getPhrase("k", "{1}{1}{3}", values({"a"})), "aa{3}");
    // Values go in one after the other: {1} gives "{2}-{2}", then the second value fills both
    // places.
    EXPECT_EQ(Language::getPhrase("k", "{1}-{2}", values({"{2}", "b"})), "b-b");

    // An entry that exists wins over the default even when its text is empty.
    Language::phrases->set("empty", "");
    // The lookup formats the requested key to "with_space", so an entry stored with a raw space is
    // not found. Keys set by hand must already be formatted.
    Language::phrases->set("with space", "never");
    EXPECT_EQ(Language::getPhrase("empty", "default"), "");
    EXPECT_EQ(Language::getPhrase("with space", "default"), "default");

    Language::phrases->set("images/alphabet", "images/Alphabet_DE.png");
    // The path is trimmed and lowered but keeps its slash, which formatKey would remove. When no
    // entry matches, the path comes back with its case unchanged.
    EXPECT_EQ(Language::getFileTranslation("  IMAGES/Alphabet "), "images/Alphabet_DE.png");
    EXPECT_EQ(Language::getFileTranslation("Images/Other"), "Images/Other");
}

TEST_F(LanguageTest, LanguageFilesMergeAndTheCurrentModWins) {
    ClientPrefs::data->language = "de-DE";
    // The first line has no colon and names the language. A value runs from the first quote to the
    // last, so inner quotes survive and text outside them is lost. Of the escapes, \n becomes a
    // line break and \t stays two characters.
    write("assets/shared/data/de-DE.lang",
          "Deutsch\n"
          "// a comment: \"x\"\n"
          "Greeting: \"Hallo\"\n"
          "quoted: before \"a \"b\" c\" after\n"
          "multi: \"one\\ntwo\\tthree\"\n"
          "empty: \"\"\n"
          "nocolon here\n"
          "ab:\n");
    write("mods/mine/data/de-DE.lang", "greeting: \"Servus\"\n");
    Mods::currentModDirectory = "mine";
    Language::reloadPhrases();
    EXPECT_EQ(phrase("language_name"), "Deutsch");
    EXPECT_EQ(Language::getPhrase("Greeting"), "Servus");
    EXPECT_EQ(phrase("quoted"), "a \"b\" c");
    EXPECT_EQ(phrase("multi"), "one\ntwo\\tthree");
    EXPECT_TRUE(Language::phrases->exists("empty"));
    // Five entries: language_name, greeting, quoted, multi and empty. The mod's greeting replaced
    // the shared one, and the comment, the line without a colon and "ab:" added nothing.
    EXPECT_EQ(Language::phrases->size(), 5u);
    EXPECT_EQ(ClientPrefs::data->language.value_or(""), "de-DE");
}

TEST_F(LanguageTest, AnUnreadableLanguageFileIsReportedAndSkipped) {
    ClientPrefs::data->language = "de-DE";
    write("assets/shared/data/de-DE.lang", "Deutsch\nhello: \"Hallo\"\n");
    // A folder under the file's name makes a path that exists but cannot be read as text.
    folder("mods/data/de-DE.lang");
    Language::reloadPhrases();
    EXPECT_EQ(phrase("hello"), "Hallo");
    EXPECT_NE(std::find(traces.begin(), traces.end(), "Could not read mods/data/de-DE.lang, skipped"), traces.end());
}

TEST_F(LanguageTest, NoPhraseLineFallsBackToTheDefaultLanguage) {
    ClientPrefs::data->language = "xx";
    write("assets/shared/data/xx.lang", "Nameless\n// only comments\n");
    Language::reloadPhrases();
    EXPECT_EQ(Language::phrases->size(), 1u);
    EXPECT_EQ(phrase("language_name"), "Nameless");
    // A name line does not count as a phrase: it stays in the map, yet the setting still moves to
    // en-US.
    EXPECT_EQ(ClientPrefs::data->language.value_or(""), "en-US");

    // A first line with a colon is a phrase line.
    ClientPrefs::data->language = "yy";
    write("assets/shared/data/yy.lang", "hello: \"Hi\"\n");
    Language::reloadPhrases();
    EXPECT_FALSE(Language::phrases->exists("language_name"));
    EXPECT_EQ(phrase("hello"), "Hi");
}

TEST_F(LanguageTest, CodesThatLeaveTheDataFolderReadNothing) {
    write("secret.lang", "stolen: \"yes\"\n");
    // Seen from mods/data, the first code would resolve to the secret.lang written above. The
    // others cover an absolute path, a drive prefix and backslashes.
    for (const char* code : {"../../secret", "/tmp/secret", "C:secret", "..\\secret"}) {
        ClientPrefs::data->language = code;
        Language::reloadPhrases();
        EXPECT_FALSE(Language::phrases->exists("stolen")) << code;
        EXPECT_EQ(ClientPrefs::data->language.value_or(""), "en-US") << code;
    }
}

TEST_F(LanguageTest, ReloadingLoadsTheLetterTableOfTheLanguagesSheet) {
    write("assets/shared/images/alphabet.json", "{\"allowed\": \"ab\"}");
    // The two bytes are one letter in UTF-8, and the table must hold them as a single key.
    write("assets/shared/images/alphabet_de.json", "{\"allowed\": \"\xC3\xA4\"}");
    ClientPrefs::data->language = "de-DE";
    write("assets/shared/data/de-DE.lang", "Deutsch\nimages/alphabet: \"images/alphabet_de.png\"\n");
    Language::reloadPhrases();
    // The sheet named by the images/alphabet phrase selects the JSON beside it, and its letters
    // replace the former table, so "a" is gone.
    EXPECT_TRUE(AlphaCharacter::allLetters->exists("\xC3\xA4"));
    EXPECT_FALSE(AlphaCharacter::allLetters->exists("a"));

    // Without an entry the default table; a table that cannot be read is reported.
    ClientPrefs::data->language = "en-US";
    Language::reloadPhrases();
    EXPECT_TRUE(AlphaCharacter::allLetters->exists("a"));
    EXPECT_TRUE(AlphaCharacter::allLetters->exists("?"));

    write("assets/shared/images/alphabet.json", "not json");
    // Cleared so that a report from an earlier reload cannot satisfy the check.
    traces.clear();
    Language::reloadPhrases();
    EXPECT_TRUE(std::any_of(traces.begin(), traces.end(), [](const std::string& line) {
        return line.starts_with("Error on loading alphabet data: ");
    }));
}

}  // namespace
