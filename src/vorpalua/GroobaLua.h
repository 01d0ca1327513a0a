#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "runtime/RunningScript.h"
#include "vorpalua/LuaArgs.h"

struct lua_State;

// One Lua script: its own Lua state with the song's globals and the game's Lua functions, the
// script file run in it, and the hooks the game calls in it. The play state keeps the scripts
// in its `luaArray` and stops them with itself.
class GroobaLua final : public rt::Object, public rt::ScriptHost {
    RT_CLASS(GroobaLua);

public:
    // A host function as Lua calls it.
    using LuaFunction = std::function<rt::Value(const LuaArgs&)>;

    // Starts the script file at the path. A path that names no file is not run, unless
    // `isSource` says the text itself is the script. One the game starts for the song of its own
    // (`forTheGame`) is the game's; one it starts on a script's request (`addLuaScript`,
    // `startLuasNamed`) and one made by name belong to the script that asked, whatever list
    // holds them (ScriptHost::adoptedByGame).
    explicit GroobaLua(const std::string& scriptName, bool isSource = false, bool forTheGame = false);
    // A script dropped without `stop` still closes its state.
    ~GroobaLua() override;

    // The script's state; null when its file failed to load or the script was stopped.
    lua_State* lua = nullptr;
    rt::Value camTarget;
    std::string scriptName;
    std::optional<std::string> modFolder;
    bool closed = false;
    rt::Value hscript;
    rt::Ref<rt::StringMap> callbacks = rt::make<rt::StringMap>();
    std::string lastCalledFunction;
    rt::Ref<rt::StringMap> runtimeShaders = rt::make<rt::StringMap>();

    // Extra global functions that host code adds; every script started later registers them.
    static rt::Ref<rt::StringMap> customFunctions;
    // The script whose hook `call` entered last.
    static rt::Ref<GroobaLua> lastCalledScript;

    // Calls the script's global function with the arguments; its first result, or the continue
    // marker when nothing was called, the call failed or it returned nothing.
    rt::Value call(const std::string& func, const rt::Ref<rt::Array>& args = nullptr);
    void set(const std::string& variable, const rt::Value& data);
    // A failure of a tween, timer or callback the script made: on the script log, in red, with
    // the script's name.
    void reportLaterFailure(const rt::Error& failure) override;
    std::string hostName() const override;
    // A script stopped (out of time, holding the frames) says so on the script log whatever its
    // mode, and closes.
    void halted(const std::string& why) override;
    // Closes the script. While one of its own calls runs, the state stays until the outermost
    // call returns.
    void stop();
    void destroy() override { stop(); }
    // A global Lua function served from the shared registry, and one served for this script.
    void addCallback(const std::string& name, LuaFunction function);
    static void addGlobalCallback(lua_State* l, const std::string& name, LuaFunction function);
    void addLocalCallback(const std::string& name, const rt::Value& function);
    // Keeps the ".frag" and ".vert" sources of a shader name, from the first shader folder holding
    // either (global mods last to first, the current mod, the shared assets, the mods root);
    // false while shaders are off or when no folder has them.
    bool initLuaShader(const std::string& name);
    // Takes the error value off the stack: its text, or the status's name.
    std::string getErrorMessage(int32_t status);
    // The state as scripts hold it by name; null when there is none.
    rt::Ref<rt::Object> get_lua() const;
    // The text the constructor was given (the script's name in exclusion lists).
    const std::string& origin() const noexcept { return origin_; }

    // A message of a script, on the play state's script log while the last called script's
    // "luaDebugMode" is on (or always with ignoreCheck); deprecations also need its
    // "luaDeprecatedWarnings".
    static void luaTrace(const std::string& text, bool ignoreCheck = false, bool deprecated = false,
                         uint32_t color = 0xFFFFFFFF);
    // A global of the last called script, true when its text form is "true".
    static bool getBool(const std::string& variable);
    // The script file of a name: the extension added when missing, then the asset path through
    // the mods when that file exists, else the name itself when it exists.
    static std::optional<std::string> findScript(const std::string& scriptFile, const std::string& ext = ".lua");

    static constexpr uint32_t kRed = 0xFFFF0000;

private:
    void start(bool isSource);
    void setStartGlobals(const rt::Value& game);
    void registerFunctions();
    void closeState();

    std::string origin_;
    int32_t callDepth_ = 0;
};
