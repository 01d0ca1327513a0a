/*
 * Runs one frame of the chart editor: it reads the input, moves the playhead, loads the section
 * under it and refreshes what depends on the time. Navigation seeks the music, and update then
 * derives Conductor::songPosition from the music, so the music's clock leads during normal
 * playback. The position from the start of the frame is kept and compared with the new one to find
 * the notes that were passed. Note entry and sustain changes are recorded for undo. Focus in a
 * text field holds back the keyboard shortcuts.
 */
#include <algorithm>
#include <cmath>
#include <iostream>

#include "backend/Conductor.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyList.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbStringUtil.h"
#include "platform/geom/ColorTransformObject.h"
#include "runtime/ClassInfo.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"
#include "runtime/Error.h"
#include "states/editors/chart/ChartingState.h"

namespace {

bool justPressed(int32_t key) { return OrbG::keys->justPressed->check(key); }
bool held(int32_t key) { return OrbG::keys->pressed->check(key); }

// Reads as 0 when there is no list or the index is negative.
double cached(const rt::Ref<rt::Array>& list, int32_t index) {
    return list && index >= 0 ? list->get(index).toFloat() : 0;
}

// A multiplier of 1 shows the sprite's own colours. Alpha is left alone because refreshShown uses
// it to dim passed notes.
void shade(OrbSprite& sprite, double m) {
    if (!sprite.colorTransform) return;
    sprite.colorTransform->redMultiplier = m;
    sprite.colorTransform->greenMultiplier = m;
    sprite.colorTransform->blueMultiplier = m;
    sprite.useColorTransform = true;
    sprite.dirty = true;
}

}  // namespace

void ChartingState::update(double elapsed) {
    // While a file dialog is open the whole frame is skipped, the base class update included. The
    // focus is still noted for the next frame's key check.
    if (fileDialog && !fileDialog->completed) {
        lastFocus = VorpaUIInputText::focusOn;
        return;
    }
    // The reload waits until the music is not playing, so a running song is not cut off.
    if (standInStale_ && !(OrbG::sound->music && OrbG::sound->music->get_playing())) loadMusic();
    rt::Array& keysPressed = rt::deref(_keysPressedBuffer);
    // Sampled once per frame. The index is the lane, which is how vortexNoteEntry reads the
    // buffer.
    for (int32_t i = 0; keysArray && i < keysArray->length(); ++i) keysPressed.set(i, justPressed(keysArray->get(i).toInt()));
    updateAutoSave(elapsed);
    const bool focused = VorpaUIInputText::focusOn != nullptr;
    // The playhead before this frame's movement; refreshShown treats notes between it and the new
    // position as passed.
    double p0 = Conductor::songPosition;
    outputAlpha = std::max(0.0, outputAlpha - elapsed);
    const bool alt = held(OrbKey::ALT);

    const rt::Ref<OrbSound> music = OrbG::sound->music;
    if (music) {
        if (!focused) {
            if (justPressed(OrbKey::F12)) {
                // This path returns early, so the base update that normally comes further down has
                // to run here.
                MusicBeatState::update(elapsed);
                openEditorPlayState();
                lastFocus = VorpaUIInputText::focusOn;
                return;
            }
            if (justPressed(OrbKey::F1) && fullTipText && tipBg) {
                const bool show = !fullTipText->visible;
                fullTipText->active = show;
                fullTipText->set_visible(show);
                tipBg->active = show;
                tipBg->set_visible(show);
            }
            if (held(OrbKey::RBRACKET) || held(OrbKey::LBRACKET)) {
                if (alt) {
                    if (playbackRate != 1) {
                        playbackRate = 1;
                        setPitch();
                    }
                } else {
                    // The rate changes by one per second of holding, so half a second adds or
                    // takes 0.5. With both brackets held the right one wins. The slider's limits
                    // are applied before the pitch is set.
                    playbackRate += held(OrbKey::RBRACKET) ? elapsed : -elapsed;
                    if (playbackSlider)
                        playbackRate = std::max(playbackSlider->min, std::min(playbackRate, playbackSlider->max));
                    setPitch();
                }
                if (playbackSlider) playbackSlider->set_value(playbackRate);
            }
            // Comes before navigate, so the note lands at the position shown when the key was
            // pressed.
            if (vortexEnabled && std::any_of(keysPressed.items.begin(), keysPressed.items.end(),
                                             [](const rt::Value& v) { return v.toBool(); }))
                vortexNoteEntry();
            navigate(elapsed);
        }
        if (!songFinished) {
            // Taken after navigate, so a jump takes effect in the same frame. The result stays
            // between 0 and one millisecond before the end.
            Conductor::songPosition =
                std::max(0.0, std::min(music->get_time() + Conductor::offset, music->get_length() - 1));
        }
        updateScrollY();
    }

    MusicBeatState::update(elapsed);

    if (songFinished) {
        onSongComplete();
        // Taken again after onSongComplete, so refreshShown measures from the music's new time and
        // not from the playhead before the end.
        p0 = music ? music->get_time() : p0;
        songFinished = false;
    } else if (music) {
        // A vocal track can be shorter than the music and is paused once the music passes its end.
        if (music->get_time() >= vocals->get_length()) vocals->pause();
        if (music->get_time() >= opponentVocals->get_length()) opponentVocals->pause();
        // Steps back to the section holding the playhead. With starts 0, 2000 and 4000 and
        // position 1500, section 2 goes to 1 and then 0. The loop ends if loadSection leaves
        // curSec unchanged, as it would otherwise never finish.
        while (curSec >= 1 && cached(cachedSectionTimes, curSec) > Conductor::songPosition) {
            const int32_t before = curSec;
            loadSection(curSec - 1);
            if (curSec == before) break;
        }
        // A position exactly on a start belongs to the section that starts there. The loop above
        // uses a strict comparison, so the two cannot undo each other.
        while (cachedSectionTimes && curSec < cachedSectionTimes->length() - 1 &&
               cached(cachedSectionTimes, curSec + 1) <= Conductor::songPosition) {
            const int32_t before = curSec;
            loadSection(curSec + 1);
            if (curSec == before) break;
        }
    }

    // The previous frame's focus counts too, so the key press that leaves a text field is not also
    // taken as a shortcut. A true result ends the frame here.
    if (!VorpaUIInputText::focusOn && !lastFocus && updateEditingKeys()) return;
    updateMouseEditing();
    // Cleared after the mouse handling, so the flag holds back at most one frame's click.
    ignoreClickForThisFrame = false;
    if (Conductor::songPosition != p0 || forceDataUpdate) refreshShown(p0);
    pulseSelection(elapsed);
    if (outputTxt) {
        outputTxt->set_alpha(outputAlpha);
        outputTxt->set_visible(outputAlpha > 0);
    }
    if (outputBg_) {
        // outputAlpha falls by one per second. Above 1 the backdrop stays at 0.8, and then it
        // fades: at 0.5 it is 0.4.
        outputBg_->set_alpha(0.8 * std::min(outputAlpha, 1.0));
        outputBg_->set_visible(outputAlpha > 0);
    }
    if (OrbG::camera) OrbG::camera->scroll->y = scrollY;
    lastFocus = VorpaUIInputText::focusOn;
}

// The vortex keys add a note in their lane at the playhead, snapped toward the section's start,
// or remove the note already there.
void ChartingState::vortexNoteEntry() {
    std::optional<std::string> type;
    if (noteTypes && noteTypeDropDown) {
        const rt::Value name = noteTypes->get(noteTypeDropDown->selectedIndex);
        if (name.isString()) {
            std::string trimmed = name.toString();
            // For a blank name the search gives npos, so this erases the whole text; npos + 1 then
            // wraps to 0 and the next erase does nothing.
            trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
            trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
            if (!trimmed.empty()) type = trimmed;
        }
    }
    const double s = cached(cachedSectionTimes, curSec);
    const double d = Conductor::songPosition - s;
    // Length of one snap row. With a step of 125 and curQuant 16 it is 125, so a section start of
    // 2000 and a position of 2310 leave a remainder of 60 and snap to 2250.
    const double q = Conductor::stepCrochet * 16 / curQuant;
    const double t = s + (d - std::fmod(d, q));
    std::cout << "Vortex editor press at time: " << t << std::endl;

    rt::Array& all = rt::deref(notes);
    const rt::Array& keysPressed = rt::deref(_keysPressedBuffer);
    const auto removed = rt::make<rt::Array>();
    const auto added = rt::make<rt::Array>();
    for (int32_t lane = 0; lane < keysPressed.length(); ++lane) {
        if (!keysPressed.get(lane).toBool()) continue;
        MetaNote* found = nullptr;
        rt::deref(curRenderedNotes).forEachMember([&](MetaNote* note) {
            if (found || note->isEvent || !note->songData) return;
            // Only rendered notes are searched, and one within a millisecond of the snapped time
            // counts as the same note.
            if (note->songData->get(1).toInt() == lane && std::abs(t - note->strumTime) < 1) found = note;
        });
        if (found) {
            removed->push(found);
            continue;
        }
        const auto entry = rt::make<rt::Array>(std::initializer_list<rt::Value>{t, lane, 0.0});
        if (type) entry->push(*type);
        const rt::Ref<MetaNote> note = createNote(entry);
        // The scan starts at the section's first note and stops at the first one not earlier than
        // t, which keeps the list in time order. A note at an equal time ends up after the new
        // one.
        int32_t at = std::max(0, sectionFirstNoteID);
        while (at < all.length() && all.get(at).as<MetaNote>() && all.get(at).as<MetaNote>()->strumTime < t) ++at;
        all.items.insert(all.items.begin() + std::min(at, all.length()), note);
        added->push(note);
    }
    if (removed->length() > 0) {
        bool selectionChanged = false;
        // The sprites leave the chart and the selection but stay in the removed list, from which
        // undo puts them back.
        for (const rt::Value& note : removed->items) {
            auto& selected = rt::deref(selectedNotes).items;
            if (auto it = std::find(selected.begin(), selected.end(), note); it != selected.end()) {
                selected.erase(it);
                selectionChanged = true;
            }
            all.items.erase(std::remove(all.items.begin(), all.items.end(), note), all.items.end());
        }
        if (selectionChanged) onSelectNote();
        const auto data = rt::make<rt::Record>();
        data->set("notes", removed);
        // The data has no "events" list; listOf then gives null, which the push and remove methods
        // accept. Several keys pressed together share a step, with at most one for deletions and
        // one for additions.
        addUndoAction("Delete Note", data);
    }
    if (added->length() > 0) {
        const auto data = rt::make<rt::Record>();
        data->set("notes", added);
        addUndoAction("Add Note", data);
    }
    softReloadNotes(true);
}

// Needs loaded music, which update checks before calling. Branches are tried in order and return
// when they act, so one frame makes at most one kind of move.
void ChartingState::navigate(double elapsed) {
    const rt::Ref<OrbSound> music = OrbG::sound->music;
    const auto pause = [&music, this] {
        if (music->get_playing()) setSongPlaying(false);
    };
    const bool shift = held(OrbKey::SHIFT);
    const bool alt = held(OrbKey::ALT);
    // A and S have Control shortcuts (select all, save): with Control held they only do those.
    const bool control = held(OrbKey::CONTROL);
    const bool a = !control && justPressed(OrbKey::A);
    const bool d = justPressed(OrbKey::D);
    // A and D pressed together cancel out.
    if (a != d && !alt) {
        pause();
        const int32_t n = shift ? 4 : 1;
        int32_t m;
        if (a) {
            // Near the start the jump is cut to what is left: Shift+A in section 2 moves by 2 to
            // section 0. In section 0 it gives 0 and nothing happens.
            m = curSec - n < 0 ? curSec : n;
            if (m < 1) return;
            loadSection(curSec - m);
        } else {
            // The same cut at the end: with 10 sections, Shift+D in section 8 moves by 1 to
            // section 9.
            m = curSec + n >= sectionCount() ? sectionCount() - curSec - 1 : n;
            if (m < 1) return;
            loadSection(curSec + m);
        }
        // The tiny addition keeps rounding from placing the playhead just before the section's
        // start, where update would step back a section.
        music->set_time(cached(cachedSectionTimes, curSec) - Conductor::offset + 0.000001);
        Conductor::songPosition = music->get_time();
        return;
    }
    if (justPressed(OrbKey::HOME)) {
        setSongPlaying(false);
        music->set_time(0);
        Conductor::songPosition = music->get_time();
        loadSection(0);
        return;
    }
    if (justPressed(OrbKey::END)) {
        setSongPlaying(false);
        music->set_time(music->get_length() - 1);
        Conductor::songPosition = music->get_time();
        loadSection(sectionCount() - 1);
        return;
    }
    if (justPressed(OrbKey::R)) {
        double t = 0;
        if (shift) {
            loadSection(0);
        } else {
            t = cached(cachedSectionTimes, curSec);
            if (curSec >= 1) t += 0.000001;
        }
        // Each track takes the time the one before it reports, so all three start from the same
        // value.
        opponentVocals->set_time(t);
        vocals->set_time(opponentVocals->get_time());
        music->set_time(vocals->get_time());
        Conductor::songPosition = music->get_time();
        return;
    }
    const int32_t w = OrbG::mouse->wheel;
    const bool up = held(OrbKey::W);
    const bool down = !control && held(OrbKey::S);
    // W and S together cancel out. Space is read only when nothing scrolls in this frame.
    if (up == down && w == 0) {
        if (justPressed(OrbKey::SPACE)) setSongPlaying(!music->get_playing());
        return;
    }
    pause();
    // Row length in song time: a step of 125 at curQuant 32 gives 62.5, and zoom 2 halves that to
    // 31.25.
    const double q = Conductor::stepCrochet / (curQuant * 0.0625) / curZoom;
    // A snap or zoom that gives no row length (set by a script to 0) scrolls freely.
    if (mouseSnapCheckBox && mouseSnapCheckBox->checked && w != 0 && std::isfinite(q) && q > 0) {
        const double k = (shift ? 4.0 : 1.0) / (alt ? 4.0 : 1.0);
        // Adding 0.5 before floor rounds to the nearest row. With rows of 125, time 1000 and one
        // wheel notch down, 1125 / 125 + 0.5 is 9.5, which gives row 9 at 1125. Wheel up is
        // positive and moves back, hence the minus sign.
        double t = q * std::floor((q * k * -w + music->get_time()) / q + 0.5);
        if (t > 0) t += 0.000001;
        music->set_time(t);
    } else {
        const double k = (shift ? 4.0 : 1.0) * (w != 0 ? 4.0 : 1.0) / (alt ? 4.0 : 1.0);
        // Holding a key moves 1.5 crochets per second at zoom 1, so 750 ms per second at a crochet
        // of 500. The wheel moves four times as far per frame, and a higher zoom slows both.
        const double v = k * Conductor::crochet * 1.5 * elapsed / curZoom;
        if (up || w > 0) music->set_time(music->get_time() - v);
        else if (down || w < 0) music->set_time(music->get_time() + v);
    }
    music->set_time(std::max(0.0, std::min(music->get_time(), music->get_length() - 1)));
    pause();
}

// Rewrites the information text and handles each rendered note the playhead passed since p0, with
// its sound and strum animation.
void ChartingState::refreshShown(double p0) {
    const rt::Ref<OrbSound> music = OrbG::sound->music;
    const std::string pos = OrbStringUtil::formatTime(Conductor::songPosition / 1000, true);
    const std::string len = music ? OrbStringUtil::formatTime(music->get_length() / 1000, true) : "???";
    // Built in the kept buffer, as the time changes every frame while the song plays.
    std::string& text = infoTextBuffer_;
    text.assign(pos).append(" / ").append(len);
    text.append("\n\nSection: ").append(std::to_string(curSec));
    text.append("\nBeat: ").append(std::to_string(curBeat));
    text.append("\nStep: ").append(std::to_string(curStep));
    text.append("\n\nBeat Snap: ").append(std::to_string(curQuant)).append(" / 16");
    text.append("\nSelected: ").append(std::to_string(rt::deref(selectedNotes).length()));
    // Set only when the wording differs, which avoids laying out the same text again.
    if (infoText && infoText->text != text) {
        infoText->set_text(text);
        if (infoText->get_autoSize()) infoText->set_autoSize(false);
    }
    const bool playing = music && music->get_playing();
    const bool vortexPlaying = vortexEnabled && playing;
    // Hitsounds need running music and forward movement, so scrubbing while paused or moving back
    // stays silent.
    const bool forward = playing && p0 < Conductor::songPosition;
    const double pv = hitsoundPlayerStepper ? hitsoundPlayerStepper->value : 0;
    const double ov = hitsoundOpponentStepper ? hitsoundOpponentStepper->value : 0;
    // Each side sounds at most once per frame, so a chord gives one hitsound and not several
    // stacked ones.
    bool playerReady = pv > 0, opponentReady = ov > 0;
    rt::deref(curRenderedNotes).forEachMember([&](MetaNote* note) {
        if (note->isEvent) return;
        note->set_alpha(note->strumTime >= Conductor::songPosition ? 1 : 0.6);
        // The start is included and the end is not, so steady playback passes each note once:
        // going from 1000 to 1016, a note at 1000 counts now and one at 1016 in the next frame.
        if (!(p0 <= note->strumTime && note->strumTime < Conductor::songPosition)) return;
        if (forward) {
            if (playerReady && note->mustPress) {
                menufx::playSound("hitsound", pv);
                playerReady = false;
            } else if (opponentReady && !note->mustPress) {
                menufx::playSound("hitsound", ov);
                opponentReady = false;
            }
        }
        if (vortexPlaying && note->songData) {
            if (StrumNote* strum = rt::deref(strumLineNotes).member(note->songData->get(1).toInt())) {
                strum->playAnim("confirm", true);
                // In seconds of real time: a note without sustain at a step of 125 holds for
                // 156.25 ms, or half that at playback rate 2.
                strum->resetAnim = std::max(note->sustainLength, 1.25 * Conductor::stepCrochet) / 1000 / playbackRate;
            }
        }
    });
    forceDataUpdate = false;
    const double metronome = metronomeStepper ? metronomeStepper->value : 0;
    if (metronome > 0 && curBeat != lastBeatHit) menufx::playSound("Metronome_Tick", metronome);
    // Updated even while the metronome is silent, so turning it on does not tick for a beat that
    // has already begun.
    lastBeatHit = curBeat;
}

// Selected sprites pulse in brightness; Q and E shorten and lengthen the selected sustains.
void ChartingState::pulseSelection(double elapsed) {
    if (rt::deref(selectedNotes).length() == 0) {
        // The next selection then starts its pulse at full brightness.
        noteSelectionSine = 0;
        return;
    }
    noteSelectionSine += elapsed;
    // Brightness swings between 0.5 and 1, once per second, or four times per second while notes
    // are being moved.
    const double m = 0.75 + 0.25 * std::cos(M_PI * noteSelectionSine * (isMovingNotes ? 8 : 2));
    const bool q = justPressed(OrbKey::Q);
    const bool e = justPressed(OrbKey::E);
    // Half a step per press, or two steps with Shift: at a step of 125 that is 62.5 or 250 ms,
    // negative for Q.
    const double delta = Conductor::stepCrochet * 0.5 * (held(OrbKey::SHIFT) ? 4 : 1) * (q ? -1 : 1);
    const bool single = rt::deref(selectedNotes).length() == 1;
    // Holds on to this array, so the loops below keep the same selection even if the member is
    // replaced meanwhile.
    const rt::Ref<rt::Array> selection = selectedNotes;
    // The keys lengthen and shorten as the Note page's sustain stepper does, in its undo steps.
    if (q != e)
        recordChartEdit("Sustain Length", "sustainLength", [&] {
            // With several notes the stepper shifts by the same amount as they do. With a single
            // note it is set further down to the length the note really took.
            if (!single && susLengthStepper) susLengthStepper->set_value(susLengthStepper->value + delta);
            int32_t j = 0;
            for (const rt::Value& item : std::vector<rt::Value>(selection->items)) {
                MetaNote* note = item.as<MetaNote>();
                if (!note || !note->exists || note->isEvent) continue;
                while (cachedSectionTimes && j + 1 < cachedSectionTimes->length() &&
                       cached(cachedSectionTimes, j + 1) <= note->strumTime)
                    ++j;
                // A quarter of section j's crochet is one step there, so the tempo at the playhead
                // does not affect the note's length.
                note->setSustainLength(note->sustainLength + delta, 0.25 * cached(cachedSectionCrochets, j), curZoom);
                if (single && susLengthStepper) susLengthStepper->set_value(note->sustainLength);
            }
        });
    // Unlike the sustain change, the pulse also covers event markers. Sprites that no longer exist
    // are skipped.
    for (const rt::Value& item : selection->items) {
        MetaNote* note = item.as<MetaNote>();
        if (!note || !note->exists) continue;
        if (!note->isEvent && note->animation) note->animation->update(elapsed);
        shade(*note, m);
    }
}
