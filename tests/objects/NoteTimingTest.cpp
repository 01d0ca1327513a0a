#include "NoteFixture.h"

namespace {

using NoteTiming = NoteFixture;

// The player's hit window is strict at both ends and scaled by the early and late multipliers;
// `tooLate` uses the plain window and sticks.
TEST_F(NoteTiming, PlayerWindowIsStrictAndScaled) {
    Conductor::songPosition = 1000;
    const double zone = Conductor::safeZoneOffset;
    const struct {
        double time, lateMult;
        bool hittable, late;
    } cases[] = {
        {1000 - zone, 1, false, false},        {1000 + zone, 1, false, false},
        {1000 - zone + 1, 1, true, false},     {1000 + zone - 1, 1, true, false},
        {1000 - zone * 1.5, 2, true, true},    {1000 - zone * 2, 2, false, true},
    };
    for (const auto& c : cases) {
        auto n = note(c.time, 0);
        n->mustPress = true;
        n->lateHitMult = c.lateMult;
        n->update(0);
        EXPECT_EQ(n->canBeHit, c.hittable) << c.time;
        EXPECT_EQ(n->tooLate, c.late) << c.time;
    }
    // A sustain piece is never hittable early, only once the clock has passed it.
    auto head = note(900, 1);
    auto piece = note(1000, 1, head, true);
    piece->mustPress = true;
    piece->update(0);
    EXPECT_FALSE(piece->canBeHit);
    Conductor::songPosition = 1000.5;
    piece->update(0);
    EXPECT_TRUE(piece->canBeHit);
}

TEST_F(NoteTiming, OpponentNotesHitThemselvesInOrder) {
    Conductor::songPosition = 500;
    auto head = note(500, 2);
    auto piece = note(520, 2, head, true);
    auto last = note(540, 2, piece, true);
    Conductor::songPosition = 10000;
    piece->update(0);
    EXPECT_FALSE(piece->wasGoodHit);  // the head before it was not hit yet
    head->update(0);
    piece->update(0);
    last->update(0);
    EXPECT_TRUE(head->wasGoodHit);
    EXPECT_TRUE(piece->wasGoodHit);
    EXPECT_TRUE(last->wasGoodHit);
    EXPECT_FALSE(head->canBeHit);

    auto ignored = note(600, 2, last, true);
    ignored->ignoreNote = true;
    ignored->update(0);
    EXPECT_FALSE(ignored->wasGoodHit);
}

TEST_F(NoteTiming, LateNotesFadeOutsideTheEditor) {
    Conductor::songPosition = 5000;
    const struct {
        bool inEditor;
        double alpha, expected;
    } cases[] = {{false, 1.0, 0.3}, {false, 0.2, 0.2}, {true, 1.0, 1.0}};
    for (const auto& c : cases) {
        auto n = note(100, 0, nullptr, false, c.inEditor);
        n->mustPress = true;
        n->set_alpha(c.alpha);
        n->update(0);
        EXPECT_TRUE(n->tooLate);
        EXPECT_DOUBLE_EQ(n->alpha, c.expected) << c.inEditor << " " << c.alpha;
    }
}

// 0.45 pixels per millisecond at speed 1: an early note lies below its receptor in up-scroll and
// above it in down-scroll; x follows the receptor's.
TEST_F(NoteTiming, FollowingTheReceptorPlacesEarlyNotesByDistance) {
    Conductor::songPosition = 0;
    auto up = receptor(100, 50), down = receptor(100, 600, true);
    auto n = note(1000, 0);
    n->followStrumNote(up.get(), 0, 1);
    EXPECT_DOUBLE_EQ(n->y, 50 + 450);
    EXPECT_NEAR(n->x, 100 + n->offsetX, 1e-9);
    EXPECT_DOUBLE_EQ(n->distance, 450);
    n->followStrumNote(down.get(), 0, 2);
    EXPECT_DOUBLE_EQ(n->y, 600 - 900);
    n->offsetY = 5;
    n->correctionOffset = 3;
    up->set_alpha(0.5);
    up->set_angle(10);
    n->multAlpha = 0.5;
    n->followStrumNote(up.get(), 0, 1);
    EXPECT_DOUBLE_EQ(n->y, 50 + 5 + 3 + 450);
    EXPECT_DOUBLE_EQ(n->alpha, 0.25);
    EXPECT_DOUBLE_EQ(n->angle, 10);

    // Down-scroll sustain pieces are lifted by their drawn height less half a lane.
    auto head = note(1000, 0);
    auto piece = note(1100, 0, head, true);
    piece->followStrumNote(down.get(), 0, 1);
    EXPECT_NEAR(piece->y, 600 - 0.45 * 1100 - (piece->frameHeight * piece->scale->y - Note::swagWidth / 2), 1e-9);
    EXPECT_DOUBLE_EQ(piece->angle, 0);  // sustain pieces keep their own angle
}

// A hit sustain piece is cut at the receptor's centre line; the rectangle is made once and reused.
TEST_F(NoteTiming, ClippingCutsHitSustainsAtTheCentreLine) {
    auto up = receptor(0, 100);
    auto head = note(0, 1);
    auto piece = note(100, 1, head, true);
    piece->mustPress = true;
    piece->clipToStrumNote(up.get());
    EXPECT_EQ(piece->clipRect, nullptr);  // neither it nor its head was hit

    head->wasGoodHit = true;
    piece->y = 120;
    piece->clipToStrumNote(up.get());
    ASSERT_NE(piece->clipRect, nullptr);
    const OrbRect* rect = piece->clipRect.get();
    const double center = 100 + Note::swagWidth / 2;
    EXPECT_DOUBLE_EQ(rect->y, (center - 120) / piece->scale->y);
    EXPECT_DOUBLE_EQ(rect->height, piece->height / piece->scale->y - rect->y);
    piece->y = 130;
    piece->clipToStrumNote(up.get());
    EXPECT_EQ(piece->clipRect.get(), rect);
    EXPECT_DOUBLE_EQ(rect->y, (center - 130) / piece->scale->y);

    auto down = receptor(0, 400, true);
    auto other = note(200, 1, head, true);
    other->wasGoodHit = true;
    other->y = 450;
    other->clipToStrumNote(down.get());
    ASSERT_NE(other->clipRect, nullptr);
    const double downCenter = 400 + Note::swagWidth / 2;
    EXPECT_DOUBLE_EQ(other->clipRect->height, (downCenter - 450) / other->scale->y);
    EXPECT_DOUBLE_EQ(other->clipRect->y, other->frameHeight - other->clipRect->height);

    // An opponent's ignored note is left uncut.
    auto ignored = note(300, 1, head, true);
    ignored->ignoreNote = true;
    ignored->wasGoodHit = true;
    ignored->clipToStrumNote(up.get());
    EXPECT_EQ(ignored->clipRect, nullptr);
}

}  // namespace
