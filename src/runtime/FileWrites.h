#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace rt {

// The one place where the game opens files for writing; it counts all it writes. What a script
// makes the game write during its call or an errand for it is bounded per script for the whole
// run, by the name of the script it belongs to (ScriptHost::owner): at most kMostFiles files and
// folders and kMostBytes bytes. A file of the script's own (one it names, a save of its own, a
// log or dump it asks for: Whose::Script) counts its size; a file of the game's (the player's
// save, a setting, a cache: Whose::Game) counts what the script's writes added to it. One more
// replaces the oldest the script made; what the bound cannot hold is refused with the script
// error kRefused, and the file keeps what it held. Nothing that was there before a script wrote
// it is ever removed. What the game writes of its own accord is counted, never bounded.
class FileWrites {
public:
    FileWrites() = delete;

    static constexpr size_t kMostFiles = 64;
    static constexpr size_t kMostBytes = size_t(16) << 20;
    static constexpr const char* kRefused = "A script may keep at most 64 files and 16 MB on the disk";

    enum class Whose { Game, Script };

    // Writes `bytes` over what `path` held. The error when it fails, else none.
    static std::error_code write(const std::string& path, std::string_view bytes, Whose whose);
    // The same, to a temporary file beside `path` (its name and `temporarySuffix`), flushed to the
    // disk and renamed over it: a reader finds the old file or the new one whole, and a failed
    // write leaves the old file and no temporary one.
    static std::error_code replace(const std::string& path, std::string_view bytes, Whose whose,
                                   const std::string& temporarySuffix = ".tmp");
    // Makes the folder `path` and those on the way to it; the error when it is not there after.
    static std::error_code makeFolders(const std::string& path, Whose whose);

    struct Tally {
        uint64_t files = 0;
        uint64_t bytes = 0;
    };
    // What the game wrote through here since it started: files written or made, and bytes.
    static Tally written() noexcept;
    // What the script of that name keeps now of what it made the game write.
    static Tally keptBy(const std::string& scriptName);
};

}  // namespace rt
