/*
 * Keeps a note sprite and its chart entry in step: a new time, lane or sustain goes into element
 * 0, 1 or 2 of the entry as well as into the sprite. setSustainLength snaps the length and sizes
 * the tail; the zoom and step updates call it again with the length already held, using
 * `_lastZoom` to know what the tail was sized for. Drawing runs tail, head, type label, and places
 * tail and label from the head each time.
 */
#include "states/editors/chart/MetaNote.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/ClassInfo.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"

namespace {

// The editor's cell size and the columns of one side (at least one).
double gridSize() { return ChartingState::GRID_SIZE; }
// The minimum of one keeps colourLane from dividing by zero.
int32_t columnsPerPlayer() { return std::max(1, ChartingState::GRID_COLUMNS_PER_PLAYER); }

// floor(x + 0.5): halves go up.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

// A lane modulo the columns of a side, never negative.
int32_t colourLane(int32_t lane) {
    const int32_t columns = columnsPerPlayer();
    // With 4 columns, lane 6 gives 2 and lane -1 gives (-1 + 4) % 4 = 3.
    return ((lane % columns) + columns) % columns;
}

}  // namespace

rt::Ref<rt::IntMap> MetaNote::noteTypeTexts = rt::make<rt::IntMap>();

MetaNote::MetaNote(rt::NoInit) : Note(rt::NoInit{}) {}

MetaNote::MetaNote(double time, int32_t data, rt::Ref<rt::Array> songData)
    : Note(time, data, nullptr, false, true), songData(std::move(songData)) {
    strumTime = time;
    chartNoteData = data;
    // The chart lane is the entry's, so that `chartNoteData` always matches element 1 even when
    // the colour lane was passed.
    if (data >= 0 && this->songData) {
        // Read through the member, because the parameter of the same name was moved from above. An
        // entry without a numeric lane leaves `data` in place.
        const rt::Value lane = this->songData->get(1);
        if (lane.isNumber()) chartNoteData = lane.toInt();
    }
}

bool MetaNote::get_hasSustain() const { return !isEvent && sustainLength > 0; }

// With 4 columns, lane 5 becomes colour lane 1 with mustPress false. noteData has to be set early
// because the palette and the animation below are picked by it.
void MetaNote::changeNoteData(int32_t v) {
    chartNoteData = v;
    if (songData) songData->set(1, v);
    noteData = colourLane(v);
    mustPress = v < columnsPerPlayer();

    if (PlayState::get_isPixelStage()) loadPixelNoteAnims();
    else loadNoteAnims();

    if (rgbShader && rgbShader->parent) {
        bool shared = false;
        for (const rt::Value& palette : rt::deref(globalRgbShaders).items)
            if (palette.as<RGBPalette>() == rgbShader->parent.get()) shared = true;
        // Only a shared palette is swapped for the new lane's; one of the note's own stays.
        if (shared) rgbShader = rt::make<RGBShaderReference>(this, initializeGlobalRGBShader(noteData));
    }

    const int32_t colours = rt::deref(colArray).length();
    if (colours > 0) animation->play(colArray->get(noteData % colours).toString() + "Scroll");

    // Measures the new frame, so that the longer side can be fitted to the cell; the second call
    // takes up the size that draw centres by.
    updateHitbox();
    if (width > height) setGraphicSize(gridSize());
    else setGraphicSize(0, gridSize());
    updateHitbox();
}

void MetaNote::setStrumTime(double v) {
    if (songData) songData->set(0, v);
    strumTime = v;
}

// With a step of 150 ms, a length of 200 is 2.67 half steps, which rounds to 3 and gives 225 ms.
// At zoom 1 and a cell of 40 pixels the tail is then round(9040 / 150) - 20 = 40 pixels high.
void MetaNote::setSustainLength(double length, double crochet, double zoom) {
    _lastZoom = zoom;
    const double half = crochet / 2;
    // A step that is no positive finite length snaps every sustain away.
    const bool usable = std::isfinite(half) && half > 0 && std::isfinite(length);
    const double snapped = usable ? roundHalfUp(length / half) * half : 0;
    const double capped = std::min(snapped, crochet * 128);
    sustainLength = capped > 0 ? capped : 0;
    // Written before the early return, so that a sustain cut to 0 is cleared in the entry too. An
    // existing tail sprite is kept, and draw skips it.
    if (songData) songData->set(2, sustainLength);
    if (sustainLength <= 0) return;

    if (!sustainSprite) {
        sustainSprite = rt::make<OrbSprite>();
        sustainSprite->makeGraphic(1, 1, 0xFFFFFFFF);
        sustainSprite->scrollFactor->x = 0;
    }
    double tailHeight = zoom * roundHalfUp((gridSize() * snapped + gridSize()) / crochet) - gridSize() / 2;
    // Out of range zooms still leave a drawable bar.
    if (!std::isfinite(tailHeight) || tailHeight > 1e7) tailHeight = gridSize() / 4;
    sustainSprite->setGraphicSize(8, std::max(gridSize() / 4, tailHeight));
    sustainSprite->updateHitbox();
}

void MetaNote::updateSustainToZoom(double crochet, double zoom) {
    if (_lastZoom == zoom) return;
    setSustainLength(sustainLength, crochet, zoom);
}

// The held length is snapped again: 225 ms becomes 250 ms when the step goes from 150 to 100 ms. A
// negative `_lastZoom` means there is no zoom to reuse yet.
void MetaNote::updateSustainToStepCrochet(double crochet) {
    if (_lastZoom < 0) return;
    setSustainLength(sustainLength, crochet, _lastZoom);
}

// Makes a label on the first request for a number and returns the same one afterwards. 0 takes the
// label off this note, and a negative number shows "?".
rt::Ref<OrbText> MetaNote::findNoteTypeText(int32_t num) {
    if (num == 0) {
        _noteTypeText = nullptr;
        return nullptr;
    }
    if (!noteTypeTexts) noteTypeTexts = rt::make<rt::IntMap>();
    rt::Ref<OrbText> label(noteTypeTexts->get(num).as<OrbText>());
    if (!label) {
        label = rt::make<OrbText>(0, 0, gridSize(), num > 0 ? std::to_string(num) : std::string("?"), 16);
        label->set_autoSize(false);
        label->set_alignment("center");
        label->set_borderStyle(OrbTextBorderStyle::SHADOW);
        label->shadowOffset->set(2, 2);
        label->set_borderColor(0xFF000000);
        label->scrollFactor->x = 0;
        noteTypeTexts->set(num, rt::Value(label));
    }
    _noteTypeText = label;
    return label;
}

void MetaNote::draw() {
    if (sustainSprite && sustainSprite->exists && sustainSprite->visible && sustainLength > 0) {
        sustainSprite->x = x + width / 2 - sustainSprite->width / 2;
        sustainSprite->y = y + height / 2;
        sustainSprite->set_alpha(alpha);
        sustainSprite->set_cameras(get_cameras());
        sustainSprite->draw();
    }
    Note::draw();
    if (_noteTypeText && _noteTypeText->exists && _noteTypeText->visible) {
        // Notes of one type share the label, so each note must move it and draw it at once; a
        // position set earlier would be overwritten by the next note.
        _noteTypeText->x = x + width / 2 - _noteTypeText->get_width() / 2;
        _noteTypeText->y = y + height / 2 - _noteTypeText->get_height() / 2;
        _noteTypeText->set_alpha(alpha);
        _noteTypeText->set_cameras(get_cameras());
        _noteTypeText->draw();
    }
}

void MetaNote::destroy() {
    // Only the tail is destroyed here, since other notes may still be using the type label.
    sustainSprite = OrbDestroyUtil::destroy(sustainSprite);
    Note::destroy();
}

RT_REFLECT(MetaNote, "states.editors.content.MetaNote", Note) {
    using C = MetaNote;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.integer(1), rt::Ref<rt::Array>(a.object<rt::Array>(2)));
    });
    r.field("isEvent", &C::isEvent);
    r.field("songData", &C::songData);
    r.field("sustainSprite", &C::sustainSprite);
    r.field("chartY", &C::chartY);
    r.field("chartNoteData", &C::chartNoteData);
    r.field("_lastZoom", &C::_lastZoom);
    r.field("_noteTypeText", &C::_noteTypeText);
    r.property("hasSustain", &C::get_hasSustain, nullptr);
    r.method("changeNoteData", &C::changeNoteData);
    r.method("setStrumTime", &C::setStrumTime);
    r.method("setSustainLength", &C::setSustainLength, {1.0});
    r.method("updateSustainToZoom", &C::updateSustainToZoom, {1.0});
    r.method("updateSustainToStepCrochet", &C::updateSustainToStepCrochet);
    r.method("findNoteTypeText", &C::findNoteTypeText);
    r.method("get_hasSustain", &C::get_hasSustain);
    r.method("draw", &C::draw);
    r.method("destroy", &C::destroy);
    r.staticField("noteTypeTexts", &C::noteTypeTexts);
}
