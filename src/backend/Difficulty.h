#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/WeekData.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The difficulties offered for the current week or song, by position: the suffix of each one's
// chart file name ("" for the default difficulty) and its display name. A missing position
// means the play state's chosen difficulty.
class Difficulty final : public rt::Object {
    RT_CLASS(Difficulty);

public:
    Difficulty() = delete;

    static rt::Ref<rt::Array> defaultList;
    static std::string defaultDifficulty;
    // Always replaced by a new list, never changed in place here.
    static rt::Ref<rt::Array> list;

    // "-" and the name in song-path form; "" for the default difficulty or a position outside
    // the list.
    static std::string getFilePath(std::optional<int32_t> position = std::nullopt);
    // The name at the position (the default difficulty's outside the list), translated when asked.
    static std::string getString(std::optional<int32_t> position = std::nullopt, bool translate = true);
    static std::string getDefault();
    static void resetList();
    static void copyFrom(const rt::Ref<rt::Array>& difficulties);
    // The list from the week's comma-separated `difficulties`, or the default list when it has
    // none. The current story week when no week is given.
    static void loadFromWeek(const rt::Ref<WeekData>& week = nullptr);
};
