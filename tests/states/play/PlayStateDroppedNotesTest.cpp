// Song scripts that let go of the song's notes without destroying them, or destroy them
// themselves: notes hold their neighbours (a first note itself), yet once the play state is gone
// nothing holds any note of the chart.
#include <gtest/gtest.h>

#include <vector>

#include "PlayStateSong.h"

namespace {

struct Drop {
    const char* name;
    // The script file under "mods/scripts/" and its text.
    const char* file;
    const char* text;

    friend void PrintTo(const Drop& row, std::ostream* out) { *out << row.name; }
};

class PlayStateDroppedNotes : public PlayStateSong, public testing::WithParamInterface<Drop> {};

const Drop kDrops[] = {
    {"LuaNullsTheNotesMembers", "a.lua", "function onSongStart() setProperty('notes.members', 0) end"},
    {"LuaNullsTheWaitingNotes", "a.lua", "function onSongStart() setProperty('unspawnNotes', 0) end"},
    {"HScriptTakesEachNoteOutOfTheGroup", "a.hx",
     "function onUpdatePost(e) { for (n in game.notes.members.copy()) game.notes.remove(n, true); }"},
    {"HScriptKillsEachNoteOnTheField", "a.hx", "function onUpdatePost(e) { for (n in game.notes.members) n.kill(); }"},
    {"HScriptDestroysTheWaitingNotesAndEmptiesTheGroup", "a.hx",
     "function onSongStart() { for (n in game.unspawnNotes) n.destroy(); game.unspawnNotes = [];\n"
     "  game.notes.members = null; }"},
};

TEST_P(PlayStateDroppedNotes, NoNoteOutlivesThePlayState) {
    write(std::string("mods/scripts/") + GetParam().file, GetParam().text);
    // Held notes of both sides (lanes 4 to 7 the opponent's), so that sustain pieces are made and
    // linked too; every note is hit, none missed into a game over.
    chart({"[500,4,400],[900,1,0]", "[1500,0,300],[1900,7,0]"}, 3000);
    const auto state = play();
    state->cpuControlled = true;
    std::vector<rt::Ref<Note>> chartNotes;
    for (const rt::Value& entry : state->unspawnNotes->items) chartNotes.emplace_back(entry.as<Note>());
    ASSERT_GT(chartNotes.size(), 4u) << "sustain pieces were made";

    bool left = false;
    EXPECT_NO_THROW(left = playUntilSongSelection(10));
    EXPECT_TRUE(left) << "the song ran to its end";
    EXPECT_EQ(PlayState::instance, nullptr);
    for (const rt::Ref<Note>& note : chartNotes) {
        EXPECT_FALSE(note->exists) << note->strumTime;
        EXPECT_EQ(note->refCount(), 1) << "nothing else holds note " << note->strumTime;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, PlayStateDroppedNotes, testing::ValuesIn(kDrops),
                         [](const testing::TestParamInfo<Drop>& info) { return std::string(info.param.name); });

}  // namespace
