/*
 * Tests how a stage attaches itself to the current state and works on it from there. Building a
 * stage puts it into the host's stage list and then runs its create(); afterwards its accessors,
 * callbacks and add calls act on that host. The tests therefore enter a state before they build a
 * stage, except those about a missing or unsuitable host. A play state offers the song's members,
 * while under another state the same calls fall back to null, false or 0, or refuse.
 */
#include <string>
#include <vector>

#include "../orb/ErrorText.h"
#include "BeatGame.h"
#include "backend/BaseStage.h"
#include "backend/MusicBeatState.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "runtime/Function.h"

namespace {

// Remembers whether `create` ran and where the stage stood in its host's list at that moment.
class CreateRecorder : public BaseStage {
public:
    bool created = false;
    // Stays -1 if the stage is not in the list when create() runs, so a wrong order shows as a
    // failed index check.
    int32_t indexAtCreate = -1;

    void create() override {
        created = true;
        // The list is looked up while create() runs, since a look after the build could not tell
        // whether the stage joined before or after it.
        const rt::Array& stages = *MusicBeatState::getState()->stages;
        for (int32_t i = 0; i < stages.length(); ++i)
            if (stages.get(i).as<CreateRecorder>() == this) indexAtCreate = i;
    }
};

class BaseStageTest : public BeatGame {
protected:
    // A play state made current, with its groups, cameras and follow point as a song has them.
    rt::Ref<PlayState> enterPlayState() {
        // The groups are assigned but not added as members. A test that needs them in the drawing
        // order adds them itself, and AddBehindBeforeTheGroupsJoinAppends relies on their absence.
        auto play = enter(rt::make<PlayState>());
        PlayState::instance = play.get();
        play->boyfriendGroup = rt::make<OrbTypedSpriteGroup>();
        play->dadGroup = rt::make<OrbTypedSpriteGroup>();
        play->gfGroup = rt::make<OrbTypedSpriteGroup>();
        play->camGame = OrbG::camera;
        play->camHUD = rt::make<OrbCamera>();
        play->camFollow = rt::make<OrbObject>();
        play->songName = "bopeebo";
        // Set to true so that the accessor's answer differs from the false that a host without the
        // member gives.
        play->paused = true;
        return play;
    }
    static rt::Ref<OrbBasic> basic() { return rt::make<OrbBasic>(); }
    // The host's members as the indices of `known` (-1 for another object, -2 for an empty slot).
    static std::vector<int32_t> order(const OrbState& host, const std::vector<rt::Ref<OrbBasic>>& known) {
        std::vector<int32_t> out;
        for (const rt::Value& member : host.members->items) {
            // Starts as the value for "no match" and is overwritten when the member is one of the
            // known objects.
            int32_t index = member.isNull() ? -2 : -1;
            for (size_t k = 0; k < known.size(); ++k)
                if (member.rawObject() == known[k].get()) index = static_cast<int32_t>(k);
            out.push_back(index);
        }
        return out;
    }
};

TEST_F(BaseStageTest, AStageJoinsTheCurrentStateBeforeItsCreateRuns) {
    auto host = enter(rt::make<MusicBeatState>());
    // An empty entry goes in first, so the stage must land at index 1: it is appended, and
    // create() finds it past a slot that holds no stage.
    host->stages->push(rt::Value());
    const auto stage = BaseStage::build<CreateRecorder>();
    EXPECT_TRUE(stage->created);
    EXPECT_EQ(stage->indexAtCreate, 1);
    // Made by name, the base class joins the same way.
    const rt::Value byName = rt::ClassInfo::byName("backend.BaseStage")->construct({});
    EXPECT_EQ(host->stages->get(2), byName);
}

// A stage whose own constructor raises after the base joined the host leaves the host's list.
class FailingStage : public BaseStage {
public:
    FailingStage() { throw rt::Error(rt::Value("stage failed")); }
};

TEST_F(BaseStageTest, AStageWhoseConstructorRaisesLeavesNoEntry) {
    auto host = enter(rt::make<MusicBeatState>());
    ASSERT_EQ(host->stages->length(), 0);
    // Counted before the attempt, so the last check also shows that the half-built stage was freed
    // and not merely taken off the list.
    const int64_t before = rt::Object::liveCount();
    EXPECT_THROW(rt::make<FailingStage>(), rt::Error);
    EXPECT_EQ(host->stages->length(), 0);
    EXPECT_EQ(rt::Object::liveCount(), before);
}

TEST_F(BaseStageTest, WithoutAStateTheStageIsDestroyedAndNeverCreated) {
    // This reference keeps the state alive while the game has none, so that it can be put back
    // below.
    const rt::Ref<OrbState> current = game->_state;
    game->_state = nullptr;
    const auto stage = BaseStage::build<CreateRecorder>();
    game->_state = current;
    // Destroying is not freeing: the reference held here still allows the stage's flags to be
    // read.
    EXPECT_FALSE(stage->exists);
    EXPECT_FALSE(stage->created);
}

TEST_F(BaseStageTest, AStateWithoutAStageListRefusesTheStage) {
    // The game starts on a plain engine state.
    EXPECT_EQ(errorOf([] { BaseStage::build<CreateRecorder>(); }), rt::kNullObjectReference);
}

TEST_F(BaseStageTest, OnThePlayStateTheAccessorsReachItsMembers) {
    const auto play = enterPlayState();
    const auto stage = BaseStage::build<BaseStage>();
    EXPECT_TRUE(stage->get_onPlayState());
    EXPECT_EQ(stage->get_game(), rt::Value(play));
    EXPECT_TRUE(stage->get_paused());
    EXPECT_EQ(stage->get_songName(), rt::Value("bopeebo"));
    EXPECT_TRUE(stage->get_canPause());
    EXPECT_EQ(stage->get_members(), play->members);
    EXPECT_EQ(stage->get_gfGroup(), play->gfGroup);
    EXPECT_EQ(stage->get_camHUD(), play->camHUD);
    // enterPlayState() sets no such camera, and the accessor passes the play state's null on.
    EXPECT_EQ(stage->get_camOther(), nullptr);
    EXPECT_EQ(stage->get_camFollow(), play->camFollow);
    EXPECT_EQ(stage->get_unspawnNotes(), play->unspawnNotes);

    const rt::Value byName(stage);
    // From here the stage is used as a script would use it, by name; the write has to arrive in
    // the play state itself.
    rt::setProperty(byName, "inCutscene", true);
    EXPECT_TRUE(play->inCutscene);
    const rt::Value no(false);
    // A setter gives back the value it was given. The span only points at `no`, which therefore
    // has to outlive the call.
    EXPECT_EQ(rt::callMethod(byName, "set_canPause", std::span<const rt::Value>(&no, 1)), no);
    EXPECT_FALSE(play->canPause);
    EXPECT_EQ(stage->set_defaultCamZoom(0.9), 0.9);
    EXPECT_EQ(play->defaultCamZoom, 0.9);

    int calls = 0;
    const rt::Value intro(rt::makeFunction("intro", 0, [&calls](std::span<const rt::Value>) {
        ++calls;
        return rt::Value();
    }));
    stage->setStartCallback(intro);
    stage->setEndCallback(intro);
    EXPECT_EQ(play->startCallback, intro);
    EXPECT_EQ(play->endCallback, intro);
    // Cleared first, so that the true below can only come from the calls that follow.
    PlayState::seenCutscene = false;
    EXPECT_TRUE(stage->startCountdown());
    EXPECT_TRUE(PlayState::seenCutscene);
    // It was set to true by name further up, so the countdown has cleared it.
    EXPECT_FALSE(play->inCutscene);
    EXPECT_TRUE(stage->endSong());
    EXPECT_FALSE(PlayState::seenCutscene);
}

TEST_F(BaseStageTest, UnderAnotherStateTheSongOperationsDoNothing) {
    auto song = rt::make<PlayState>();
    // A song exists as the instance but is not the current state. The stage goes by the current
    // state, so the song must stay untouched.
    PlayState::instance = song.get();
    enter(rt::make<MusicBeatState>());
    const auto stage = BaseStage::build<BaseStage>();
    EXPECT_FALSE(stage->get_onPlayState());
    EXPECT_FALSE(stage->startCountdown());
    EXPECT_FALSE(stage->endSong());
    stage->setStartCallback(rt::Value(rt::makeFunction("intro", 0, [](std::span<const rt::Value>) { return rt::Value(); })));
    EXPECT_TRUE(song->startCallback.isNull());
    // Still true, so neither refused call nor the callback changed the song.
    EXPECT_TRUE(song->canPause);
    // Members the host lacks read as null, false and 0; writing one is refused.
    EXPECT_FALSE(stage->get_paused());
    EXPECT_TRUE(stage->get_songName().isNull());
    EXPECT_EQ(stage->get_defaultCamZoom(), 0);
    EXPECT_EQ(stage->get_gfGroup(), nullptr);
    EXPECT_EQ(errorOf([&] { stage->set_inCutscene(true); }), std::string(rt::kInvalidField) + "inCutscene");
}

TEST_F(BaseStageTest, AddBehindPutsTheObjectJustBehindItsGroup) {
    const auto play = enterPlayState();
    const auto stage = BaseStage::build<BaseStage>();
    // Stands after the groups, so the object placed behind the last group has a member on both
    // sides.
    const auto front = basic();
    play->add(play->gfGroup.get());
    play->add(play->dadGroup.get());
    play->add(play->boyfriendGroup.get());
    play->add(front.get());
    const auto behindGf = basic(), behindDad = basic(), behindBf = basic();
    stage->addBehindGF(behindGf);
    stage->addBehindDad(behindDad);
    stage->addBehindBF(behindBf);
    const std::vector<rt::Ref<OrbBasic>> known{play->gfGroup, play->dadGroup, play->boyfriendGroup, front,
                                               behindGf,      behindDad,      behindBf};
    // The members start as 0, 1, 2, 3. Object 4 goes in at position 0, which moves the dad group
    // to position 2; 5 goes in there and moves the boyfriend group to 4, where 6 goes in. Each
    // call must look up its group's position anew, as the earlier inserts have shifted it.
    EXPECT_EQ(order(*play, known), (std::vector<int32_t>{4, 0, 5, 1, 6, 2, 3}));
}

TEST_F(BaseStageTest, AddBehindBeforeTheGroupsJoinAppends) {
    // In a stage's `create` the groups exist but are not members yet: the object goes last
    // rather than before the last member.
    const auto play = enterPlayState();
    const auto stage = BaseStage::build<BaseStage>();
    // Two members come first, so that appending (0, 1, 2) can be told from inserting before the
    // last one (0, 2, 1).
    const auto first = basic(), second = basic(), added = basic();
    stage->add(first);
    stage->add(second);
    stage->addBehindGF(added);
    EXPECT_EQ(order(*play, {first, second, added}), (std::vector<int32_t>{0, 1, 2}));

    // A host without the group at all appends too, past any empty slot.
    const auto host = enter(rt::make<MusicBeatState>());
    const auto onOther = BaseStage::build<BaseStage>();
    const auto kept = basic(), gone = basic(), last = basic(), behind = basic();
    onOther->add(kept);
    onOther->add(gone);
    onOther->add(last);
    // Removing leaves an empty slot in place, so the member after it keeps its position.
    onOther->remove(gone);
    onOther->addBehindDad(behind);
    // The new object is number 2 in this list of known objects. It comes last, and the slot shown
    // as -2 stays empty.
    EXPECT_EQ(order(*host, {kept, last, behind}), (std::vector<int32_t>{0, -2, 1, 2}));
}

TEST_F(BaseStageTest, SetDefaultGfNamesTheGirlfriendOnlyWhenTheChartHasNone) {
    enter(rt::make<MusicBeatState>());
    const auto stage = BaseStage::build<BaseStage>();
    const struct {
        rt::Value gfVersion;
        const char* after;
    } cases[] = {{rt::Value(), "gf-car"}, {"", "gf-car"}, {"gf-pixel", "gf-pixel"}};
    for (const auto& c : cases) {
        // A new chart for each case, so that a name set in one does not count as the chart's own
        // in the next.
        PlayState::SONG = chartOf({});
        // The null case leaves the field out altogether, while the second has it as empty text;
        // both count as having none.
        if (!c.gfVersion.isNull()) rt::setField(PlayState::SONG, "gfVersion", c.gfVersion);
        stage->setDefaultGF("gf-car");
        EXPECT_EQ(rt::getField(PlayState::SONG, "gfVersion").toString(), c.after) << c.gfVersion.toString();
    }
    PlayState::SONG = rt::Value();
    // Without a chart there is nothing to set the name on, and the call raises instead of passing
    // over it.
    EXPECT_EQ(errorOf([&] { stage->setDefaultGF("gf"); }), rt::kNullObjectReference);
}

TEST_F(BaseStageTest, StageObjectsAreTheHostsScriptVariables) {
    const auto host = enter(rt::make<MusicBeatState>());
    const auto stage = BaseStage::build<BaseStage>();
    host->variables->set("limo", 3);
    EXPECT_EQ(stage->getStageObject("limo"), rt::Value(3));
    // An unknown name gives null and raises nothing.
    EXPECT_TRUE(stage->getStageObject("bus").isNull());
}

TEST_F(BaseStageTest, ScriptsSeeTheStageFieldsInOrder) {
    std::vector<std::string> names;
    for (const rt::Member* m : BaseStage::staticClass()->instanceFields()) names.push_back(m->name.str());
    const std::vector<std::string> own{"game",       "onPlayState", "paused",   "songName",       "isStoryMode",
                                       "seenCutscene", "inCutscene", "canPause", "members",        "boyfriend",
                                       "dad",        "gf",          "boyfriendGroup",
                                       "dadGroup",   "gfGroup",     "unspawnNotes", "camGame",    "camHUD",
                                       "camOther",   "defaultCamZoom", "camFollow", "curBeat",    "curDecBeat",
                                       "curStep",    "curDecStep",  "curSection"};
    // Must stop the test when there are too few names: the range below would otherwise run past
    // the end of the list.
    ASSERT_GE(names.size(), own.size());
    // Only the leading names are compared, so further fields may follow the stage's own, but none
    // may come before or between them.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(own.size())), own);
}

}  // namespace
