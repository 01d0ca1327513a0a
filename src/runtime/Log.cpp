/*
 * Formats traced values and prints them through a function held in a static Value, which callers
 * can replace through the returned reference.
 */
#include "runtime/Log.h"

#include <cstdio>

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace rt {

Value& Log::trace() {
    static Value fn(makeFunction("trace", 2, [](std::span<const Value> args) {
        const std::string line = formatOutput(Args(args).value(0), Args(args).value(1)) + "\n";
        // The line feed is already in line, so one write carries the whole line.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        return Value();
    }));
    return fn;
}

// For "hi" with customParams [1, 2], fileName Main.hx and lineNumber 12 this gives "Main.hx:12:
// hi, 1, 2".
std::string Log::formatOutput(const Value& value, const Value& infos) {
    std::string line = value.toString();
    if (infos.isNull()) return line;
    if (const Array* extra = getField(infos, "customParams").asArray())
        for (const Value& param : extra->items) line += ", " + param.toString();
    const Value file = getField(infos, "fileName");
    return file.isNull() ? line : file.toString() + ":" + getField(infos, "lineNumber").toString() + ": " + line;
}

RT_REFLECT(Log, "haxe.Log", Object) {
    r.staticField("trace", &Log::trace());
    r.staticMethod("formatOutput", &Log::formatOutput);
}

}  // namespace rt
