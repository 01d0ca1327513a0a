/*
 * Checks how the two fight handlers turn note events into animations for the opponent and the
 * player. An event goes through special rules first, which look at health, rating, flags and the
 * animation a fighter is showing, and then through a table by note type. Both handlers act on the
 * characters and groups of the one StreetHost, so the animation one sets can steer the other, and
 * the order of calls matters. Punches also change which fighter is drawn in front.
 */
#include "../StreetGame.h"
#include "states/stages/objects/DeduvezDarevuHandler.h"
#include "states/stages/objects/ViraDarevuHandler.h"

namespace {

class FightHandlersTest : public StreetGame {
protected:
    void SetUp() override {
        StreetGame::SetUp();
        host = enterStreet();
    }
    // Index of a group among the host's members.
    int32_t at(const OrbTypedSpriteGroup& group) const {
        // Members are compared by address, and a group that is not in the host gives -1. A higher
        // index is drawn later and therefore on top, which dadInFront relies on.
        const auto& items = host->members->items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].as<OrbTypedSpriteGroup>() == &group) return static_cast<int32_t>(i);
        return -1;
    }
    bool dadInFront() const { return at(*host->dadGroup) > at(*host->boyfriendGroup); }
    std::string dadShows() const { return host->dad->getAnimationName().value_or(""); }
    std::string bfShows() const { return host->boyfriend->getAnimationName().value_or(""); }

    rt::Ref<StreetHost> host;
};

// Each note type's pair of moves: what the opponent plays on a hit and on a miss, and what the
// player plays. Punches carry their alternating suffix, here always the first.
TEST_F(FightHandlersTest, DecisionTablesOfBothHandlers) {
    // An empty string means that the handler leaves the fighter's animation alone.
    struct Row {
        const char* type;
        const char *dadHit, *dadMiss, *bfHit, *bfMiss;
    };
    // Special rules are kept out of this table. The taunt row shows idle on both sides because
    // neither fighter is in the cringe or fakeout that the taunt answers.
    const Row rows[] = {
        {"weekend-1-punchlow", "hitLow", "punchLow1", "punchLow1", "hitLow"},
        {"weekend-1-punchlowblocked", "block", "punchLow1", "punchLow1", "hitLow"},
        {"weekend-1-punchlowdodged", "dodge", "punchLow1", "punchLow1", "hitLow"},
        {"weekend-1-punchlowspin", "hitSpin", "punchLow1", "punchLow1", "hitSpin"},
        {"weekend-1-punchhigh", "hitHigh", "punchHigh1", "punchHigh1", "hitHigh"},
        {"weekend-1-punchhighblocked", "block", "punchHigh1", "punchHigh1", "hitHigh"},
        {"weekend-1-punchhighdodged", "dodge", "punchHigh1", "punchHigh1", "hitHigh"},
        {"weekend-1-punchhighspin", "hitSpin", "punchHigh1", "punchHigh1", "hitSpin"},
        {"weekend-1-blockhigh", "punchHigh1", "punchHigh1", "block", "hitHigh"},
        {"weekend-1-blocklow", "punchLow1", "punchLow1", "block", "hitLow"},
        {"weekend-1-blockspin", "punchHigh1", "punchHigh1", "block", "hitSpin"},
        {"weekend-1-dodgehigh", "punchHigh1", "punchHigh1", "dodge", "hitHigh"},
        {"weekend-1-dodgelow", "punchLow1", "punchLow1", "dodge", "hitLow"},
        {"weekend-1-dodgespin", "punchHigh1", "punchHigh1", "dodge", "hitSpin"},
        {"weekend-1-hithigh", "punchHigh1", "punchHigh1", "hitHigh", "hitHigh"},
        {"weekend-1-hitlow", "punchLow1", "punchLow1", "hitLow", "hitLow"},
        {"weekend-1-hitspin", "punchHigh1", "punchHigh1", "hitSpin", "hitSpin"},
        {"weekend-1-picouppercutprep", "", "hitHigh", "uppercutPrep", "punchHigh1"},
        {"weekend-1-picouppercut", "uppercutHit", "dodge", "uppercut", "uppercut"},
        {"weekend-1-deduvezuppercutprep", "uppercutPrep", "uppercutPrep", "idle", "idle"},
        {"weekend-1-deduvezuppercut", "uppercut", "uppercut", "uppercutHit", "uppercutHit"},
        {"weekend-1-idle", "idle", "idle", "idle", "idle"},
        {"weekend-1-fakeout", "cringe", "cringe", "fakeout", "hitHigh"},
        {"weekend-1-taunt", "idle", "idle", "idle", "idle"},
        {"weekend-1-tauntforce", "pissed", "pissed", "taunt", "taunt"},
        {"weekend-1-reversefakeout", "fakeout", "fakeout", "idle", "idle"},
        {"weekend-1-unknown", "", "", "", ""},
    };
    for (const Row& row : rows)
        for (const bool hit : {true, false}) {
            // New handlers for each run, because the alternating suffix and cantUppercut live in
            // them and would carry over from the row before.
            auto dadSide = rt::make<DeduvezDarevuHandler>();
            auto bfSide = rt::make<ViraDarevuHandler>();
            // Both fighters start on an animation that no row expects, so a handler that does
            // nothing can be told from one that plays a move.
            host->dad->playAnim("start", true);
            host->boyfriend->playAnim("start", true);
            // Keeps health away from the low and lethal ranges, where other rules would answer
            // before the table.
            host->health = 1;
            const auto n = note(row.type);
            if (hit) {
                // The player's handler looks at the opponent's current animation, so it goes first
                // and sees "start" rather than the move chosen for this same note.
                bfSide->noteHit(n);
                dadSide->noteHit(n);
            } else {
                bfSide->noteMiss(n);
                dadSide->noteMiss(n);
            }
            const std::string dadWant = hit ? row.dadHit : row.dadMiss, bfWant = hit ? row.bfHit : row.bfMiss;
            EXPECT_EQ(dadShows(), dadWant.empty() ? "start" : dadWant) << row.type << (hit ? " hit" : " miss");
            EXPECT_EQ(bfShows(), bfWant.empty() ? "start" : bfWant) << row.type << (hit ? " hit" : " miss");
        }
}

TEST_F(FightHandlersTest, PunchesAlternateAndTradeTheDrawingOrder) {
    auto dadSide = rt::make<DeduvezDarevuHandler>();
    auto bfSide = rt::make<ViraDarevuHandler>();
    // The opponent starts behind the player; without that the first change of order below would
    // prove nothing.
    ASSERT_FALSE(dadInFront());
    const size_t members = host->members->items.size();
    dadSide->playPunchHighAnim();
    EXPECT_EQ(dadShows(), "punchHigh1");
    EXPECT_TRUE(dadInFront());
    dadSide->playPunchLowAnim();
    EXPECT_EQ(dadShows(), "punchLow2") << "one flag for both kinds";
    EXPECT_TRUE(dadInFront()) << "already in front: nothing moves";
    // A punch brings the puncher to the front, so the player's punch puts the opponent behind
    // again.
    bfSide->playPunchHighAnim();
    EXPECT_EQ(bfShows(), "punchHigh1") << "each fighter alternates on its own";
    EXPECT_FALSE(dadInFront());
    // He is already behind, so the call changes nothing.
    dadSide->moveToBack();
    EXPECT_FALSE(dadInFront());
    // The groups trade places within the list and none is added or lost.
    EXPECT_EQ(host->members->items.size(), members);
    EXPECT_EQ(at(*host->gfGroup), 0) << "no other member moves";
}

// Scripts reach both handlers' shared moves and flags by name, each on its own fighter.
TEST_F(FightHandlersTest, SharedMovesByName) {
    // Held as plain values, so the calls below go through the lookup by name and not through the
    // C++ types.
    const rt::Value dadSide(rt::make<DeduvezDarevuHandler>()), bfSide(rt::make<ViraDarevuHandler>());
    rt::callMethod(dadSide, "playCringeAnim", {});
    rt::callMethod(bfSide, "playDodgeAnim", {});
    EXPECT_EQ(dadShows(), "cringe");
    EXPECT_EQ(bfShows(), "dodge");
    // Sending the player to the back is the same trade as bringing the opponent to the front.
    rt::callMethod(bfSide, "moveToBack", {});
    EXPECT_TRUE(dadInFront());
    // With the flag set the suffix is "2"; with it clear, as on a new handler, the first punch
    // gets "1".
    rt::setProperty(dadSide, "alternate", true);
    EXPECT_EQ(rt::callMethod(dadSide, "doAlternate", {}), rt::Value("2"));
    EXPECT_EQ(rt::getProperty(bfSide, "dad").as<Character>(), host->dad.get());
}

TEST_F(FightHandlersTest, OpponentRulesBeforeTheTable) {
    auto dadSide = rt::make<DeduvezDarevuHandler>();
    // A poor hit at low health may start the uppercut: 30 per cent, one draw.
    int32_t preps = 0;
    // At 30 per cent about 60 of the 200 hits start the uppercut. The generator is not seeded
    // here, so the bounds of 30 and 100 leave wide room for chance.
    for (int32_t i = 0; i < 200; ++i) {
        host->health = 0.6;
        // Back to a neutral animation on each pass, so a preparation from the pass before cannot
        // carry over.
        host->dad->playAnim("start", true);
        // Both poor ratings are used in turn, as either may trigger the rule.
        dadSide->noteHit(note("weekend-1-idle", 0, i % 2 ? "bad" : "shit"));
        preps += dadShows() == "uppercutPrep";
    }
    EXPECT_GT(preps, 30);
    EXPECT_LT(preps, 100);
    // Health is still 0.6 here, so the rating alone keeps the rule from applying.
    for (const char* rating : {"good", "sick", "unknown"}) {
        dadSide->noteHit(note("weekend-1-idle", 0, rating));
        EXPECT_EQ(dadShows(), "idle") << rating;
    }
    // The limit includes 0.6, and 0.61 is just past it. If the rule still applied, 20 hits in a
    // row without a preparation would have a chance of about 0.08 per cent.
    host->health = 0.61;
    for (int32_t i = 0; i < 20; ++i) {
        dadSide->noteHit(note("weekend-1-hitlow", 0, "bad"));
        EXPECT_NE(dadShows(), "uppercutPrep");
    }
    // A miss while preparing the uppercut lands it, even when lethal.
    host->dad->playAnim("uppercutPrep", true);
    host->health = 0;
    // Health is 0 as well, so this also fixes the order of the rules: the prepared uppercut comes
    // before the lethal low punch.
    dadSide->noteMiss(note("weekend-1-idle"));
    EXPECT_EQ(dadShows(), "uppercut");
    // A lethal miss punches low; in practice mode the type decides.
    dadSide->noteMiss(note("weekend-1-idle"));
    // Only the start of the name is compared, as the suffix depends on how many punches came
    // before.
    EXPECT_EQ(dadShows().substr(0, 8), "punchLow");
    host->practiceMode = true;
    dadSide->noteMiss(note("weekend-1-idle"));
    EXPECT_EQ(dadShows(), "idle");
    host->practiceMode = false;
    host->health = 1;
    // A script's flag turns hits and misses into high punches.
    dadSide->cantUppercut = true;
    dadSide->noteHit(note("weekend-1-dodgelow"));
    EXPECT_EQ(dadShows().substr(0, 9), "punchHigh");
    // The opponent's handler does not clear its flag on a hit, whereas the player's does when he
    // blocks.
    EXPECT_TRUE(dadSide->cantUppercut);
    // Taunts: pissed only right after a fakeout made him cringe.
    dadSide->cantUppercut = false;
    // The hit leaves the opponent on "cringe", and the taunt reads that animation. The flag had to
    // be cleared first because it overrides the note type.
    dadSide->noteHit(note("weekend-1-fakeout"));
    dadSide->noteHit(note("weekend-1-taunt"));
    EXPECT_EQ(dadShows(), "pissed");
    // A key press with no note dodges or blocks.
    for (int32_t i = 0; i < 10; ++i) {
        // The choice is random, so either move is accepted, and ten presses give both a chance to
        // show.
        dadSide->noteMissPress(2);
        EXPECT_TRUE(dadShows() == "dodge" || dadShows() == "block") << dadShows();
    }
}

TEST_F(FightHandlersTest, PlayerUppercutBlockMachine) {
    auto bfSide = rt::make<ViraDarevuHandler>();
    // A neutral opponent keeps the rules for a preparing or landing uppercut out of the first
    // steps.
    host->dad->playAnim("idle", true);
    // A missed uppercut preparation punches high and blocks the next hit.
    bfSide->noteMiss(note("weekend-1-picouppercutprep"));
    EXPECT_EQ(bfShows(), "punchHigh1");
    EXPECT_TRUE(bfSide->cantUppercut);
    // The table alone would answer this miss with "hitLow", so "hitHigh" shows that the flag is
    // looked at first.
    bfSide->noteMiss(note("weekend-1-punchlow"));
    EXPECT_EQ(bfShows(), "hitHigh") << "misses while set: high hits taken";
    EXPECT_TRUE(bfSide->cantUppercut);
    // A hit uses the flag up: the note type would give "uppercut", but he blocks and the flag is
    // cleared.
    bfSide->noteHit(note("weekend-1-picouppercut"));
    EXPECT_EQ(bfShows(), "block");
    EXPECT_FALSE(bfSide->cantUppercut);
    // A poor hit at low health against a preparing opponent punches high, flag or not.
    bfSide->cantUppercut = true;
    host->health = 0.5;
    host->dad->playAnim("uppercutPrep", true);
    // The flag alone would make this hit a block. The punch shows that the rule for a preparing
    // opponent comes earlier, and it leaves the flag set.
    bfSide->noteHit(note("weekend-1-hitlow", 0, "shit"));
    EXPECT_EQ(bfShows().substr(0, 9), "punchHigh");
    EXPECT_TRUE(bfSide->cantUppercut);
    // A miss while the opponent uppercuts is taken, even when lethal.
    for (const char* anim : {"uppercut", "uppercut-hold"}) {
        host->dad->playAnim(anim, true);
        host->health = 0;
        bfSide->noteMiss(note("weekend-1-idle"));
        EXPECT_EQ(bfShows(), "uppercutHit") << anim;
    }
    host->dad->playAnim("idle", true);
    // Health is still 0 from the loop above, and the opponent is idle again so that his uppercut
    // does not decide the result.
    bfSide->noteMissPress(0);
    EXPECT_EQ(bfShows(), "hitLow") << "a lethal key press";
    host->health = 1;
    bfSide->noteMissPress(0);
    EXPECT_EQ(bfShows().substr(0, 9), "punchHigh");
    // The taunt plays only while he still shows the fakeout.
    bfSide->cantUppercut = false;
    // The fakeout leaves its animation on the player, and the taunt that follows reads it. With
    // the flag still set this hit would have been a block.
    bfSide->noteHit(note("weekend-1-fakeout"));
    bfSide->noteHit(note("weekend-1-taunt"));
    EXPECT_EQ(bfShows(), "taunt");
}

TEST_F(FightHandlersTest, ShakesFollowTheirTables) {
    auto bfSide = rt::make<ViraDarevuHandler>();
    OrbCamera& camera = *OrbG::camera;
    // The missed uppercut comes first, while the camera has not yet shaken; after any shake the
    // duration would no longer be zero.
    bfSide->playUppercutAnim(false);
    EXPECT_EQ(camera._fxShakeDuration, 0) << "a missed uppercut does not shake";
    bfSide->playUppercutAnim(true);
    EXPECT_EQ(camera._fxShakeIntensity, 0.005);
    bfSide->playBlockAnim();
    // The block's weaker shake replaces the uppercut's although that one has only just begun.
    EXPECT_EQ(camera._fxShakeIntensity, 0.002);
}

}  // namespace
