// The chart editor's play test. The play state plays a copy of the chart, so that nothing it or a
// song's script does reaches the editor's own chart, which waits aside with the editor's undo
// history, its view and the chart's file; however the play test ends (the song's end, the pause
// menu's or a game over's exit, an error), the editor is made again on them.
//
// A history step holds the editor's sprites themselves, and the editor that comes back makes
// sprites of its own: each sprite of a step becomes the new sprite of the same chart entry when
// the chart holds it, else a new sprite like it (a deleted note, the place a note was moved from),
// made from what the old one held as the test began.

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "backend/ClientPrefs.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/LoadingState.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"

struct ChartingState::PlayTest {
    // What a sprite of the history held as the test began.
    struct Sprite {
        rt::Ref<rt::Array> entry;
        bool isEvent = false;
        bool inChart = false;
        double time = 0;
        int32_t lane = 0;
        double sustain = 0;
    };
    rt::Value chart;
    // The chart as its save wrote it as the test began.
    std::string text;
    std::optional<std::string> chartPath, chartFile, songName;
    rt::Ref<rt::Array> history;
    int32_t currentUndo = 0;
    rt::Value view;
    double zoom = 1;
    // By the old sprite, which the history keeps.
    std::unordered_map<const rt::Object*, Sprite> sprites;
};

std::shared_ptr<ChartingState::PlayTest> ChartingState::playTest_;

namespace {

// Every slot of the history that holds a sprite, as the editor's steps hold them: in the lists
// that are the fields of a step's data.
template <class F>
void eachSpriteSlot(const rt::Array& history, F&& slot) {
    for (const rt::Value& step : history.items) {
        const rt::Record* record = step.asRecord();
        const rt::Record* data = record ? record->get("data").asRecord() : nullptr;
        if (!data) continue;
        for (const auto& [name, list] : data->fields())
            if (rt::Array* sprites = list.asArray())
                for (rt::Value& v : sprites->items)
                    if (chartsprites::sprite(v)) slot(v);
    }
}

}  // namespace

void ChartingState::goToPlayState() {
    // A play test however the editor was opened: its pause menu and its end lead back here.
    PlayState::chartingMode = true;
    persistentUpdate = false;
    OrbG::mouse->set_visible(false);
    if (chartEditorSave) ClientPrefs::flushSave(*chartEditorSave);
    setSongPlaying(false);

    auto kept = std::make_shared<PlayTest>();
    kept->text = chartText();
    kept->chart = PlayState::SONG;
    kept->chartPath = Song::chartPath;
    kept->chartFile = Song::loadedChartFile;
    kept->songName = Song::loadedSongName;
    kept->history = undoActions;
    kept->currentUndo = currentUndo;
    kept->view = currentView();
    kept->zoom = curZoom;
    std::unordered_set<const rt::Object*> inChart;
    for (const rt::Ref<rt::Array>& list : {notes, events})
        for (const rt::Value& v : rt::deref(list).items) inChart.insert(v.rawObject());
    eachSpriteSlot(rt::deref(undoActions), [&](const rt::Value& v) {
        const MetaNote& note = *chartsprites::sprite(v);
        kept->sprites[v.rawObject()] = {note.songData,        note.isEvent,     inChart.count(v.rawObject()) > 0,
                                        note.strumTime,       note.chartNoteData, note.sustainLength};
    });
    playTest_ = std::move(kept);

    PlayState::SONG = rt::Json::parse(playTest_->text);
    StageData::loadDirectory(PlayState::SONG);
    MusicBeatState::switchState(NextState(LoadingState::getNextState(rt::make<PlayState>(), false, true)));
}

rt::Ref<ChartingState> ChartingState::returnFromPlayTest() {
    if (!playTest_) return nullptr;
    if (!PlayState::chartingMode) {
        dropPlayTest();
        return nullptr;
    }
    std::shared_ptr<PlayTest> kept = std::move(playTest_);
    PlayState::SONG = kept->chart;
    Song::chartPath = kept->chartPath;
    Song::loadedChartFile = kept->chartFile;
    Song::loadedSongName = kept->songName;
    const auto editor = rt::make<ChartingState>();
    editor->returning_ = std::move(kept);
    return editor;
}

bool ChartingState::playTestUnsaved() {
    return playTest_ && (playTest_->chart.rawObject() != markedChart_.get() || unsavedMark_.differs(playTest_->text));
}

void ChartingState::dropPlayTest() { playTest_.reset(); }

std::optional<std::string> ChartingState::backUpPlayTest() {
    if (!playTestUnsaved()) return std::nullopt;
    return writeBackupOf(playTest_->chart, playTest_->chartPath);
}

void ChartingState::takeBackPlayTest(PlayTest& kept) {
    std::unordered_map<const rt::Object*, rt::Value> byEntry;
    for (const rt::Ref<rt::Array>& list : {notes, events})
        for (const rt::Value& v : rt::deref(list).items)
            if (const MetaNote* sprite = chartsprites::sprite(v); sprite && sprite->songData)
                byEntry[sprite->songData.get()] = v;
    const chartsprites::SectionLookup sections(cachedSectionTimes);
    const int32_t lastSection = std::max(0, sectionCount() - 1);
    const auto remade = [&](const PlayTest::Sprite& was) -> rt::Value {
        if (was.inChart)
            if (const auto found = byEntry.find(was.entry.get()); found != byEntry.end()) return found->second;
        if (!was.entry) return rt::Value();
        // A sprite out of the chart: made from an entry of what it held, then holding the chart's.
        rt::Ref<MetaNote> sprite;
        if (was.isEvent) {
            sprite = createEvent(rt::make<rt::Array>(std::initializer_list<rt::Value>{was.time, was.entry->get(1)}));
        } else {
            auto entry = rt::make<rt::Array>(was.entry->items);
            entry->items.resize(std::max<size_t>(entry->items.size(), 3));
            entry->set(0, was.time);
            entry->set(1, was.lane);
            entry->set(2, was.sustain);
            sprite = createNote(entry, std::min(sections.of(was.time), lastSection));
        }
        sprite->songData = was.entry;
        return rt::Value(sprite);
    };
    std::unordered_map<const rt::Object*, rt::Value> made;
    eachSpriteSlot(rt::deref(kept.history), [&](rt::Value& v) {
        const rt::Object* old = v.rawObject();
        auto done = made.find(old);
        if (done == made.end()) {
            const auto was = kept.sprites.find(old);
            done = made.emplace(old, was == kept.sprites.end() ? rt::Value() : remade(was->second)).first;
        }
        v = done->second;
    });
    undoActions = kept.history;
    currentUndo = kept.currentUndo;
    curZoom = kept.zoom;
    placeAllSprites();
    showView(kept.view);
}
