#pragma once

#include <string>

#include "quorvex/rune/Rune.h"

class CustomInterp;

// The game's HScript script: a named script that knows where its text came from, the mod folder
// it belongs to and the variables it was handed; its interpreter resolves plain names on the
// state current when it was made, its presets are the game's scripting interface, and its calls
// report failures instead of raising them. The play state and the loading screen own theirs.
class HScript : public quorvex::rune::Rune {
    RT_CLASS(HScript);

public:
    // `file` is a path to read the text from when it names an existing file of the game's
    // folders (and there is no parent), else the text itself. Not run yet: see create.
    HScript(const rt::Value& parent, const std::string& file, const rt::Value& varsToBring);
    // A script made and, unless manualRun, run; a script error of that run destroys it and is
    // raised to the caller.
    static rt::Ref<HScript> create(const rt::Value& parent = {}, const std::string& file = {},
                                   const rt::Value& varsToBring = {}, bool manualRun = false);

    void preset() override;
    rt::Ref<quorvex::rune::RuneCall> call(const std::string& funName, const rt::Value& args = {}) override;
    void destroy() override;
    const rt::Value& set_varsToBring(const rt::Value& v);

    std::string filePath;
    rt::Value modFolder;
    rt::Value returnValue;
    rt::Value parentLua;
    rt::Value origin;
    rt::Value varsToBring;

private:
    // The script's name and text as the constructor's arguments decide them.
    struct Source {
        std::string name;
        std::string text;
    };
    static Source sourceOf(const rt::Value& parent, const std::string& file);
    HScript(const rt::Value& parent, const std::string& file, const rt::Value& varsToBring, const Source& source);

    // The script's interpreter position with the hook's name (and the owning Lua script's).
    rt::Value callPosition(const std::string& funName) const;
    void presetClasses();
    void presetFunctions();
    void presetValues();
};
