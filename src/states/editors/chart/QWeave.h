#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Reflect.h"
#include "runtime/Value.h"

// Converts between this game's chart record and the two Q-Weave files of a song: the chart file
// (the notes of every difficulty, scroll speeds, events) and the metadata file (name, credits,
// tempo changes, stage, characters). Static operations only; the File menu chooses, checks and
// writes the files.
class QWeave final : public rt::Object {
    RT_CLASS(QWeave);

public:
    QWeave() = delete;

    static std::string chartVersion;
    static std::string metadataVersion;

    // {"chart", "metadata"}: the two Q-Weave objects of `chart`. Without a difficulty the
    // "scrollSpeed" and "notes" maps hold one entry per difficulty of Difficulty.list, all with
    // the chart's speed and one shared note list; with one, a single entry under its id. The
    // metadata's "difficulties" is left null.
    static rt::Value exportChart(const rt::Value& chart, const std::optional<std::string>& difficulty = std::nullopt);
    // {"difficulties": id -> chart record, "events": events record} of a Q-Weave chart
    // object and its metadata object. Raises on a metadata without play data, difficulties,
    // characters or tempo changes, or a chart without "events".
    static rt::Value convertToVorpa(const rt::Value& chart, const rt::Value& metadata);
    static rt::Value emptySection();
    // Orders two objects by their "t" (absent counts as 0): -1, 0 or 1.
    static int32_t sortByTime(const rt::Value& a, const rt::Value& b);
};
