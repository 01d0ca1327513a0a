/*
 * Starts dialogues by file name from a script and checks which file is chosen and what happens to
 * the song when none can be shown. Files go into the folder of the loaded song, startDialogue
 * looks there, and the text in the host's open box tells which one was read.
 * PlayState::seenCutscene tells whether the song went on without a dialogue.
 */
#include <gtest/gtest.h>

#include "../cutscenes/DialogueFiles.h"
#include "LuaHost.h"
#include "backend/Song.h"

namespace {

// The dialogue box's files, reached without their fixture.
struct DialogueContent : DialogueFiles {
    using DialogueFiles::writeBasics;
};

class StartDialogueFunctionTest : public LuaGame {
protected:
    void SetUp() override {
        LuaGame::SetUp();
        DialogueContent::writeBasics();
        // The name leads to the folder "big-song", lowercased and with a dash for the space, where
        // the tests write their files.
        Song::loadedSongName = "Big Song";
        PlayState::seenCutscene = false;
    }
    void TearDown() override {
        // The loaded song and the cutscene flag are static and would otherwise carry over into the
        // next test.
        Song::loadedSongName.reset();
        PlayState::seenCutscene = false;
        LuaGame::TearDown();
    }
    // The text is put between the JSON quotes unescaped, so it must hold no quotes or backslashes.
    static std::string lineOf(const std::string& text) {
        return R"({"dialogue": [{"portrait": "bf", "text": ")" + text + R"("}]})";
    }
    // The first line's text of the open box, "" with none open.
    std::string shown() const {
        if (!host->vorpaDialogue) return "";
        return rt::getField(rt::getField(host->vorpaDialogue->dialogueList, "dialogue").asArray()->get(0), "text").toString();
    }
};

TEST_F(StartDialogueFunctionTest, TheLanguageVariantComesFirstThenThePlainFile) {
    write("mods/data/big-song/talk.json", lineOf("plain"));
    write("mods/data/big-song/only.json", lineOf("only"));
    write("mods/data/big-song/talk_en-US.json", lineOf("english"));
    const auto script = source("function go(name) return startDialogue(name, '') end");
    EXPECT_EQ(script->call("go", rt::make<rt::Array>(std::vector<rt::Value>{"talk"})).toString(), "true");
    // Both talk.json and talk_en-US.json exist, and the one with the language suffix wins. The
    // second name has no such variant and falls back to its plain file.
    EXPECT_EQ(shown(), "english");
    EXPECT_TRUE(host->inCutscene);
    // Drops the first box, so that shown() below can only read the one opened next.
    host->vorpaDialogue = nullptr;
    EXPECT_EQ(script->call("go", rt::make<rt::Array>(std::vector<rt::Value>{"only"})).toString(), "true");
    EXPECT_EQ(shown(), "only");
    EXPECT_FALSE(PlayState::seenCutscene);
}

TEST_F(StartDialogueFunctionTest, AMissingEmptyOrOutsideFileStartsNoDialogue) {
    write("mods/data/big-song/empty.json", R"({"dialogue": []})");
    write("mods/data/outside.json", lineOf("outside"));
    const auto script = source("function go(name) return startDialogue(name) end");
    // An empty list leaves the song waiting; a missing file lets it go on.
    EXPECT_EQ(script->call("go", rt::make<rt::Array>(std::vector<rt::Value>{"empty"})).toString(), "false");
    EXPECT_FALSE(PlayState::seenCutscene);
    // "../outside" would lead from the song's folder to the outside.json written above, so its
    // false comes from the path being turned down and not from a file that is absent.
    for (const char* name : {"nowhere", "../outside", "/tmp/outside"}) {
        EXPECT_EQ(script->call("go", rt::make<rt::Array>(std::vector<rt::Value>{name})).toString(), "false") << name;
        EXPECT_FALSE(host->vorpaDialogue) << name;
        EXPECT_TRUE(PlayState::seenCutscene) << name;
        // Both flags are put back so that the next name starts from the same point and has to
        // raise seenCutscene itself.
        PlayState::seenCutscene = false;
        host->startedCountdown = false;
    }
}

}  // namespace
