#pragma once

#include <optional>
#include <string>

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "runtime/Record.h"

// One week: songs played in sequence in story mode, with its story-menu entry, lock rules,
// visibility and difficulties, read from "weeks/<name>.json" of a content root. The statics
// hold the weeks loaded for the current menu, by name and in load order.
//
// The play state's story flag and week index are passed in by the callers.
class WeekData final : public rt::Object {
    RT_CLASS(WeekData);

public:
    // Copies the file's keys that name fields; `fileName` becomes the week name.
    WeekData(const rt::Value& weekFile, const std::string& fileName);

    // Mod folder the week came from; "" for the shared assets and the mods root.
    std::string folder;
    // Entries [song name, icon name, [red, green, blue]].
    rt::Ref<rt::Array> songs;
    // Opponent, player, girlfriend.
    rt::Ref<rt::Array> weekCharacters;
    std::optional<std::string> weekBackground;
    std::optional<std::string> weekBefore;
    std::optional<std::string> storyName;
    std::optional<std::string> weekName;
    bool startUnlocked = false;
    bool hiddenUntilUnlocked = false;
    bool hideStoryMode = false;
    bool hideFreeplay = false;
    // Difficulty names separated by commas; empty for the default list.
    std::optional<std::string> difficulties;
    std::optional<std::string> fileName;

    static rt::Ref<rt::StringMap> weeksLoaded;
    static rt::Ref<rt::Array> weeksList;

    // A new template week file for editors.
    static rt::Ref<rt::Record> createWeekFile();
    // The parsed file, or null when missing or empty; a malformed file raises.
    static rt::Value getWeekFile(const std::string& path);
    // Loads the weeks visible in story mode or in song selection: the shared week order first,
    // then each root's own order, then each root's remaining files.
    static void reloadWeekFiles(std::optional<bool> isStoryMode = std::nullopt);
    // Adds the week of the file unless its name is loaded; visible or not by the play state's
    // story-mode flag.
    static void addWeek(const std::string& weekToCheck, const std::string& path, const std::string& directory,
                        int32_t i, int32_t originalLength);
    // The week at the play state's story position, or null outside the list.
    static rt::Ref<WeekData> getCurrentWeek();
    static std::optional<std::string> getWeekFileName();
    // Makes the week's mod the current one (none for a week of the shared assets).
    static void setDirectoryFromWeek(const rt::Ref<WeekData>& data = nullptr);
};
