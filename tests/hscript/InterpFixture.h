#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptFixture.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/rune/Rune.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace hscript_test {

// A value with its kind, so that tables tell the Int 3 from the Float 3 and "null" from null:
// "Int:3", "Float:300", "String:a", "Bool:true", "null", or the kind and text of others.
inline std::string shown(const rt::Value& v) {
    if (v.isNull()) return "null";
    return std::string(rt::kindName(v.kind())) + ":" + v.toString();
}

// Runs a script on an interpreter (a fresh one unless given).
inline rt::Value run(const std::string& text, Interp* in = nullptr) {
    rt::Ref<Interp> own = in ? rt::Ref<Interp>(in) : rt::make<Interp>();
    return own->execute(parse(text).get());
}

// What a failing script raised: an Error record as its message (with its position when asked),
// any other value as "thrown:" and its text.
inline std::string failure(const std::string& text, bool withPos = false, Interp* in = nullptr) {
    try {
        run(text, in);
    } catch (const rt::Error& e) {
        if (const Error* err = e.value().as<Error>()) return Printer::errorToString(err, withPos);
        return "thrown:" + e.value().toString();
    }
    return "nothing raised";
}

// Replaces a log function (trace, Rune.warn) for as long as it lives, collecting its lines as
// "text" or "text @ file:line".
class LogCapture {
public:
    explicit LogCapture(rt::Value& slot) : slot_(slot), saved_(slot) {
        slot_ = rt::Value(rt::makeFunction("capture", 2, [this](std::span<const rt::Value> args) {
            const rt::Args a(args);
            std::string line = a.value(0).toString();
            if (!a.value(1).isNull()) {
                line += " @ " + rt::getField(a.value(1), "fileName").toString() + ":" +
                        rt::getField(a.value(1), "lineNumber").toString();
                if (const rt::Array* extra = rt::getField(a.value(1), "customParams").asArray())
                    line += " " + rt::Value(extra).toString();
            }
            lines.push_back(line);
            return rt::Value();
        }));
    }
    ~LogCapture() { slot_ = saved_; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines;

private:
    rt::Value& slot_;
    rt::Value saved_;
};

// A script text and the shown value it yields.
struct EvalCase {
    const char* text;
    const char* expected;
};

inline void PrintTo(const EvalCase& c, std::ostream* os) { *os << c.text; }

}  // namespace hscript_test
