/*
 * Checks the song clock's arithmetic, its map of tempo changes, hit judging and access by name,
 * using values small enough to work out by hand. The clock is static state: set_bpm fixes the beat
 * and step lengths, mapBPMChanges builds the change map, and the time lookups read both. The
 * fixture therefore restores 100 BPM and an empty map around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Countdown.h"
#include "backend/Rating.h"
#include "runtime/ClassInfo.h"
#include "runtime/Enum.h"
#include "runtime/Json.h"

namespace {

using rt::Value;

class ConductorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClientPrefs::data = rt::make<SaveVariables>();
        Conductor::set_bpm(100);
        Conductor::bpmChangeMap = rt::make<rt::Array>();
    }
    // Runs the same reset afterwards, so tests outside this fixture do not inherit a tempo or a
    // change map.
    void TearDown() override { SetUp(); }
};

// The chart at 100 BPM whose third section doubles the tempo.
Value tempoChart() {
    // Two sections of 4 beats put the change at step 32, or 4800 ms. The last section repeats 200
    // and leaves out its length.
    return rt::Json::parse(R"({"bpm": 100, "notes": [{"sectionBeats": 4}, {"sectionBeats": 4},
        {"sectionBeats": 4, "changeBPM": true, "bpm": 200}, {"changeBPM": true, "bpm": 200}]})");
}

std::string judged(double diff) {
    return rt::getField(Conductor::judgeNote(Rating::loadDefault(), diff), "name").toString();
}

// At 100 BPM a beat lasts 60000 / 100 = 600 ms and a step 150 ms. getStepRounded drops the
// fraction of the time, not of the step: 1575.5 becomes 1575, and 1575 / 150 = 10.5.
// getBeatRounded then gives whole beats, 10.5 / 4 = 2.625 becoming 2. beatToSeconds answers in
// milliseconds.
TEST_F(ConductorTest, ConvertsTimeAtTheStartTempo) {
    EXPECT_EQ(Conductor::crochet, 600);
    EXPECT_EQ(Conductor::stepCrochet, 150);
    const struct {
        double (*fn)(double);
        double time, expected;
    } cases[] = {
        {Conductor::getStep, 1500, 10},           {Conductor::getBeat, 1500, 2.5},
        {Conductor::getStepRounded, 1500.9, 10},  {Conductor::getStepRounded, 1575.5, 10.5},
        {Conductor::getCrotchetAtTime, 0, 600},   {Conductor::beatToSeconds, 3, 1800},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(c.fn(c.time), c.expected) << c.time;
    EXPECT_EQ(Conductor::getBeatRounded(1575.5), 2);
    EXPECT_EQ(Conductor::set_bpm(120), 120);
    EXPECT_EQ(Conductor::crochet, 500);
    EXPECT_EQ(Conductor::stepCrochet, 125);
}

TEST_F(ConductorTest, MapsTheTempoChangesOfAChart) {
    // Keeps the old array to show that mapping installs a new one instead of filling the one
    // others may hold.
    const auto before = Conductor::bpmChangeMap;
    Conductor::mapBPMChanges(tempoChart());
    ASSERT_EQ(Conductor::bpmChangeMap->length(), 1);  // the repeat of 200 adds nothing
    EXPECT_EQ(before->length(), 0);
    const auto* change = Conductor::bpmChangeMap->get(0).as<TempoChange>();
    EXPECT_EQ(change->stepTime, 32);
    EXPECT_EQ(change->songTime, 4800);
    EXPECT_EQ(change->bpm, 200);
    EXPECT_EQ(change->stepCrochet, 75);
    // Mapping does not touch the current tempo.
    EXPECT_EQ(Conductor::bpm, 100);
    // A change counts from its exact time. Before it, and for NaN, the answer is the start tempo.
    EXPECT_EQ(Conductor::getBPMFromSeconds(4800).get(), change);
    EXPECT_EQ(Conductor::getBPMFromSeconds(4799.9)->bpm, 100);
    EXPECT_EQ(Conductor::getBPMFromSeconds(std::nan(""))->bpm, 100);
    // Counted from the change: 32 + (4950 - 4800) / 75 = 34.
    EXPECT_DOUBLE_EQ(Conductor::getStep(4950), 34);
    EXPECT_DOUBLE_EQ(Conductor::beatToSeconds(8), 4800);
    EXPECT_EQ(Conductor::getBPMFromStep(32).get(), change);
}

// Steps are beats times four, rounded: 2.6 gives 10.4 and so 10, while 2.625 gives 10.5 and so 11.
// A missing or non-numeric length counts as 4 beats, 16 steps.
TEST_F(ConductorTest, SectionBeatsRoundToWholeSteps) {
    const struct {
        const char* section;
        int32_t stepTime;
    } cases[] = {{R"({"sectionBeats": 2.6})", 10}, {R"({"sectionBeats": 2.625})", 11}, {"{}", 16},
                 {R"({"sectionBeats": "x"})", 16}};
    for (const auto& c : cases) {
        Conductor::mapBPMChanges(rt::Json::parse(std::string(R"({"bpm": 100, "notes": [)") + c.section +
                                                 R"(, {"changeBPM": true, "bpm": 50}]})"));
        ASSERT_EQ(Conductor::bpmChangeMap->length(), 1) << c.section;
        EXPECT_EQ(Conductor::bpmChangeMap->get(0).as<TempoChange>()->stepTime, c.stepTime) << c.section;
    }
    const Value chart = tempoChart();
    // Indexes -1 and 4 lie outside the chart, and section 3 has no length; all three fall back to
    // 4.
    for (const int32_t index : {-1, 3, 4}) EXPECT_EQ(Conductor::getSectionBeats(chart, index), 4) << index;
    EXPECT_EQ(Conductor::getSectionBeats(Value(), 0), 4);
}

// No notes, a change without a tempo, and notes that are not a list must all leave the map empty.
TEST_F(ConductorTest, ChartsWithoutUsableTempoStayFinite) {
    for (const char* chart : {"{}", R"({"notes": [{}, {"changeBPM": true}]})", R"({"bpm": 100, "notes": 3})"}) {
        Conductor::mapBPMChanges(rt::Json::parse(chart));
        EXPECT_EQ(Conductor::bpmChangeMap->length(), 0) << chart;
    }
}

TEST_F(ConductorTest, TheLaterOfTwoChangesAtOneTimeWins) {
    const auto second = rt::make<TempoChange>(0, 0, 300, 50);
    Conductor::bpmChangeMap->push(rt::make<TempoChange>(0, 0, 200, 75));
    Conductor::bpmChangeMap->push(second);
    EXPECT_EQ(Conductor::getBPMFromSeconds(0), second);
}

// A map a script replaced by name with plain records is read by field name; the last match wins.
TEST_F(ConductorTest, ChangesGivenAsPlainRecordsAreReadByName) {
    rt::setProperty(rt::Value(Conductor::staticClass()), "bpmChangeMap",
                    rt::Json::parse(R"([{"stepTime": 0, "songTime": 0, "bpm": 120, "stepCrochet": 125},
                                        {"stepTime": 16, "songTime": 2000, "bpm": 60, "stepCrochet": 250},
                                        {"stepTime": 16, "songTime": 2000, "bpm": 240, "stepCrochet": 62.5}])"));
    EXPECT_EQ(Conductor::getBPMFromSeconds(1000)->bpm, 120);
    EXPECT_EQ(Conductor::getBPMFromSeconds(2500)->bpm, 240);
    // From the last record at 2000 ms: 16 + 125 / 62.5 = 18.
    EXPECT_DOUBLE_EQ(Conductor::getStep(2125), 18);
    // Beat 5 is step 20, four steps after the change: 2000 + 4 * 62.5 = 2250. The 60 BPM record
    // would give 3000.
    EXPECT_DOUBLE_EQ(Conductor::beatToSeconds(5), 2250);
}

// Windows include their upper limit, so 45 is still "sick" and 45.0001 is not. A hit beyond them
// all, or NaN, takes the last rating in the list, whichever that is; an empty list gives null.
TEST_F(ConductorTest, JudgesAHitByTheFirstWindowThatReachesIt) {
    const struct {
        double diff;
        const char* rating;
    } cases[] = {{0, "sick"},   {45, "sick"}, {45.0001, "good"}, {90, "good"},
                 {135, "bad"},  {135.5, "shit"}, {std::numeric_limits<double>::quiet_NaN(), "shit"}};
    for (const auto& c : cases) EXPECT_EQ(judged(c.diff), c.rating) << c.diff;
    const auto one = rt::make<rt::Array>(std::initializer_list<Value>{rt::make<Rating>("bad")});
    EXPECT_EQ(rt::getField(Conductor::judgeNote(one, 1000), "name").toString(), "bad");
    EXPECT_TRUE(Conductor::judgeNote(rt::make<rt::Array>(), 0).isNull());
}

TEST_F(ConductorTest, ScriptsReachTheClockByName) {
    const Value cls(Conductor::staticClass());
    rt::setMember(cls, "bpm", 120, rt::Access::Property);
    EXPECT_EQ(Conductor::crochet, 500);
    // Property access above ran the setter and changed the beat length; a plain field write stores
    // 60 and leaves crochet at 500.
    rt::setField(cls, "bpm", 60);
    EXPECT_EQ(Conductor::bpm, 60);
    EXPECT_EQ(Conductor::crochet, 500);
    EXPECT_EQ(rt::callMethod(cls, "set_bpm", std::vector<Value>{150}).toFloat(), 150);
    // The call to set_bpm made a step 100 ms long, so 1200 ms is step 12.
    EXPECT_EQ(rt::callMethod(cls, "getStep", std::vector<Value>{1200}).toFloat(), 12);
    Conductor::mapBPMChanges(tempoChart());
    EXPECT_EQ(rt::getField(rt::getField(cls, "bpmChangeMap"), "length").toInt(), 1);
    const auto* countdown = rt::EnumInfo::byName("backend.Countdown");
    ASSERT_NE(countdown, nullptr);
    const char* ticks[] = {"THREE", "TWO", "ONE", "GO", "START"};
    // The order of the constructors is part of the contract, as scripts may use their indexes.
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(countdown->indexOf(ticks[i]), i);
}

}  // namespace
