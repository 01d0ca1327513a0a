// The chart editor's section time cache: per section its first row, start time, beat length and
// tempo, and the repairs the walk makes to the chart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../../../backend/BeatGame.h"
#include "../../SilentWav.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/media/Sound.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "states/editors/chart/ChartingState.h"

namespace {

std::string sectionsJson(int32_t count, const std::string& each = R"({"sectionBeats":4,"sectionNotes":[]})") {
    std::string out;
    for (int32_t i = 0; i < count; ++i) out += (i ? "," : "") + each;
    return out;
}

class ChartingStateSections : public BeatGame {
protected:
    void TearDown() override {
        if (OrbG::sound) OrbG::sound->music = nullptr;
        BeatGame::TearDown();
    }
    // The cache of a chart given as JSON, with an instrumental of that length (none for 0).
    rt::Ref<ChartingState> cache(const std::string& chart, int32_t musicMs = 0) {
        PlayState::SONG = rt::Json::parse(chart);
        OrbG::sound->music = nullptr;
        if (musicMs > 0) {
            const std::string wav = silentWav(musicMs);
            const auto music = rt::make<OrbSound>();
            music->loadEmbedded(rt::Value(platform::Sound::fromBytes(
                std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(wav.data()), wav.size()))));
            OrbG::sound->music = music;
        }
        auto editor = rt::make<ChartingState>();
        editor->_cacheSections();
        return editor;
    }
    static std::string text(const rt::Ref<rt::Array>& list) { return rt::Value(list).toString(); }
    static int32_t sections() { return rt::getField(PlayState::SONG, "notes").asArray()->length(); }
    static rt::Value section(int32_t i) { return rt::getField(PlayState::SONG, "notes").asArray()->get(i); }
};

TEST_F(ChartingStateSections, MeasuresEverySectionOfAChartWithoutMusic) {
    const auto editor = cache(R"({"bpm":100,"notes":[)" + sectionsJson(3) + "]}");
    EXPECT_EQ(text(editor->cachedSectionRow), "[0,16,32,48]");
    EXPECT_EQ(text(editor->cachedSectionTimes), "[0,2400,4800,7200]");
    EXPECT_EQ(text(editor->cachedSectionCrochets), "[600,600,600]");
    EXPECT_EQ(text(editor->cachedSectionBPMs), "[100,100,100]");
    EXPECT_EQ(sections(), 3);
}

TEST_F(ChartingStateSections, FollowsThreeTempoChanges) {
    // 120 BPM, then 200 from section 1, 150 from section 2 (of 2 beats), 60 from section 4.
    const auto editor = cache(R"({"bpm":120,"notes":[
        {"sectionBeats":4,"sectionNotes":[]},
        {"sectionBeats":4,"changeBPM":true,"bpm":200,"sectionNotes":[]},
        {"sectionBeats":2,"changeBPM":true,"bpm":150,"sectionNotes":[]},
        {"sectionBeats":4,"bpm":999,"sectionNotes":[]},
        {"sectionBeats":4,"changeBPM":true,"bpm":60,"sectionNotes":[]}]})");
    EXPECT_EQ(text(editor->cachedSectionRow), "[0,16,32,40,56,72]");
    EXPECT_EQ(text(editor->cachedSectionTimes), "[0,2000,3200,4000,5600,9600]");
    EXPECT_EQ(text(editor->cachedSectionCrochets), "[500,300,400,400,1000]");
    EXPECT_EQ(text(editor->cachedSectionBPMs), "[120,200,150,150,60]");
}

TEST_F(ChartingStateSections, GivesSectionsWithoutAUsableLengthFourBeats) {
    struct Case {
        std::string beats;
        int32_t rows;
    };
    for (const Case& c : {Case{"0", 16}, Case{"-1", 16}, Case{"null", 16}, Case{"\"x\"", 16}, Case{"4.4", 18},
                          Case{"4.375", 18}, Case{"1", 4}}) {
        const auto editor = cache(R"({"bpm":100,"notes":[{"sectionBeats":)" + c.beats + R"(,"sectionNotes":[]}]})");
        EXPECT_EQ(editor->cachedSectionRow->get(1).toInt(), c.rows) << c.beats;
    }
    cache(R"({"bpm":100,"notes":[{"sectionNotes":[]}]})");
    EXPECT_EQ(rt::getField(section(0), "sectionBeats").toString(), "4");
}

TEST_F(ChartingStateSections, PullsStrayNotesIntoTheirSection) {
    cache(R"({"bpm":100,"notes":[
        {"sectionBeats":4,"sectionNotes":[[2399.9999995,0,0],[-50,1,0],[2400,2,0]]},
        {"sectionBeats":4,"sectionNotes":[[100,0,0],[3000,1,0]]}]})");
    const rt::Array* first = rt::getField(section(0), "sectionNotes").asArray();
    EXPECT_DOUBLE_EQ(first->get(0).asArray()->get(0).toFloat(), 2399.999999);
    EXPECT_EQ(first->get(1).asArray()->get(0).toFloat(), -50);
    EXPECT_DOUBLE_EQ(first->get(2).asArray()->get(0).toFloat(), 2399.999999);
    const rt::Array* second = rt::getField(section(1), "sectionNotes").asArray();
    EXPECT_EQ(second->get(0).asArray()->get(0).toFloat(), 2400);
    EXPECT_EQ(second->get(1).asArray()->get(0).toFloat(), 3000);
}

TEST_F(ChartingStateSections, EndsTheChartWithTheInstrumental) {
    struct Case {
        const char* name;
        int32_t sections;
        int32_t musicMs;
        int32_t sectionsAfter;
        std::string times;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"cut", 10, 5000, 3, "[0,2400,4800,7200]", "breaking at section 2"},
        {"exact", 3, 5000, 3, "[0,2400,4800,7200]", "reached limit at section 2"},
        {"extended", 2, 10000, 5, "[0,2400,4800,7200,9600,12000]", "created sections until 4"},
        {"empty", 0, 5000, 3, "[0,2400,4800,7200]", "created sections until 2"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const auto editor = cache(R"({"bpm":100,"notes":[)" +
                                      sectionsJson(c.sections, R"({"sectionBeats":4,"mustHitSection":false,"gfSection":true,"sectionNotes":[]})") +
                                      "]}",
                                  c.musicMs);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(sections(), c.sectionsAfter) << c.name;
        EXPECT_EQ(text(editor->cachedSectionTimes), c.times) << c.name;
        EXPECT_NE(printed.find(c.line), std::string::npos) << c.name << ": " << printed;
    }
    // Appended sections copy the last one's flags; with no section to copy they must be hit.
    cache(R"({"bpm":100,"notes":[)" + sectionsJson(1, R"({"sectionBeats":4,"mustHitSection":false,"gfSection":true,"sectionNotes":[]})") + "]}", 5000);
    EXPECT_FALSE(rt::getField(section(2), "mustHitSection").toBool());
    EXPECT_TRUE(rt::getField(section(2), "gfSection").toBool());
    EXPECT_EQ(rt::getField(section(2), "bpm").toFloat(), 100);
    cache(R"({"bpm":100,"notes":[]})", 5000);
    EXPECT_TRUE(rt::getField(section(0), "mustHitSection").toBool());
}

TEST_F(ChartingStateSections, SurvivesChartsThatCannotBeMeasured) {
    PlayState::SONG = rt::Value();
    auto editor = rt::make<ChartingState>();
    editor->_cacheSections();
    for (const auto& list : {editor->cachedSectionRow, editor->cachedSectionTimes, editor->cachedSectionCrochets,
                             editor->cachedSectionBPMs})
        EXPECT_EQ(text(list), "[0]");
    // A tempo of 0 or below, or no tempo at all, with an instrumental to fill: the walk ends.
    for (const char* bpm : {"0", "-100", "null"}) {
        editor = cache(std::string(R"({"bpm":)") + bpm + R"(,"notes":[)" + sectionsJson(1) + "]}", 3000);
        EXPECT_LE(sections(), 2) << bpm;
    }
    // A hole in the section list becomes an empty section, so sections and cache stay aligned.
    editor = cache(R"({"bpm":100,"notes":[{"sectionBeats":4,"sectionNotes":[]},null,{"sectionBeats":2,"sectionNotes":[]}]})");
    EXPECT_EQ(text(editor->cachedSectionRow), "[0,16,32,40]");
    EXPECT_EQ(rt::getField(section(1), "sectionBeats").toInt(), 4);
}

}  // namespace
