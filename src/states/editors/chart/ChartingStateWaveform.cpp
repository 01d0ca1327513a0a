// The chart editor's waveform: the peaks of one track's samples over the shown section, one row
// per pixel of grid height, drawn as white bars that the sprite's colour tints. A long track is
// decoded from its stored form over the section only.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "backend/Conductor.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "platform/display/BitmapData.h"
#include "platform/media/AudioBuffer.h"
#include "platform/media/PcmWindow.h"
#include "platform/media/Sound.h"
#include "runtime/Array.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/chart/ChartingGridSprite.h"

namespace {

// Sample positions far beyond any sound, where the arithmetic below stays exact.
constexpr double kMaxIndex = 4e18;

int64_t toIndex(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int64_t>(std::clamp(std::trunc(v), -kMaxIndex, kMaxIndex));
}

rt::Array& list(rt::Array& table, int32_t channel, int32_t side) {
    return *table.items[static_cast<size_t>(channel)].asArray()->items[static_cast<size_t>(side)].asArray();
}

// Appends to a row the table does not reach yet, else adds to it.
void store(rt::Array& values, int32_t rows, double value) {
    if (values.length() < rows) values.push(value);
    else values.items[static_cast<size_t>(rows - 1)] = values.items[static_cast<size_t>(rows - 1)].toFloat() + value;
}

bool isPeakTable(const rt::Value& v) {
    const rt::Array* table = v.asArray();
    if (!table || table->length() < 2) return false;
    for (int32_t c = 0; c < 2; ++c) {
        const rt::Array* channel = table->get(c).asArray();
        if (!channel || channel->length() < 2 || !channel->get(0).asArray() || !channel->get(1).asArray()) return false;
    }
    return true;
}

// Frames a long track decodes at a time for the waveform: a third of a second at 44.1 kHz, so that
// a section decodes little more than itself (Ogg Vorbis costs about 2 ms a second of sound).
constexpr size_t kWindowFrames = 16384;

// The samples of a track: an engine sound object or a platform sound.
std::shared_ptr<const platform::AudioBuffer> bufferOf(const rt::Value& track) {
    if (OrbSound* sound = track.as<OrbSound>()) return sound->_sound ? sound->_sound->audioBuffer() : nullptr;
    if (platform::Sound* sound = track.as<platform::Sound>()) return sound->audioBuffer();
    return nullptr;
}

}  // namespace

rt::Ref<rt::Array> ChartingState::newPeakTable() {
    auto zeros = [] { return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0})); };
    auto channel = [&] { return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{zeros(), zeros()})); };
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{channel(), channel()});
}

rt::Value ChartingState::waveformData(const rt::Value& buffer, const rt::Value&, double startTime, double endTime,
                                      double multiply, const rt::Value& array, const std::optional<double>& steps) {
    const std::shared_ptr<const platform::AudioBuffer> audio = bufferOf(buffer);
    if (!audio) return rt::Value(newPeakTable());
    if (!waveformWindow_ || &waveformWindow_->audio() != audio.get())
        waveformWindow_ = std::make_shared<platform::PcmWindow>(audio, kWindowFrames);
    platform::PcmWindow& samples = *waveformWindow_;
    rt::Ref<rt::Array> table = isPeakTable(array) ? rt::Ref<rt::Array>(array.asArray()) : newPeakTable();
    const double khz = audio->sampleRate() / 1000.0;
    const int32_t channels = audio->channels();
    const double rowsWanted = steps.value_or(1280);
    const int64_t samplesPerRow = toIndex((endTime - startTime) * khz / rowsWanted);
    const int64_t sampleCount = static_cast<int64_t>(audio->frames()) * channels;
    const int64_t byteCount = sampleCount * 2;
    // Without rows nothing is stored: the samples need not be read.
    if (samplesPerRow <= 0) return rt::Value(table);

    // The 16-bit samples read as unsigned, with 65535 (not 65536) taken off the negative ones:
    // full scale is about ±0.5.
    auto sampleAt = [&](int64_t index) -> double {
        if (index < 0 || index >= sampleCount) return 0;
        const int32_t raw = samples.sample(static_cast<uint64_t>(index));
        return (raw < 0 ? raw + 1 : raw) / 65535.0;
    };

    int32_t rows = 0;
    double lmin = 0, lmax = 0, rmin = 0, rmax = 0;
    auto endRow = [&] {
        ++rows;
        store(list(*table, 0, 0), rows, std::abs(lmin) * multiply);
        store(list(*table, 0, 1), rows, lmax * multiply);
        store(list(*table, 1, 0), rows, (channels >= 2 ? std::abs(rmin) : std::abs(lmin)) * multiply);
        store(list(*table, 1, 1), rows, (channels >= 2 ? rmax : lmax) * multiply);
        lmin = lmax = rmin = rmax = 0;
    };

    int64_t i = toIndex(startTime * khz);
    while (i < byteCount - 1) {
        if (i < 0) {
            // Before the start of the sound nothing is read: only the row boundaries count.
            const int64_t boundary = -((-i) / samplesPerRow) * samplesPerRow;
            if (boundary >= 0) {
                i = 0;
                continue;
            }
            i = boundary;
            endRow();
            ++i;
            if (rows > rowsWanted) break;
            continue;
        }
        const int64_t at = i * std::max(channels, 1);
        const double left = sampleAt(at);
        if (left > 0) lmax = std::max(lmax, left);
        else if (left < 0) lmin = std::min(lmin, left);
        if (channels >= 2) {
            const double right = sampleAt(at + 1);
            if (right > 0) rmax = std::max(rmax, right);
            else if (right < 0) rmin = std::min(rmin, right);
        }
        if (i % samplesPerRow == 0) endRow();
        ++i;
        if (rows > rowsWanted) break;
    }
    return rt::Value(table);
}

void ChartingState::updateWaveform() {
    if (!waveformSprite) return;
    if (curSec < 0 || !cachedSectionTimes || curSec >= cachedSectionTimes->length() || !waveformEnabled || !gridBg) {
        waveformSprite->set_visible(false);
        return;
    }
    waveformSprite->set_visible(true);
    waveformSprite->y = gridBg->y;
    const int32_t width = GRID_PLAYERS * GRID_COLUMNS_PER_PLAYER * GRID_SIZE;
    const int32_t height = std::max(1, static_cast<int32_t>(gridBg->get_height()));
    rt::Ref<platform::BitmapData> pixels = waveformSprite->get_pixels();
    if (!pixels || pixels->height() != height) {
        waveformSprite->makeGraphic(width, height, 0x00FFFFFF, true);
        pixels = waveformSprite->get_pixels();
    }
    if (!pixels) return;
    pixels->fillRect(platform::Rectangle{0, 0, double(width), double(height)}, 0x00FFFFFF);
    if (!wavData || !isPeakTable(rt::Value(wavData))) wavData = newPeakTable();
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t s = 0; s < 2; ++s) list(*wavData, c, s).items.clear();

    rt::Value track;
    if (waveformTarget == "inst" && OrbG::sound) track = rt::Value(OrbG::sound->music);
    else if (waveformTarget == "opp") track = rt::Value(opponentVocals);
    else if (waveformTarget == "voc") track = rt::Value(vocals);
    if (!track.isNull() && bufferOf(track)) {
        const double start = cachedSectionTimes->get(curSec).toFloat();
        const double end = cachedSectionTimes->get(curSec + 1).toFloat();
        waveformData(track, rt::Value(), start - Conductor::offset, end - Conductor::offset, 1, rt::Value(wavData),
                     double(height));
    }

    const int32_t gSize = GRID_SIZE * 8;
    const double hSize = static_cast<int32_t>(gSize * 0.5);
    const double scale = gSize / 1.12;
    int32_t rows = 0;
    for (int32_t c = 0; c < 2; ++c)
        for (int32_t s = 0; s < 2; ++s) rows = std::max(rows, list(*wavData, c, s).length());
    auto at = [&](int32_t c, int32_t s, int32_t row) {
        return std::clamp(list(*wavData, c, s).get(row).toFloat() * scale, -hSize, hSize);
    };
    for (int32_t row = 0; row < rows && row < height; ++row) {
        const double lmin = at(0, 0, row), lmax = at(0, 1, row), rmin = at(1, 0, row), rmax = at(1, 1, row);
        const double left = (lmin + rmin) / 2, right = (lmax + rmax) / 2;
        pixels->fillRect(platform::Rectangle{hSize - left, double(row), left + right, 1}, 0xFFFFFFFF);
    }
    waveformSprite->dirty = true;
}
