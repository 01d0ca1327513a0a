#pragma once

#include <memory>
#include <string>

#include "quorvex/rune/Rune.h"

class CustomInterp;
class GroobaLua;

// The game's HScript script: a named script that knows where its text came from, the mod folder
// it belongs to and the variables it was handed; its interpreter resolves plain names on the
// state current when it was made, its presets are the game's scripting interface, and its calls
// report failures instead of raising them. The play state and the loading screen own theirs.
class HScript : public quorvex::rune::Rune {
    RT_CLASS(HScript);

public:
    // `file` is a path to read the text from when it names an existing file of the game's
    // folders (and there is no parent), else the text itself. Neither preset nor run yet, and
    // handed to nothing: see create.
    HScript(const rt::Value& parent, const std::string& file);
    ~HScript() override;
    // A script made, preset, given its variables and, unless manualRun, run; a script error of
    // any of these (the scripts' memory bound among them) destroys it and is raised to the caller.
    static rt::Ref<HScript> create(const rt::Value& parent = {}, const std::string& file = {},
                                   const rt::Value& varsToBring = {}, bool manualRun = false);
    // Reports a script error raised while the file at `path` was loaded through the scripts'
    // error handler (its position by the file alone), and gives the script of that file that is
    // still registered, if any, for the caller to destroy. Any other error is raised on.
    static rt::Value reportLoadError(const rt::Error& error, const std::string& path);

    void preset() override;
    rt::Ref<quorvex::rune::RuneCall> call(const std::string& funName, const rt::Value& args = {}) override;
    void destroy() override;
    const rt::Value& set_varsToBring(const rt::Value& v);
    // An interpreter put in place of the script's: the variables brought in leave the one there
    // (they may hold it: a script that brought in its own fields) and come into the new one.
    void set_interp(rt::Ref<quorvex::hscript::Interp> value);

    // A Lua script's own HScript, made on first use and kept in its `hscript`: `implement` gives
    // the script the Lua functions runZuboCode, runZuboFunction and addZuboLibrary.
    static void implement(GroobaLua& lua);
    // Makes the Lua script's HScript (empty text) when it has none.
    static void initZuboModule(GroobaLua& lua);
    // Makes the Lua script's HScript from the code, or runs the code in the one it has (same
    // interpreter and variables). Script errors are reported, never raised.
    static void initZuboModuleCode(GroobaLua& lua, const std::string& code, const rt::Value& varsToBring = {});

    std::string filePath;
    rt::Value modFolder;
    rt::Value returnValue;
    // A write by name of anything but a Lua script stores null.
    rt::Ref<GroobaLua> parentLua;
    rt::Value origin;
    rt::Value varsToBring;

private:
    // The script's name and text as the constructor's arguments decide them.
    struct Source {
        std::string name;
        std::string text;
    };
    static Source sourceOf(const rt::Value& parent, const std::string& file);
    HScript(const rt::Value& parent, const std::string& file, const Source& source);

    // The script's interpreter position with the hook's name (and the owning Lua script's).
    rt::Value callPosition(const std::string& funName) const;
    rt::Value failurePosition(const std::string& funName, bool callable) const override;
    void presetClasses();
    void presetFunctions();
    void presetValues();

    // The script's `this` holds it through its own interpreter, so a script let go without
    // destroy would keep itself: each new script first destroys those held by nothing but their
    // own variables and result, which frees them.
    static void collectSelfHeld();
    bool heldOnlyByItself() const;

    // This script while it lives, for the preset functions that read its fields: a function
    // value may outlive the script it came from.
    std::shared_ptr<HScript*> self_ = std::make_shared<HScript*>(this);
};
