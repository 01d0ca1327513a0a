#pragma once

#include <optional>
#include <string>

#include "runtime/Reflect.h"

// The chart of one song at one difficulty, and its loader. A chart stays the record parsed from
// its JSON file: readers take its fields by name, and keys nobody names stay in it. Loading
// unwraps and converts the older chart forms in place; the loaded chart becomes PlayState.SONG.
// Created by name, the class gives a new chart record with the default fields.
class Song final : public rt::Object {
    RT_CLASS(Song);

public:
    Song() = delete;

    // The path of the last chart file looked for, found or not.
    static std::optional<std::string> _lastPath;
    // The path of the chart loadFromJson loaded last, with backslashes for "/".
    static std::optional<std::string> chartPath;
    // The same file with "/" between folders, kept where scripts cannot reach it: the file of the
    // game's or a mod's folder that the chart in PlayState.SONG was read from, which the chart
    // editor may save over without asking. The editor clears it when it puts another chart there.
    static std::optional<std::string> loadedChartFile;
    // The song folder given to the last loadFromJson.
    static std::optional<std::string> loadedSongName;

    // "data/<folder>/<file>.json" through the mod folders and the built-in assets, parsed and
    // converted; null when there is no such text. The folder defaults to the file.
    static rt::Value getChart(const std::string& file, const std::optional<std::string>& folder = std::nullopt);
    // getChart, stored as PlayState.SONG with the song name and path, and the stage's asset folder
    // chosen. A chart that cannot be found raises, leaving the loaded song as it was.
    static rt::Value loadFromJson(const std::string& file, const std::optional<std::string>& folder = std::nullopt);
    // The chart of a JSON text, unwrapped from {"song": {...}}; with the target "vorpa_v1" (the
    // default) an older chart is converted, with "" the format is left alone. A chart without
    // a list of sections gets an empty one. Raises on malformed JSON or a top level that is no
    // object.
    static rt::Value parseJSON(const std::string& text, const std::optional<std::string>& name = std::nullopt,
                               const std::optional<std::string>& target = std::nullopt);
    // Why the chart cannot be played: its instrumental, "songs/<its Song Name>/Inst.ogg" (the
    // chart's name is its audio folder), is found nowhere or is no sound the game decodes; none
    // when it plays.
    static std::optional<std::string> missingAudio(const rt::Value& chart);
    // Converts an older chart in place: the girlfriend from `player3`, events out of the
    // sections' notes, section lengths, lanes counted from the player's side, and note types by
    // name.
    static void convert(const rt::Value& chart);
};
