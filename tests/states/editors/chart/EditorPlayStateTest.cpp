#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "../../../orb/SdlInput.h"
#include "../../play/PlayStateSong.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Rating.h"
#include "orb/OrbState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Json.h"
#include "states/editors/chart/EditorPlayState.h"
#include "states/editors/chart/MetaNote.h"

namespace {

// The play test over a plain state standing for the editor, on the small song of PlayStateSong:
// note sprites made from the loaded chart as the editor makes them, the instrumental loaded as the
// editor's music and paused, and key presses sent through SDL's queue.
//
// The tracks play on the real device, so once the play test has started its instrumental the
// fixture holds that copy paused and moves its position by each frame's 17 ms itself: the play
// test's clock, which follows the instrumental, then runs on the engine's clock alone. A frame
// is one step of 1/60 s.
class EditorPlayStateTest : public PlayStateSong, public SdlInput<EditorPlayStateTest> {
    friend class SdlInput<EditorPlayStateTest>;

protected:
    static constexpr double kFrame = 1000.0 / 60;

    void SetUp() override {
        gameWidth = windowWidth = 1280;
        gameHeight = windowHeight = 720;
        PlayStateSong::SetUp();
        // The built note skin, so that the receptors have their animations.
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        platform::Assets::registerLibrary(
            "default", platform::AssetLibrary::fromManifest(std::string(BUILD_OUTPUT_DIR) + "/manifest/default.json"));
    }
    void TearDown() override {
        play = nullptr;
        editor = nullptr;
        dropMarkers();
        for (const rt::Ref<OrbSound>& track : {playerTrack, opponentTrack})
            if (track) track->destroy();
        Conductor::offset = 0;
        PlayStateSong::TearDown();
    }

    // Destroys the note sprites the test made, as the editor destroys its own: each names
    // itself as its own previous note.
    void dropMarkers() {
        if (markers)
            for (const rt::Value& marker : markers->items) marker.as<MetaNote>()->destroy();
        markers = nullptr;
    }

    // The chart's note entries as the editor's sprites, in section order.
    void makeMarkers() {
        markers = rt::make<rt::Array>();
        const rt::Array& sections = *rt::getField(PlayState::SONG, "notes").asArray();
        for (const rt::Value& section : sections.items)
            for (const rt::Value& entry : rt::getField(section, "sectionNotes").asArray()->items) {
                const rt::Array& note = *entry.asArray();
                const double time = note.get(0).toFloat();
                const int32_t lane = note.get(1).toInt();
                auto sprite = rt::make<MetaNote>(time, lane % 4, rt::Ref<rt::Array>(entry.asArray()));
                sprite->mustPress = lane < 4;
                sprite->sustainLength = note.get(2).toFloat();
                markers->push(rt::Value(sprite));
            }
    }
    // Opens the play test from the playhead, as the editor does.
    EditorPlayState& open(double playhead) {
        editor = enter(rt::make<OrbState>());
        if (!markers) makeMarkers();
        OrbG::sound->playMusic(rt::Value(Paths::inst("test")), 1, false);
        OrbG::sound->music->pause();
        playerTrack = rt::make<OrbSound>();
        playerTrack->loadEmbedded(rt::Value(Paths::voices("test")));
        opponentTrack = rt::make<OrbSound>();
        Conductor::set_bpm(120);
        Conductor::songPosition = playhead;
        play = rt::make<EditorPlayState>(
            markers, rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(playerTrack), rt::Value(opponentTrack)}));
        editor->openSubState(play);
        frame();
        return *play;
    }

    void frame() {
        if (play && !play->startingSong && play->inst) {
            if (play->inst->get_playing()) {
                play->inst->pause();
                songTime = play->startPos - Conductor::offset;
            }
            songTime += kFrame * play->playbackRate;
            play->inst->set_time(songTime);
        }
        now += 17;
        game->_accumulator = 0;
        app->runFrame();
        platform::SoundMixer::update();
    }
    // Frames until the play test's clock has reached the time.
    void frameUntil(double time) {
        for (int32_t i = 0; i < 2000 && play->subState == nullptr && Conductor::songPosition < time - 8.5 &&
                            editor->subState == play;
             ++i)
            frame();
    }
    bool closed() const { return editor->subState == nullptr; }
    static std::string receptorAnim(StrumNote* receptor) {
        const OrbAnimation* current = receptor->animation->get_curAnim().get();
        return current && current->name ? *current->name : "";
    }
    int32_t hitsRated(const char* name) const {
        for (const rt::Value& entry : play->ratingsData->items)
            if (const Rating* rating = entry.as<Rating>(); rating->name == name) return rating->hits;
        return -1;
    }

    rt::Ref<OrbState> editor;
    rt::Ref<EditorPlayState> play;
    rt::Ref<rt::Array> markers;
    rt::Ref<OrbSound> playerTrack, opponentTrack;
    double songTime = 0;
};

TEST_F(EditorPlayStateTest, KeyPressesHitThePlayersNotesAndPassedNotesAreMissed) {
    // Player notes in lanes 0 and 1 (A, S), one in lane 2 nobody presses, one of the opponent.
    chart({"[1000, 0, 0], [1200, 4, 0], [1500, 1, 0], [2000, 2, 0]"}, 4000);
    const std::string before = rt::Json::stringify(PlayState::SONG);
    EditorPlayState& state = open(0);
    EXPECT_TRUE(state.startingSong);
    EXPECT_DOUBLE_EQ(state.timerToStart, 500 - kFrame) << "one beat of 120 BPM, less the first frame";
    EXPECT_EQ(state.scoreTxt->text, "Hits: 0 | Misses: 0");

    sdlKey(true, SDLK_d);
    EXPECT_EQ(receptorAnim(state.playerStrums->member(3)), "pressed") << "a press on an empty lane";
    EXPECT_EQ(state.songMisses, 0) << "costs nothing";
    sdlKey(false, SDLK_d);
    EXPECT_EQ(receptorAnim(state.playerStrums->member(3)), "static");

    frameUntil(1000);
    EXPECT_FALSE(state.startingSong);
    // The readout, down to its "Step:" line, ends above the hits-and-misses line.
    ASSERT_NE(state.dataTxt->text.find("\nStep: "), std::string::npos) << state.dataTxt->text;
    EXPECT_LE(state.dataTxt->y + state.dataTxt->get_height(), state.scoreTxt->y);
    sdlKey(true, SDLK_a);
    EXPECT_EQ(state.songHits, 1);
    EXPECT_EQ(state.combo, 1);
    EXPECT_EQ(receptorAnim(state.playerStrums->member(0)), "confirm");
    sdlKey(false, SDLK_a);

    frameUntil(1300);
    EXPECT_EQ(receptorAnim(state.opponentStrums->member(0)), "confirm") << "the opponent hit his own note";
    frameUntil(1500);
    sdlKey(true, SDLK_s);
    sdlKey(false, SDLK_s);
    EXPECT_EQ(state.songHits, 2);
    EXPECT_EQ(hitsRated("sick"), 2) << "both pressed within a frame of their time";
    EXPECT_DOUBLE_EQ(playerTrack->get_volume(), 1);

    frameUntil(2000 + state.noteKillOffset + 20);
    EXPECT_EQ(state.songMisses, 1) << "the lane-2 note passed the kill line";
    EXPECT_EQ(state.combo, 0);
    EXPECT_DOUBLE_EQ(playerTrack->get_volume(), 0) << "the player's voice drops out";
    EXPECT_EQ(state.scoreTxt->text, "Hits: 2 | Misses: 1");
    EXPECT_EQ(state.notes->length, 0);
    EXPECT_EQ(rt::Json::stringify(PlayState::SONG), before) << "the chart is left as it was";
}

TEST_F(EditorPlayStateTest, TheQueueStartsAtThePlayheadWithoutDuplicates) {
    chart({"[999, 0, 0], [1000, 1, 0], [1000, 5, 0], [1500, 2, 0], [1500, 2, 0], [3000, 3, 0]"});
    EditorPlayState& state = open(1000);
    std::vector<double> times;
    for (const auto* list : {&state.notes->members->items, &state.unspawnNotes->items})
        for (const rt::Value& entry : *list)
            if (const Note* note = entry.as<Note>()) times.push_back(note->strumTime);
    std::sort(times.begin(), times.end());
    EXPECT_EQ(times, (std::vector<double>{1000, 1000, 1500, 3000}))
        << "the note before the playhead is left out, the stacked twin dropped";
    EXPECT_DOUBLE_EQ(Conductor::songPosition, 1000 - 500 + kFrame) << "the lead-in runs up to the playhead";
}

TEST_F(EditorPlayStateTest, ASustainPieceUnderALaterNoteOfItsLaneIsDropped) {
    // At 120 BPM a step is 125 ms: the hold of 500 ms gets pieces at 2000, 2125, 2250 and 2375,
    // and the note at 2250 in its lane takes the place of the third.
    chart({"[2000, 3, 500], [2250, 3, 0], [2250, 2, 0]"});
    EditorPlayState& state = open(0);
    std::vector<double> pieces, heads;
    const Note* held = nullptr;
    for (const auto* list : {&state.notes->members->items, &state.unspawnNotes->items})
        for (const rt::Value& entry : *list)
            if (const Note* note = entry.as<Note>()) {
                (note->isSustainNote ? pieces : heads).push_back(note->strumTime);
                if (!note->isSustainNote && note->strumTime == 2000) held = note;
            }
    std::sort(pieces.begin(), pieces.end());
    std::sort(heads.begin(), heads.end());
    EXPECT_EQ(pieces, (std::vector<double>{2000, 2125, 2375}));
    EXPECT_EQ(heads, (std::vector<double>{2000, 2250, 2250}));
    ASSERT_NE(held, nullptr);
    ASSERT_EQ(held->tail->length(), 3);
    for (const rt::Value& piece : held->tail->items) EXPECT_TRUE(piece.as<Note>()->exists);
}

TEST_F(EditorPlayStateTest, SustainPiecesFollowTheirSectionsTempo) {
    chart({"", ""});
    // A base tempo of 100 BPM (150 ms a step) changing to 200 BPM in the second section, which
    // starts after four beats of 100 BPM.
    rt::setField(PlayState::SONG, "bpm", 100);
    const rt::Value second = rt::getField(PlayState::SONG, "notes").asArray()->get(1);
    rt::setField(second, "changeBPM", true);
    rt::setField(second, "bpm", 200);
    const struct {
        double time, sustain;
        std::vector<double> pieces;
    } cases[] = {{100, 225, {100, 250}}, {300, 80, {300}}, {2500, 225, {2500, 2575}}, {2600, 74, {}}};
    markers = rt::make<rt::Array>();
    for (const auto& c : cases) {
        auto entry = rt::make<rt::Array>(std::initializer_list<rt::Value>{c.time, 0, c.sustain});
        auto sprite = rt::make<MetaNote>(c.time, 0, entry);
        sprite->mustPress = true;
        sprite->sustainLength = c.sustain;
        markers->push(rt::Value(sprite));
    }
    EditorPlayState& state = open(0);
    for (const auto& c : cases) {
        std::vector<double> pieces;
        for (const auto* list : {&state.notes->members->items, &state.unspawnNotes->items})
            for (const rt::Value& entry : *list)
                if (const Note* note = entry.as<Note>(); note && note->isSustainNote && note->parent &&
                                                         note->parent->strumTime == c.time)
                    pieces.push_back(note->strumTime);
        std::sort(pieces.begin(), pieces.end());
        EXPECT_EQ(pieces, c.pieces) << c.sustain << " ms at " << c.time;
    }
}

TEST_F(EditorPlayStateTest, EscapeOrF12PutTheTracksBackAtThePlayhead) {
    const struct {
        SDL_Keycode key;
        double after;  // song time at which it is pressed
    } cases[] = {{SDLK_ESCAPE, 0}, {SDLK_F12, 1700}};
    for (const auto& c : cases) {
        chart({"[2000, 0, 0]"});
        Conductor::offset = 30;
        EditorPlayState& state = open(1500);
        const rt::Ref<EditorPlayState> keep(&state);
        if (c.after > 0) frameUntil(c.after);
        EXPECT_EQ(state.startingSong, c.after == 0);
        sdlKey(true, c.key);
        sdlKey(false, c.key);
        EXPECT_TRUE(closed()) << SDL_GetKeyName(c.key);
        EXPECT_DOUBLE_EQ(Conductor::songPosition, 1470) << "the playhead less the offset";
        EXPECT_DOUBLE_EQ(OrbG::sound->music->get_time(), 1470);
        EXPECT_FALSE(OrbG::sound->music->get_playing());
        EXPECT_DOUBLE_EQ(playerTrack->get_time(), 1470);
        EXPECT_FALSE(playerTrack->get_playing());
        EXPECT_FALSE(state.inst) << "the copy of the instrumental went with the play test";
        play = nullptr;
        dropMarkers();
    }
}

TEST_F(EditorPlayStateTest, TheEndOfTheInstrumentalClosesAfterTheNoteOffset) {
    for (const int32_t noteOffset : {0, 250}) {
        chart({""});
        ClientPrefs::data->noteOffset = noteOffset;
        EditorPlayState& state = open(0);
        const rt::Ref<EditorPlayState> keep(&state);
        frameUntil(200);
        ASSERT_FALSE(state.startingSong);
        EXPECT_DOUBLE_EQ(state.songLength, 4000);
        state.inst->stopped();
        int32_t frames = 0;
        while (!closed() && frames < 100) {
            frame();
            ++frames;
        }
        EXPECT_TRUE(closed());
        // The sub-state goes at the start of the frame after the one that closed it; the delay
        // is 250 ms, 15 frames.
        EXPECT_EQ(frames, noteOffset == 0 ? 1 : 16) << "closed " << frames << " frames after the end";
        play = nullptr;
        dropMarkers();
    }
}

// A player note of lane 0 at the time, on the play test's field.
Note* fieldNote(EditorPlayState& state, double time, bool sustain = false, Note* parent = nullptr) {
    auto note = rt::make<Note>(time, 0, rt::Ref<Note>(parent), sustain);
    note->mustPress = true;
    note->parent = rt::Ref<Note>(parent);
    if (parent) parent->tail->push(rt::Value(note));
    state.notes->add(note.get());
    return note.get();
}

TEST_F(EditorPlayStateTest, EachHitIsRatedByItsTimingDifference) {
    chart({""});
    EditorPlayState& state = open(0);
    ClientPrefs::data->comboStacking = false;
    const struct {
        double early;  // ms before the note
        double rate;
        int32_t ratingOffset;
        const char* rating;
    } cases[] = {{45, 1, 0, "sick"}, {45.5, 1, 0, "good"}, {-90, 1, 0, "good"}, {135, 1, 0, "bad"},
                 {136, 1, 0, "shit"}, {80, 2, 0, "sick"}, {0, 1, 20, "sick"}, {0, 1, 50, "good"}};
    int32_t hits = 0;
    for (const auto& c : cases) {
        state.playbackRate = c.rate;
        ClientPrefs::data->ratingOffset = c.ratingOffset;
        Note* note = fieldNote(state, 1000);
        Conductor::songPosition = 1000 - c.early;
        state.popUpScore(note);
        EXPECT_EQ(note->rating, c.rating) << c.early << " ms early at rate " << c.rate;
        EXPECT_EQ(state.songHits, ++hits);
    }
    ClientPrefs::data->ratingOffset = 0;
    Note* unrated = fieldNote(state, 1000);
    unrated->ratingDisabled = true;
    state.popUpScore(unrated);
    EXPECT_EQ(unrated->rating, "sick") << "judged all the same";
    EXPECT_EQ(state.songHits, hits) << "but not counted";
    EXPECT_EQ(hitsRated("sick"), 3);
    EXPECT_EQ(state.scoreTxt->text, "Hits: 8 | Misses: 0");
}

TEST_F(EditorPlayStateTest, TheComboShowsAsAtLeastThreeDigitsUpTo9999) {
    chart({""});
    EditorPlayState& state = open(0);
    ClientPrefs::data->comboStacking = false;
    const struct {
        int32_t before;
        int32_t after;
        size_t digits;
    } cases[] = {{4, 5, 3}, {1233, 1234, 4}, {9999, 9999, 4}};
    for (const auto& c : cases) {
        state.combo = c.before;
        Conductor::songPosition = 1000;
        state.goodNoteHit(fieldNote(state, 1000));
        EXPECT_EQ(state.combo, c.after);
        // The rating and the digits; "combo" itself is not shown.
        EXPECT_EQ(state.comboGroup->group->length, int32_t(1 + c.digits)) << c.after;
    }
    // A hurt note costs a miss and shows nothing.
    Note* hurt = fieldNote(state, 1000);
    hurt->hitCausesMiss = true;
    const rt::Ref<Note> keep(hurt);
    state.goodNoteHit(hurt);
    EXPECT_EQ(state.songMisses, 1);
    EXPECT_EQ(state.combo, 0);
    EXPECT_FALSE(hurt->exists) << "removed";
    EXPECT_EQ(state.songHits, 3);
}

TEST_F(EditorPlayStateTest, ALongNoteCostsAtMostOneMiss) {
    chart({""});
    EditorPlayState& state = open(0);
    for (const bool guitarHero : {true, false}) {
        state.guitarHeroSustains = guitarHero;
        state.songMisses = 0;
        Note* head = fieldNote(state, 1000);
        std::vector<Note*> pieces;
        for (int32_t k = 0; k < 3; ++k) pieces.push_back(fieldNote(state, 1000 + 125.0 * k, true, head));
        state.noteMiss(head);
        if (guitarHero) {
            EXPECT_EQ(state.songMisses, 0) << "a missed head of a long note counts nothing";
            EXPECT_DOUBLE_EQ(head->alpha, 0.35);
            for (Note* piece : pieces) EXPECT_TRUE(piece->ignoreNote && piece->missed && piece->tooLate);
        } else {
            EXPECT_EQ(state.songMisses, 1);
        }

        // Letting go of a held note: the first piece missed costs one, the rest nothing.
        Note* held = fieldNote(state, 2000);
        held->wasGoodHit = true;
        std::vector<Note*> tail;
        for (int32_t k = 0; k < 3; ++k) tail.push_back(fieldNote(state, 2000 + 125.0 * k, true, held));
        const int32_t before = state.songMisses;
        for (Note* piece : tail) state.noteMiss(piece);
        EXPECT_EQ(state.songMisses - before, guitarHero ? 1 : 3) << "guitar hero sustains " << guitarHero;
        EXPECT_DOUBLE_EQ(playerTrack->get_volume(), 0);
    }
}

TEST_F(EditorPlayStateTest, AHeldKeyHitsTheSustainPiecesItReaches) {
    const struct {
        double releaseAt;
        int32_t misses;
    } cases[] = {{1450, 0}, {1030, 1}};
    for (const auto& c : cases) {
        // Two steps of sustain at 120 BPM: the head and pieces at 1000 and 1125.
        chart({"[1000, 0, 250]"});
        EditorPlayState& state = open(0);
        const rt::Ref<EditorPlayState> keep(&state);
        ASSERT_TRUE(state.guitarHeroSustains);
        frameUntil(1000);
        sdlKey(true, SDLK_a);
        EXPECT_EQ(state.songHits, 1);
        frameUntil(c.releaseAt);
        sdlKey(false, SDLK_a);
        frameUntil(1125 + state.noteKillOffset + 40);
        EXPECT_EQ(state.songHits, 1) << "pieces count no hits";
        EXPECT_EQ(state.combo, c.misses == 0 ? 1 : 0);
        EXPECT_EQ(state.songMisses, c.misses) << "released at " << c.releaseAt;
        EXPECT_EQ(state.notes->length, 0);
        editor->closeSubState();
        frame();
        play = nullptr;
        dropMarkers();
    }
}

}  // namespace
