#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "PlayStateSong.h"
#include "backend/ClientPrefs.h"
#include "runtime/Record.h"

// An HScript stand-in, reached by name as the play state reaches its scripts, whose
// "onSpawnNote" hands the note to the test's action.
class SpawnHookScript : public rt::Object {
    RT_CLASS(SpawnHookScript);

public:
    std::string origin = "spawnHook.hx";
    std::function<void(Note*)> onSpawn;

    bool exists(const std::string& name) { return name == "onSpawnNote"; }
    rt::Value call(const std::string& name, const rt::Value& args) {
        if (name == "onSpawnNote") onSpawn(rt::deref(args.asArray()).get(0).as<Note>());
        auto record = rt::make<rt::Record>();
        record->set("returnValue", rt::Value());
        return rt::Value(record);
    }
    void set(const std::string&, const rt::Value&, bool) {}
};
RT_REFLECT(SpawnHookScript, "tests.SpawnHookScript", rt::Object) {
    r.field("origin", &SpawnHookScript::origin);
    r.method("exists", &SpawnHookScript::exists);
    r.method("call", &SpawnHookScript::call);
    r.method("set", &SpawnHookScript::set);
}

namespace {

class PlayStateNotes : public PlayStateSong {
protected:
    std::vector<Note*> waiting(PlayState& state) {
        std::vector<Note*> out;
        for (const rt::Value& entry : state.unspawnNotes->items) out.push_back(entry.as<Note>());
        return out;
    }
};

TEST_F(PlayStateNotes, AHoldBecomesSustainPiecesOneStepApart) {
    chart({"[1000, 5, 312.5, 0]"});
    const auto state = play();
    const std::vector<Note*> notes = waiting(*state);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_FALSE(notes[0]->mustPress);
    EXPECT_EQ(notes[0]->noteData, 1);
    EXPECT_FALSE(notes[0]->isSustainNote);
    ASSERT_EQ(notes[0]->tail->length(), 3);
    const double times[] = {1000, 1125, 1250};
    for (int32_t k = 0; k < 3; ++k) {
        Note* piece = notes[static_cast<size_t>(k) + 1];
        EXPECT_TRUE(piece->isSustainNote);
        EXPECT_EQ(piece->strumTime, times[k]);
        EXPECT_EQ(piece->parent.get(), notes[0]);
        EXPECT_EQ(notes[0]->tail->get(k).as<Note>(), piece);
    }
}

TEST_F(PlayStateNotes, LanesSidesAndDuplicates) {
    testing::internal::CaptureStdout();
    chart({"[500, 9], [1000, 2], [1000, 2]", "[2000, 3], [3000, 1]"});
    const auto state = play();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[\"TEST\" CHART INFO]: Ghost Notes Cleared: 1"), std::string::npos) << out;
    const std::vector<Note*> notes = waiting(*state);
    ASSERT_EQ(notes.size(), 4u);
    EXPECT_EQ(notes[0]->noteData, 1);
    EXPECT_FALSE(notes[0]->mustPress) << "lane number 9 is the opponent's lane 1";
    EXPECT_EQ(notes[1]->strumTime, 1000);
    EXPECT_TRUE(notes[1]->mustPress);
    EXPECT_EQ(notes[3]->strumTime, 3000);
}

// A note on earlier ones of its lane, side and type at its time (within a ten-millionth of a
// millisecond) takes their place, their sustain pieces going with them; the first note of a
// section is never checked, and a later one clears every note it lands on.
TEST_F(PlayStateNotes, StackedNotesLeaveOnlyTheLastOfEachStack) {
    testing::internal::CaptureStdout();
    chart({"[500, 0], [500, 0, 250], [500, 0], [500, 4], [500, 0, 0, \"Hurt Note\"], [700, 1], [700.00000005, 1],"
           "[900, 2], [900.000001, 2]",
           "[500, 0], [1000, 3, 250], [500, 0], [1000, 3]"});
    const auto state = play();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Ghost Notes Cleared: 6"), std::string::npos) << out;
    std::vector<std::string> left;
    for (Note* note : waiting(*state))
        left.push_back(rt::Value(note->strumTime).toString() + (note->mustPress ? " player " : " opponent ") +
                       std::to_string(note->noteData) + (note->isSustainNote ? " piece" : "") +
                       (note->noteType ? " " + *note->noteType : ""));
    EXPECT_EQ(left, (std::vector<std::string>{"500 opponent 0", "500 player 0 Hurt Note", "500 player 0",
                                              "700.00000005 player 1", "900 player 2", "900.000001 player 2",
                                              "1000 player 3"}));
}

TEST_F(PlayStateNotes, AHugeHoldIsCappedAndSpeedTypesApply) {
    auto& settings = *ClientPrefs::data->gameplaySettings;
    settings.set("scrolltype", "constant");
    settings.set("scrollspeed", 2.5);
    chart({"[0, 0, 1e12]"});
    const auto state = play();
    EXPECT_EQ(state->songSpeed, 2.5) << "a constant speed ignores the chart's";
    const std::vector<Note*> notes = waiting(*state);
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes[0]->tail->length(), 4096);
}

TEST_F(PlayStateNotes, ClearingBeforeATimeKeepsTheNotesDueLater) {
    chart({"[10300, 0], [10400, 1]"}, 12000);
    const auto state = play();
    state->clearNotesBefore(10000);
    const std::vector<Note*> notes = waiting(*state);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->strumTime, 10400);

    const rt::Ref<Note> kept(notes[0]);
    state->KillNotes();
    EXPECT_EQ(state->unspawnNotes->length(), 0);
    EXPECT_FALSE(kept->exists) << "killed notes are destroyed";
}

// Each note comes onto the field once, whatever a spawn hook does to the waiting list: the
// notes it put back stay waiting, and a list it replaced or took away is the one used after it.
TEST_F(PlayStateNotes, SpawnHooksThatChangeTheWaitingListLoseNoNote) {
    using Change = std::function<void(PlayState&)>;
    const struct {
        const char* name;
        Change change;
        size_t spawned;  // of the four notes
    } cases[] = {
        {"a later note put first",
         [](PlayState& state) {
             auto& items = state.unspawnNotes->items;
             std::rotate(items.begin(), items.end() - 1, items.end());
         },
         4},
        {"the list replaced by a copy",
         [](PlayState& state) { state.unspawnNotes = rt::make<rt::Array>(state.unspawnNotes->items); }, 4},
        {"the list taken away", [](PlayState& state) { state.unspawnNotes = nullptr; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        chart({"[1000, 0], [1010, 1], [1020, 2], [3000, 3]"}, 5000);
        const auto state = play();
        const std::vector<Note*> chartNotes = waiting(*state);
        ASSERT_EQ(chartNotes.size(), 4u);
        std::vector<rt::Ref<Note>> heard;
        auto hook = rt::make<SpawnHookScript>();
        hook->onSpawn = [&](Note* note) {
            if (heard.empty()) c.change(*state);
            heard.emplace_back(note);
        };
        state->hscriptArray->push(rt::Value(hook));
        stepUntil([] { return Conductor::songPosition > 3500; });
        ASSERT_GT(Conductor::songPosition, 3500);

        EXPECT_EQ(heard.size(), c.spawned);
        for (Note* note : chartNotes)
            EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [note](const rt::Ref<Note>& h) { return h.get() == note; }),
                      note->spawned ? 1 : 0)
                << "the note at " << note->strumTime;
        if (state->unspawnNotes) {
            for (Note* note : waiting(*state)) EXPECT_FALSE(note->spawned) << "a spawned note still waits";
        }
        state->hscriptArray->items.clear();
        // Leaving the state destroys every note of the chart, also those left in a list the hook
        // replaced or took away (their links to each other would keep them alive).
        const std::vector<rt::Ref<Note>> held(chartNotes.begin(), chartNotes.end());
        enter(rt::make<OrbState>());
        for (const rt::Ref<Note>& note : held) EXPECT_FALSE(note->exists) << "the note at " << note->strumTime;
    }
}

// A note a script made dead or destroyed while it is still listed holds no frame: the frames go
// on, the other notes are played, and the listed one leaves the field when its time is over.
TEST_F(PlayStateNotes, ADeadNoteStillListedHoldsNoFrame) {
    const struct {
        const char* name;
        const char* file;
        const char* text;
    } scripts[] = {
        {"none", "mods/scripts/none.lua", ""},
        {"a spawned note made dead", "mods/scripts/dead.lua",
         "function onSpawnNote() if not done then done = true setProperty('notes.members[0].exists', false) end end"},
        {"a waiting note destroyed", "mods/scripts/destroy.lua",
         "function onCreatePost() callMethod('unspawnNotes[0].destroy', {}) end"},
        {"a spawned note made dead in HScript", "mods/scripts/dead.hx",
         "var done = false;\nfunction onSpawnNote(note) { if (!done) { done = true; game.notes.members[0].exists = false; } }"},
    };
    for (const auto& row : scripts) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove_all("mods/scripts");
        write(row.file, row.text);
        chart({"[1000, 0], [1200, 1], [1400, 2]"}, 5000);
        const auto state = play();
        const std::vector<Note*> chartNotes = waiting(*state);
        ASSERT_EQ(chartNotes.size(), 3u);
        const rt::Ref<Note> last(chartNotes[2]);
        stepUntil([] { return Conductor::songPosition > 3500; });
        EXPECT_GT(Conductor::songPosition, 3500);
        EXPECT_GE(state->songMisses, 2) << "the later notes, not played, are missed";
        EXPECT_FALSE(last->exists);
        EXPECT_EQ(state->notes->length, 0);
        enter(rt::make<OrbState>());
    }
}

}  // namespace
