#pragma once

class GroobaLua;

// Save slots and plain files for scripts, text helpers and random draws from the shared
// generator. Files are read inside the game's folder; they are written and deleted inside
// "mods/" only; ".." and absolute paths are refused. Slot names and folders hold no "/", "\"
// or "..".
class ExtraFunctions {
public:
    ExtraFunctions() = delete;

    static void implement(GroobaLua& script);
};
