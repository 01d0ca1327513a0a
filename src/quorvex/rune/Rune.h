#pragma once

#include <string>

#include "quorvex/hscript/Expr.h"
#include "quorvex/hscript/Interp.h"
#include "runtime/RunningScript.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/rune/RuneCall.h"
#include "quorvex/rune/RuneConfig.h"
#include "quorvex/rune/utils/UsingEntry.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

namespace quorvex::rune {

// One named HScript script: its text, parsed once by its own parser and run by its own
// interpreter; the host then reads, writes and tests its top-level variables and calls its
// functions by name. Scripts that have run are registered by name. The class also holds the
// process-wide log channels and the import and using controls. Main thread only.
class Rune : public rt::Object, public rt::ScriptHost {
    RT_CLASS(Rune);

public:
    // Steps before presets and the first run; `start` does those (construction by name does both).
    Rune(std::string code, const rt::Value& config = {});
    // A script made and started: presets filled and run as its configuration asks.
    static rt::Ref<Rune> create(std::string code, const rt::Value& config = {});
    void start();

    hscript::ExprRef parse(bool force = false);
    rt::Value execute();
    virtual void preset();
    rt::Value get(const std::string& name);
    void set(const std::string& name, const rt::Value& value, bool allowOverride = true);
    bool exists(const std::string& name);
    virtual rt::Ref<RuneCall> call(const std::string& funName, const rt::Value& args = {});
    // A failure of a tween, timer or callback the script made, reported as a failed call is,
    // at the script's name.
    void reportLaterFailure(const rt::Error& failure) override;
    std::string hostName() const override;
    // A script stopped (out of time, holding the frames) says so as a failed call does; its
    // functions are called no more.
    void halted(const std::string& why) override;
    void destroy() override;
    std::string get_name() const { return config->name; }

    rt::Ref<RuneConfig> config;
    std::string scriptCode;
    rt::Ref<hscript::Interp> interp;
    rt::Ref<hscript::Parser> parser;
    hscript::ExprRef expr;
    std::string interpErrStr = "Careful, the interpreter hasn't been initialized";

    // --- registry
    static const rt::Ref<rt::StringMap>& instances();
    static std::string fixScriptName(const std::string& wanted);
    static void destroyAll();
    // Lets go of the registered scripts that have ended with the script that made them.
    static void destroyEnded();

    // --- log channels: replaceable function values of (message, position record or null);
    // logLevel takes the severity first and writes the line.
    static rt::Value& logLevel();
    static rt::Value& print();
    static rt::Value& warn();
    static rt::Value& error();
    static rt::Value& fatal();
    // A position record for a script name ("Rune" when empty) without a known line.
    static rt::Value getDefaultPos(const std::string& name = "Rune");
    // The default line of logLevel: "[LEVEL:file:line]: message", coloured by severity.
    static std::string formatLine(const rt::Value& level, const rt::Value& message, rt::Value pos);

    // --- imports and using
    // Full dotted paths that `import` refuses.
    static const rt::Ref<rt::Array>& importBlocklist();
    static void addBlocklistImport(const std::string& path);
    // Full dotted path to the value `import` binds in its place ("Type" to the type proxy).
    static const rt::Ref<rt::StringMap>& importProxies();
    static void addProxyImport(const std::string& path, const rt::Value& value);
    static rt::Value getProxiedImport(const std::string& path);
    // UsingEntry values that `using` finds by name before looking for a class; the StringTools
    // and Lambda entries first.
    static const rt::Ref<rt::Array>& registeredUsingEntries();
    static rt::Ref<utils::UsingEntry> registerUsingGlobal(const std::string& name, const rt::Value& call);

protected:
    // Where a failed call of `funName` is reported, with the interpreter still there: the
    // interpreter's place, or the script's name for a name that holds no function.
    virtual rt::Value failurePosition(const std::string& funName, bool callable) const;
    // Reports a failure of a call as `call` does: script error records by their text, any other
    // thrown value by its own.
    void reportCallFailure(const rt::Value& thrown, const rt::Value& pos);
    // The position of one of this class's operations, for the messages of a script without
    // interpreter.
    static rt::Value operationPos(int32_t line, const char* method);
    // A console trace line positioned at one of this class's operations.
    static void traceAt(const std::string& text, int32_t line, const char* method);
};

}  // namespace quorvex::rune
