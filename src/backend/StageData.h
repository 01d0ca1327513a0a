#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "runtime/Record.h"

// Stage files: "stages/<name>.json" through the mod folders, read with the tolerant JSON reader
// and kept as the parsed record, or the built-in default when the stage has no file. Also
// which stage objects show under the quality setting and game mode, and the asset folder a
// loaded chart's stage asks for.
class StageData final : public rt::Object {
    RT_CLASS(StageData);

public:
    StageData() = delete;

    // The asset folder the next song uses; the loading screen takes it once.
    static std::optional<std::string> forceNextDirectory;
    // The character slots of a stage's object list.
    static rt::Ref<rt::Array> reservedNames;

    // The parsed stage file, or a new default record when none exists; a malformed file raises.
    static rt::Value getStageFile(const std::string& stage);
    // getStageFile for playing: a file that cannot be parsed, or is no JSON object, is reported
    // and the defaults (`dummy`) take its place.
    static rt::Value readStageFile(const std::string& stage);
    // A new default stage record.
    static rt::Ref<rt::Record> dummy();
    // Builds the sprites of a stage's "objects" list and adds them, and the character layers
    // where their slots stand, to the group (any object with an `add`, called by name) in list
    // order. Returns every placed object by name; the characters as "gf", "dad", "boyfriend".
    static rt::Ref<rt::StringMap> addObjectsToState(const rt::Ref<rt::Array>& objects, const rt::Ref<OrbSprite>& gf,
                                                    const rt::Ref<OrbSprite>& dad, const rt::Ref<OrbSprite>& boyfriend,
                                                    const rt::Value& group = {}, bool ignoreFilters = false);
    // Whether an object or preload entry with these visibility bits shows now: bit 1 with low
    // quality, bit 2 without; bit 4 only in story mode, where bit 8 then hides it.
    static bool validateVisibility(int32_t filters);
    // Sets forceNextDirectory from the stage file of the chart's stage, or of the built-in stage
    // of the loaded song when the chart names none.
    static void loadDirectory(const rt::Value& chart);
    // The stage of a song of the built-in weeks (exact, case-sensitive name); else "stage".
    static std::string vanillaSongStage(const std::string& songName);
};
