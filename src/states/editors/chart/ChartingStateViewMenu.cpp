// The View menu: neighbour grids, note-type labels, the vortex editor, and the Waveform, Go-to
// and Theme pop-ups, and the reset of the two movable panels.
#include <cmath>

#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Numbers.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/BasePrompt.h"

namespace {

// The stored value of each waveform target, in the order of the radio group.
const char* const WAVEFORM_TARGETS[] = {"inst", "voc", "opp"};

// One button of the Theme pop-up: y is its screen height, and offset is how far it sits right
// (positive) or left (negative) of the centre. The id is what changeTheme() receives, and the
// label is shown to the user.
struct Theme {
    const char* label;
    const char* id;
    double y;
    double offset;
};
const Theme THEMES[] = {
    {"Light", "light", 320, -180}, {"Dark", "dark", 320, -60},     {"Default", "default", 320, 60},
    {"Q-Weave", "qweave", 320, 180}, {"Custom", "custom", 380, -180},
};

// The widget's x when centred on the screen, then moved by the offset.
double centred(double width, double offset) { return (OrbG::width - width) / 2 + offset; }

// In milliseconds, since the callers divide by 1000 to show seconds. Without a sound front end or
// loaded music it gives 0, so callers need no null check of their own.
double musicLength() {
    const OrbSound* music = OrbG::sound ? OrbG::sound->music.get() : nullptr;
    return music ? music->get_length() : 0;
}

// A hexadecimal colour field of the Theme pop-up: at most six digits, upper case; the filter is
// in place before the change callback, so building it reports nothing.
rt::Ref<VorpaUIInputText> colourField(double y, double offset, const std::string& text) {
    // Built at x 0 because centring needs the field's width, which is read from the finished
    // widget on the next line.
    auto field = rt::make<VorpaUIInputText>(0, y, 80, text, 10);
    field->set_x(centred(field->get_width(), offset));
    field->set_maxLength(6);
    field->set_filterMode(VorpaUIInputText::FILTER_HEX);
    field->set_forceCase(VorpaUIInputText::CASE_UPPER);
    return field;
}

// The saved pair of colour texts under the key, or the defaults when it holds fewer than two.
rt::Ref<rt::Array> colourPair(const rt::Value& data, const char* key, const char* first, const char* second) {
    // A saved pair comes back as the stored array itself, not a copy, so setting an entry changes
    // the save data. The fallback pair is a fresh array that belongs to nothing until the caller
    // stores it.
    const rt::Value saved = rt::getField(data, key);
    if (rt::Array* list = saved.asArray(); list && list->length() > 1) return rt::Ref<rt::Array>(list);
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(first), rt::Value(second)});
}

}  // namespace

void ChartingState::addViewTab() {
    const rt::Value data = rt::deref(chartEditorSave).get_data();
    // A setting that was not saved leaves the member at the value it already has; the same holds
    // for the target and the tint below.
    if (const rt::Value v = rt::getField(data, "waveformEnabled"); !v.isNull()) waveformEnabled = v.toBool();
    if (const rt::Value v = rt::getField(data, "waveformTarget"); !v.isNull()) waveformTarget = v.toString();
    if (const rt::Value v = rt::getField(data, "waveformColor"); !v.isNull())
        rt::deref(waveformSprite).set_color(static_cast<uint32_t>(CoolUtil::colorFromString(v.toString())));

    VorpaUIBox& box = rt::deref(upperBox);
    // The three toggles at the top follow one pattern: flip the flag, then let
    // updateGridVisibility() bring the screen in line with it. They are created with empty labels.
    showLastGridButton = menuItem(box, "View", 1, "", [](ChartingState& s, auto) {
        s.showPreviousSection = !s.showPreviousSection;
        s.updateGridVisibility();
    });
    showNextGridButton = menuItem(box, "View", 21, "", [](ChartingState& s, auto) {
        s.showNextSection = !s.showNextSection;
        s.updateGridVisibility();
    });
    noteTypeLabelsButton = menuItem(box, "View", 42, "", [](ChartingState& s, auto) {
        s.showNoteTypeLabels = !s.showNoteTypeLabels;
        s.updateGridVisibility();
    });
    // The two label texts are repeated in toggleVortexEditor(), which rewrites them on each
    // switch, so a change of wording has to be made in both places.
    vortexEditorButton = menuItem(box, "View", 63, vortexEnabled ? "  Vortex Editor ON" : "  Vortex Editor OFF",
                                  [](ChartingState& s, auto) { s.toggleVortexEditor(); });
    menuItem(box, "View", 84, "  Waveform...", [](ChartingState& s, auto) { s.openWaveformSettings(); });
    menuItem(box, "View", 104, "  Go to...", [](ChartingState& s, auto) { s.openGoTo(); });
    menuItem(box, "View", 125, "  Theme...", [](ChartingState& s, auto) { s.openThemes(); });
    menuItem(box, "View", 145, "  Reset UI Boxes", [](ChartingState& s, auto) {
        // Both panels return to the positions kept in mainBoxPosition and infoBoxPosition. The
        // drop event is then raised by hand, so that whatever reacts to a dragged panel being let
        // go also runs after a reset.
        rt::deref(s.mainBox).setPosition(rt::deref(s.mainBoxPosition).x, s.mainBoxPosition->y);
        rt::deref(s.infoBox).setPosition(rt::deref(s.infoBoxPosition).x, s.infoBoxPosition->y);
        s.UIEvent(VorpaUIBox::DROP_EVENT, rt::Value());
    });
}

// The flag is flipped first and everything after it reads the new value: the save field, the
// receptor row, the indicator, the menu label and the grids. A new part that depends on the vortex
// state belongs in this chain.
void ChartingState::toggleVortexEditor() {
    vortexEnabled = !vortexEnabled;
    rt::setField(rt::deref(chartEditorSave).get_data(), "vortex", rt::Value(vortexEnabled));
    OrbTypedGroup<StrumNote>& strums = rt::deref(strumLineNotes);
    strums.active = vortexEnabled;
    strums.set_visible(vortexEnabled);
    rt::deref(vortexIndicator).set_visible(vortexEnabled);
    rt::deref(vortexEditorButton).set_label(vortexEnabled ? "  Vortex Editor ON" : "  Vortex Editor OFF");
    // Each receptor goes back to its resting pose with its reset countdown cleared, so a pose left
    // from before the switch does not linger when the row is shown again.
    strums.forEachMember([](StrumNote* strum) {
        strum->playAnim("static");
        strum->resetAnim = 0;
    });
    // The neighbouring grids can be absent, so each pointer is tested before its line flag is set.
    for (ChartingGridSprite* grid : {nextGridBg.get(), gridBg.get(), prevGridBg.get()})
        if (grid) grid->vortexLineEnabled = vortexEnabled;
}

void ChartingState::openWaveformSettings() {
    // The pop-up's contents are built in the callback, which receives the finished prompt;
    // positions are taken from its background sprite and so follow the prompt's size.
    openSubState(rt::make<BasePrompt>(320, 200, "Waveform Settings", popup("waveformSettings", [](ChartingState& s, BasePrompt& prompt) {
        s.closeMenu();
        s.addCloseButton(prompt);
        OrbSprite& bg = rt::deref(prompt.bg);
        const rt::Value data = rt::deref(s.chartEditorSave).get_data();

        auto enabled = rt::make<VorpaUICheckBox>(bg.x + 40, bg.y + 80, "Enabled", 60);
        enabled->set_checked(s.waveformEnabled);
        // The handler takes plain pointers. A counted reference to the check box, stored in the
        // check box's own onClick, would form a cycle that keeps both alive.
        const VorpaUICheckBox* box = enabled.get();
        const BasePrompt* shown = &prompt;
        enabled->onClick = s.menuAction("waveformEnabled", 0, [box, shown](ChartingState& s, auto) {
            // The pop-up may have closed or been replaced by the time the handler runs, so
            // popupShows() is asked before the box is read.
            if (!s.popupShows(shown, box)) return;
            s.waveformEnabled = box->checked;
            rt::setField(rt::deref(s.chartEditorSave).get_data(), "waveformEnabled", rt::Value(box->checked));
            s.updateWaveform();
        });
        s.addToPopup(prompt, enabled.get());

        auto labels = rt::make<rt::Array>();
        // Stays -1 when the stored target matches none of the three known values.
        int32_t checked = -1;
        // The label order has to match WAVEFORM_TARGETS, because the index of the picked radio
        // button is used directly to look up the stored value. Picking "Main Vocals" is index 1
        // and saves "voc".
        for (int32_t i = 0; i < 3; ++i) {
            labels->push(rt::Value(i == 0 ? "Instrumental" : i == 1 ? "Main Vocals" : "Opponent Vocals"));
            if (s.waveformTarget == WAVEFORM_TARGETS[i]) checked = i;
        }
        auto targets = rt::make<VorpaUIRadioGroup>(enabled->x + 120, enabled->y, labels);
        targets->set_checked(checked);
        const VorpaUIRadioGroup* group = targets.get();
        targets->onClick = s.menuAction("waveformTarget", 0, [group, shown](ChartingState& s, auto) {
            const int32_t picked = group->pickedLabel();
            // The range test protects the table lookup below, which has exactly three entries; an
            // index below 0 or above 2 leaves the target as it was.
            if (!s.popupShows(shown, group) || picked < 0 || picked > 2) return;
            s.waveformTarget = WAVEFORM_TARGETS[picked];
            rt::setField(rt::deref(s.chartEditorSave).get_data(), "waveformTarget", rt::Value(s.waveformTarget));
            s.updateWaveform();
        });
        s.addToPopup(prompt, targets.get());

        const rt::Value savedColour = rt::getField(data, "waveformColor");
        auto colour = rt::make<VorpaUIInputText>(enabled->x, enabled->y + 50, 60,
                                                 savedColour.isNull() ? "0000FF" : savedColour.toString(), 10);
        s.addToPopup(prompt, caption(colour->x, colour->y, 80, "Color (Hex):").get());
        colour->onChange = s.menuAction("waveformColor", 2, [](ChartingState& s, std::span<const rt::Value> args) {
            // The field's new text is read from the second argument; a call with fewer arguments
            // counts as an empty text.
            const std::string text = args.size() > 1 ? args[1].toString() : "";
            rt::setField(rt::deref(s.chartEditorSave).get_data(), "waveformColor", rt::Value(text));
            rt::deref(s.waveformSprite).set_color(static_cast<uint32_t>(CoolUtil::colorFromString(text)));
        });
        // Setting the limit reports the (cut) text, so the saved colour and the tint follow the field.
        colour->set_maxLength(6);
        colour->set_filterMode(VorpaUIInputText::FILTER_HEX);
        colour->set_cameras(prompt.get_cameras());
        colour->set_forceCase(VorpaUIInputText::CASE_UPPER);
        s.addToPopup(prompt, colour.get());
    })));
}

namespace {

// What the Go-to pop-up keeps while it is open: nothing moves until "Go To".
struct GoToTarget : rt::Object {
    // In milliseconds, like the song position; the time stepper works in seconds and converts on
    // the way in.
    double time = 0;
    int32_t section = 0;
    // Not owned: the text belongs to the pop-up, so it may be touched only after popupShows() has
    // confirmed that the pop-up is still up.
    OrbText* status = nullptr;
};

}  // namespace

// Both steppers write into one shared GoToTarget: a new time also picks the section, and a new
// section also sets the time. The last field changed therefore decides where "Go To" lands, and
// cancelling has nothing to undo.
void ChartingState::openGoTo() {
    closeMenu();
    openSubState(rt::make<BasePrompt>(420, 200, "Go to Time/Section:", popup("goTo", [](ChartingState& s, BasePrompt& prompt) {
        OrbSprite& bg = rt::deref(prompt.bg);
        const BasePrompt* shown = &prompt;
        auto target = rt::make<GoToTarget>();
        target->time = Conductor::songPosition;
        target->section = s.curSec;
        const double length = musicLength();

        // Whole milliseconds are kept before converting, so 12345.6 ms opens as 12.345 seconds.
        // The upper limit stays a hundredth of a second before the end: 90000 ms of music gives
        // 89.99.
        auto timeStepper = rt::make<VorpaUINumericStepper>(bg.x + 100, bg.y + 90, 1, std::floor(target->time) / 1000, 0,
                                                           length / 1000 - 0.01, 2, 80);
        // Sections count from 0, so the highest choice is one less than their number.
        auto sectionStepper = rt::make<VorpaUINumericStepper>(timeStepper->x + 160, timeStepper->y, 1, target->section, 0,
                                                              s.sectionCount() - 1, 0);
        auto status = rt::make<OrbText>(0, bg.y + bg.get_height() - 75, 230, "", 16);
        status->set_alignment("center");
        status->set_x(centred(status->get_width(), 0));
        target->status = status.get();

        // Captures the counted target by value, so each handler that copies this helper keeps the
        // target alive after the building callback has returned.
        const auto refresh = [target, length, shown](ChartingState& s) {
            if (!s.popupShows(shown, target->status)) return;
            target->status->set_text(OrbStringUtil::formatTime(target->time / 1000, true) + " / " +
                                     OrbStringUtil::formatTime(length / 1000, true));
        };
        const VorpaUINumericStepper* timeField = timeStepper.get();
        timeStepper->onValueChange = s.menuAction("goToTime", 0, [target, timeField, refresh, shown](ChartingState& s, auto) {
            if (!s.popupShows(shown, timeField)) return;
            target->time = timeField->value * 1000;
            // The last section that starts at or before the time; the cache's closing entry is
            // the chart's end, not a section.
            const int32_t sections = std::min(s.sectionCount(), s.cachedSectionTimes ? s.cachedSectionTimes->length() : 0);
            // With sections starting at 0, 2000 and 4000 ms, a time of 3000 passes indexes 0 and 1
            // and stops at 4000, leaving section 1. A time equal to a start already counts as that
            // section. Without cached times the loop does not run and the section stays unchanged.
            for (int32_t i = 0; i < sections && s.sectionStart(i) <= target->time; ++i) target->section = i;
            refresh(s);
        });
        const VorpaUINumericStepper* sectionField = sectionStepper.get();
        sectionStepper->onValueChange = s.menuAction("goToSection", 0, [target, sectionField, refresh, shown](ChartingState& s, auto) {
            if (!s.popupShows(shown, sectionField)) return;
            target->section = rt::toInt32(sectionField->value);
            // The tiny addition puts the time just past the section's start, so it does not sit
            // exactly on the border with the section before.
            target->time = s.sectionStart(target->section) + 0.000001;
            refresh(s);
        });

        auto goTo = rt::make<VorpaUIButton>(0, status->y + 30, "Go To", s.menuAction("goTo", 0, [target, length, shown](ChartingState& s, auto) {
            if (!s.popupShows(shown)) return;
            s.curSec = target->section;
            // The position is set before loadSection(), so the section is loaded with the music
            // already in place. The limit is one millisecond before the end, 89999 for 90000 ms of
            // music. The inner max keeps the upper bound at 0 or more, as std::clamp needs its
            // bounds in order.
            if (OrbSound* music = OrbG::sound ? OrbG::sound->music.get() : nullptr)
                music->set_time(std::clamp(target->time, 0.0, std::max(0.0, length - 1)));
            s.loadSection();
            s.subState->close();
        }));
        goTo->set_x(centred(goTo->get_width(), -60));
        auto cancel = rt::make<VorpaUIButton>(0, goTo->y, "Cancel", s.menuAction("cancelGoTo", 0, [shown](ChartingState& s, auto) {
            if (s.popupShows(shown)) s.subState->close();
        }));
        cancel->set_x(centred(cancel->get_width(), 60));

        s.addToPopup(prompt, caption(timeStepper->x, timeStepper->y, 100, "Time (in seconds):").get());
        s.addToPopup(prompt, caption(sectionStepper->x, sectionStepper->y, 100, "Section:").get());
        s.addToPopup(prompt, timeStepper.get());
        s.addToPopup(prompt, sectionStepper.get());
        s.addToPopup(prompt, status.get());
        // Has to come after the status text has joined the pop-up, because refresh() returns early
        // unless popupShows() accepts that text.
        refresh(s);
        s.addToPopup(prompt, goTo.get());
        s.addToPopup(prompt, cancel.get());
    })));
}

void ChartingState::openThemes() {
    // While the file dialog is still busy the request is dropped, before the menu is closed.
    if (!rt::deref(fileDialog).completed) return;
    closeMenu();
    openSubState(rt::make<BasePrompt>(500, 260, "Chart Editor Theme", popup("themes", [](ChartingState& s, BasePrompt& prompt) {
        s.addCloseButton(prompt);
        for (const Theme& theme : THEMES) {
            // The handler runs after this loop has ended, so it carries its own copy of the id.
            const std::string id = theme.id;
            auto button = rt::make<VorpaUIButton>(0, theme.y, theme.label,
                                                  s.menuAction("theme", 0, [id](ChartingState& s, auto) { s.changeTheme(id); }));
            button->set_x(centred(button->get_width(), theme.offset));
            s.addToPopup(prompt, button.get());
        }

        const rt::Value data = rt::deref(s.chartEditorSave).get_data();
        const rt::Value bgSaved = rt::getField(data, "customBgColor");
        auto bgField = colourField(380, -60, bgSaved.isNull() ? "303030" : bgSaved.toString());
        // The new text is saved before changeTheme() runs, so that call can find it in the save
        // data. Editing a colour also switches to the custom theme, whichever one was in use.
        bgField->onChange = s.menuAction("customBgColor", 2, [](ChartingState& s, std::span<const rt::Value> args) {
            rt::setField(rt::deref(s.chartEditorSave).get_data(), "customBgColor", args.size() > 1 ? args[1] : rt::Value(""));
            s.changeTheme("custom");
        });
        s.addToPopup(prompt, caption(bgField->x, bgField->y, 120, "BG Color:").get());
        s.addToPopup(prompt, bgField.get());

        // One column of two colour fields: the save key, the caption, the two default colours and
        // the column's distance from the screen's centre.
        struct Pair {
            const char* key;
            const char* title;
            const char* first;
            const char* second;
            double offset;
        };
        for (const Pair& pair : {Pair{"customGridColors", "Grid Colors:", "DFDFDF", "BFBFBF", 60},
                                 Pair{"customNextGridColors", "Next Grid Colors:", "5F5F5F", "4A4A4A", 180}}) {
            const rt::Ref<rt::Array> colours = colourPair(data, pair.key, pair.first, pair.second);
            for (int32_t i = 0; i < 2; ++i) {
                // The second field sits 30 pixels below the first, at 410 instead of 380, and
                // edits entry 1 of the same saved pair.
                auto field = colourField(380 + 30 * i, pair.offset, colours->get(i).toString());
                // The list of pairs is a temporary of this loop, so the handler takes copies and
                // not a reference to the pair.
                const std::string key = pair.key;
                const std::string first = pair.first, second = pair.second;
                field->onChange = s.menuAction(pair.key, 2, [key, first, second, i](ChartingState& s, std::span<const rt::Value> args) {
                    const rt::Value saved = rt::deref(s.chartEditorSave).get_data();
                    // The pair is read afresh on each edit, so a change to one colour keeps what
                    // the other field stored last. With nothing saved, typing FF0000 in the first
                    // grid field gives FF0000 and BFBFBF.
                    const rt::Ref<rt::Array> list = colourPair(saved, key.c_str(), first.c_str(), second.c_str());
                    list->set(i, args.size() > 1 ? args[1] : rt::Value(""));
                    // Needed for the case where colourPair() built a default pair, which is not
                    // yet part of the save data.
                    rt::setField(saved, key, rt::Value(list));
                    s.changeTheme("custom");
                });
                if (i == 0) s.addToPopup(prompt, caption(field->x, field->y, 120, pair.title).get());
                s.addToPopup(prompt, field.get());
            }
        }
    })));
}
