// The Charting page: playback rate, wheel snapping, progress warnings, hitsound and metronome
// volumes, and the volume and mute of each track. Nothing here reaches the chart.
#include "states/editors/chart/ChartingState.h"

namespace {

// The saved switch under the key; a missing key is off.
bool savedSwitch(const rt::Value& data, const char* key) { return rt::getField(data, key).toBool(); }

}  // namespace

// Needs `mainBox` with its "Charting" tab and a bound `chartEditorSave`, so create() calls it
// after both are made. The controls are built first and put on the page together at the end.
void ChartingState::addChartingTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(mainBox).getTab("Charting")).menu);
    const rt::Value data = rt::deref(chartEditorSave).get_data();

    auto note = rt::make<OrbText>(10, 10, 280, "Any options here won't actually affect gameplay!");
    note->set_alignment("center");

    // The action is handed the editor as `s` instead of capturing `this`, as the other callbacks
    // on this page are.
    playbackSlider = rt::make<VorpaUISlider>(50, 35, menuAction("playbackRate", 1, [](ChartingState& s, std::span<const rt::Value> args) {
        // A call without arguments falls back to normal speed, 1. The rate is kept in the editor
        // as well as passed on to the pitch.
        s.playbackRate = args.empty() ? 1 : args[0].toFloat();
        s.setPitch(s.playbackRate);
    }), 1, 0.1, 5, 200);
    playbackSlider->set_label("Playback Rate");

    mouseSnapCheckBox = rt::make<VorpaUICheckBox>(10, 95, "Mouse Scroll Snap", 100, menuAction("mouseScrollSnap", 0, [](ChartingState& s, auto) {
        // The save's data is fetched again at the click rather than captured above, so the switch
        // goes into the record the save holds at that moment.
        rt::setField(rt::deref(s.chartEditorSave).get_data(), "mouseScrollSnap", rt::Value(s.mouseSnapCheckBox->checked));
    }));
    // Puts the stored choice into the box when the page is built; a save without the key leaves it
    // unchecked.
    mouseSnapCheckBox->set_checked(savedSwitch(data, "mouseScrollSnap"));
    ignoreProgressCheckBox = rt::make<VorpaUICheckBox>(160, 95, "Ignore Progress Warnings", 100,
                                                       menuAction("ignoreProgressWarns", 0, [](ChartingState& s, auto) {
        rt::setField(rt::deref(s.chartEditorSave).get_data(), "ignoreProgressWarns", rt::Value(s.ignoreProgressCheckBox->checked));
    }));
    ignoreProgressCheckBox->set_checked(savedSwitch(data, "ignoreProgressWarns"));

    // Unlike the track volumes further down, these three steppers are given no change action here;
    // a new value just stays in the stepper.
    hitsoundPlayerStepper = rt::make<VorpaUINumericStepper>(10, 145, 0.2, 0, 0, 1, 1);
    hitsoundOpponentStepper = rt::make<VorpaUINumericStepper>(110, 145, 0.2, 0, 0, 1, 1);
    metronomeStepper = rt::make<VorpaUINumericStepper>(210, 145, 0.2, 0, 0, 1, 1);

    // One action serves three steppers and three mute boxes. It takes no arguments and has
    // updateAudioVolume work out the volumes as a whole, so it need not know which control was
    // used.
    const rt::Value volume = menuAction("updateAudioVolume", 0, [](ChartingState& s, auto) { s.updateAudioVolume(); });
    instVolumeStepper = rt::make<VorpaUINumericStepper>(10, 195, 0.1, 0.6, 0, 1, 1);
    playerVolumeStepper = rt::make<VorpaUINumericStepper>(110, 195, 0.1, 1, 0, 1, 1);
    opponentVolumeStepper = rt::make<VorpaUINumericStepper>(210, 195, 0.1, 1, 0, 1, 1);
    // The steppers get the shared action through their field after they are made, while the mute
    // boxes below take it in their constructor.
    for (VorpaUINumericStepper* stepper : {instVolumeStepper.get(), playerVolumeStepper.get(), opponentVolumeStepper.get()})
        stepper->onValueChange = volume;
    instMuteCheckBox = rt::make<VorpaUICheckBox>(10, 220, "Mute", 60, volume);
    playerMuteCheckBox = rt::make<VorpaUICheckBox>(110, 220, "Mute", 60, volume);
    opponentMuteCheckBox = rt::make<VorpaUICheckBox>(210, 220, "Mute", 60, volume);

    page.add(note.get());
    page.add(playbackSlider.get());
    page.add(mouseSnapCheckBox.get());
    page.add(ignoreProgressCheckBox.get());
    // Each caption is given the same x and y as the control it names, here 10 and 145, so moving a
    // control means changing both places.
    page.add(caption(10, 145, 100, "Hitsound (Player):").get());
    page.add(caption(110, 145, 100, "Hitsound (Opp.):").get());
    page.add(caption(210, 145, 100, "Metronome:").get());
    page.add(hitsoundPlayerStepper.get());
    page.add(hitsoundOpponentStepper.get());
    page.add(metronomeStepper.get());
    page.add(caption(10, 195, 100, "Inst. Volume:").get());
    page.add(caption(110, 195, 100, "Main Vocals:").get());
    page.add(caption(210, 195, 100, "Opp. Vocals:").get());
    page.add(instVolumeStepper.get());
    page.add(instMuteCheckBox.get());
    page.add(playerVolumeStepper.get());
    page.add(playerMuteCheckBox.get());
    page.add(opponentVolumeStepper.get());
    page.add(opponentMuteCheckBox.get());
}
