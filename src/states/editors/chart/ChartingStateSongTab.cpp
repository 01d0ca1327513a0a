// The Song page: the chart's song-wide fields (name, vocals, tempo, scroll speed, audio offset,
// stage and characters), each written into the chart the moment it changes.
#include "backend/Conductor.h"
#include "backend/GameLog.h"
#include "backend/StageData.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// Each call builds a new one-element list, so the four drop-downs made below never share an array.
rt::Ref<rt::Array> oneEmptyEntry() { return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value("")}); }

// The label is the second callback argument. With fewer than two arguments the result is an empty
// string, so the span is not read past its end.
std::string labelOf(std::span<const rt::Value> args) { return args.size() > 1 ? args[1].toString() : ""; }

}  // namespace

// Creates the widgets first and adds them to the page at the end, because the order of adding
// matters for overlap. The main box must already have its "Song" tab. The edit callbacks run later
// and reach the widgets through the state they are handed.
void ChartingState::addSongTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(mainBox).getTab("Song")).menu);

    songNameInputText = rt::make<VorpaUIInputText>(10, 25, 100, "None", 8);
    // Handed to the vocals box as its follow-up. The name field gets none, so typing a name writes
    // the chart without starting a load for each letter; the Reload Audio button does that,
    // passing true.
    const MenuFn tracks = [](ChartingState& s, auto) { s.loadMusic(false); };
    songNameInputText->onChange = chartEdit("song", 2, "Song Name", [](ChartingState&, std::span<const rt::Value> args) {
        rt::setField(PlayState::SONG, "song", rt::Value(args.size() > 1 ? args[1].toString() : ""));
    });
    allowVocalsCheckBox = rt::make<VorpaUICheckBox>(10, 45, "Allow Vocals", 80, chartEdit("needsVoices", 0, "Allow Vocals", [](ChartingState& s, auto) {
        // Read from the member when the callback runs; the member is not yet assigned while the
        // box is being constructed.
        rt::setField(PlayState::SONG, "needsVoices", rt::Value(rt::deref(s.allowVocalsCheckBox).checked));
    }, tracks));
    auto reload = rt::make<VorpaUIButton>(130, 25, "Reload Audio", menuAction("reloadAudio", 0, [](ChartingState& s, auto) {
        s.loadMusic(true);
    }), 80);

    bpmStepper = rt::make<VorpaUINumericStepper>(10, 90, 1, 1, 1, 400, 3, 60);
    bpmStepper->onValueChange = chartEdit("bpm", 0, "BPM", [](ChartingState& s, auto) {
        // The old section starts are copied before the tempo is written, because
        // adaptNotesToNewTimes needs the times the notes were placed against, and a copy stays
        // unchanged if the cached list is rewritten. Without cached times an empty list is passed.
        const rt::Ref<rt::Array> oldTimes = s.cachedSectionTimes ? rt::make<rt::Array>(s.cachedSectionTimes->items) : rt::make<rt::Array>();
        rt::setField(PlayState::SONG, "bpm", rt::Value(rt::deref(s.bpmStepper).value));
        s.adaptNotesToNewTimes(oldTimes);
    });
    scrollSpeedStepper = rt::make<VorpaUINumericStepper>(100, 90, 0.1, 1, 0.1, 10, 2, 60);
    scrollSpeedStepper->onValueChange = chartEdit("speed", 0, "Scroll Speed", [](ChartingState& s, auto) {
        rt::setField(PlayState::SONG, "speed", rt::Value(rt::deref(s.scrollSpeedStepper).value));
    });
    audioOffsetStepper = rt::make<VorpaUINumericStepper>(190, 90, 1, 0, -500, 500, 0, 60);
    audioOffsetStepper->onValueChange = chartEdit("offset", 0, "Audio Offset", [](ChartingState& s, auto) {
        rt::setField(PlayState::SONG, "offset", rt::Value(rt::deref(s.audioOffsetStepper).value));
    }, [](ChartingState& s, auto) {
        // Read back from the chart and not from the stepper, so it matches whatever the field
        // holds when this follow-up runs.
        Conductor::offset = rt::getField(PlayState::SONG, "offset").toFloat();
        s.updateWaveform();
    });

    // A new player or opponent changes the icons and the vocal files.
    const auto singer = [this](const char* field, const char* step) {
        // The inner lambda keeps the field pointer after this call has returned, so callers must
        // pass a string literal or other text that lives as long as the drop-down.
        return chartEdit(field, 2, step, [field](ChartingState&, std::span<const rt::Value> args) {
            rt::setField(PlayState::SONG, field, rt::Value(labelOf(args)));
            GameLog::trace("selected " + labelOf(args));
        }, [](ChartingState& s, auto) {
            s.updateJsonData();
            s.updateHeads(true);
            s.loadMusic(false);
        });
    };
    playerDropDown = rt::make<VorpaUIDropDownMenu>(10, 130, oneEmptyEntry(), singer("player1", "Player"), 100);
    opponentDropDown = rt::make<VorpaUIDropDownMenu>(10, 170, oneEmptyEntry(), singer("player2", "Opponent"), 100);
    // Unlike the player and opponent, this choice has no follow-up: it writes the field and logs
    // the label.
    girlfriendDropDown = rt::make<VorpaUIDropDownMenu>(10, 210, oneEmptyEntry(),
                                                       chartEdit("gfVersion", 2, "Girlfriend", [](ChartingState&, std::span<const rt::Value> args) {
        rt::setField(PlayState::SONG, "gfVersion", rt::Value(labelOf(args)));
        GameLog::trace("selected " + labelOf(args));
    }), 100);
    // The follow-up is given the whole chart, so the new stage name must already be written when
    // it runs.
    stageDropDown = rt::make<VorpaUIDropDownMenu>(150, 130, oneEmptyEntry(),
                                                  chartEdit("stage", 2, "Stage", [](ChartingState&, std::span<const rt::Value> args) {
        rt::setField(PlayState::SONG, "stage", rt::Value(labelOf(args)));
        GameLog::trace("selected " + labelOf(args));
    }, [](ChartingState&, auto) { StageData::loadDirectory(PlayState::SONG); }), 100);

    page.add(caption(10, 25, 80, "Song Name:").get());
    page.add(songNameInputText.get());
    page.add(allowVocalsCheckBox.get());
    page.add(reload.get());
    page.add(caption(10, 90, 50, "BPM:").get());
    page.add(caption(100, 90, 80, "Scroll Speed:").get());
    page.add(caption(190, 90, 100, "Audio Offset (ms):").get());
    page.add(bpmStepper.get());
    page.add(scrollSpeedStepper.get());
    page.add(audioOffsetStepper.get());
    page.add(caption(150, 130, 80, "Stage:").get());
    page.add(caption(10, 130, 80, "Player:").get());
    page.add(caption(10, 170, 80, "Opponent:").get());
    page.add(caption(10, 210, 80, "Girlfriend:").get());
    // Later members of a group draw over earlier ones, so the drop-downs go in last and from the
    // bottom row up. Whatever the Player list at y 130 shows below itself then covers the rows at
    // 170 and 210.
    page.add(stageDropDown.get());
    page.add(girlfriendDropDown.get());
    page.add(opponentDropDown.get());
    page.add(playerDropDown.get());
}
