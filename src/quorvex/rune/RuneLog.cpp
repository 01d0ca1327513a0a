/*
 * Formats script log messages and writes them to stdout. A call to print, warn, error or fatal
 * adds its severity and forwards to the function held by logLevel, which builds the line with
 * formatLine and writes it. Each accessor returns a reference to a value kept for the whole run,
 * so assigning through it replaces that function for later callers.
 */
#include <cstdio>

#include "quorvex/rune/ErrorSeverity.h"
#include "quorvex/rune/ErrorSeverityTools.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/utils/Ansi.h"
#include "runtime/Function.h"

// The default log channels of scripts: one console line per message.
namespace quorvex::rune {
namespace {

constexpr const char* kEsc = "\x1b[";

rt::Value severity(ErrorSeverity s) { return rt::Value(reflectEnum(static_cast<ErrorSeverity*>(nullptr))->value(static_cast<int32_t>(s))); }

// A channel that hands its message to whatever logLevel holds at the moment of the call.
rt::Value channel(const char* name, ErrorSeverity s) {
    // Reading logLevel inside the lambda, not when the channel is built, is what lets a later
    // replacement of logLevel redirect channels that already exist.
    return rt::Value(rt::makeFunction(name, 2, [s](std::span<const rt::Value> args) {
        const rt::Args a(args);
        return rt::callValue(Rune::logLevel(), severity(s), a.value(0), a.value(1));
    }));
}

}  // namespace

std::string Rune::formatLine(const rt::Value& level, const rt::Value& message, rt::Value pos) {
    if (pos.isNull()) pos = getDefaultPos();
    std::string text = message.toString();
    // Extra position parameters join the message with commas: "x" with customParams 1 and 2 reads
    // "x,1,2".
    if (const rt::Array* extra = rt::getField(pos, "customParams").asArray())
        for (const rt::Value& v : extra->items) text += "," + v.toString();
    std::string levelName = ErrorSeverityTools::getPrefix(level);
    if (!levelName.empty()) levelName += ":";
    const std::string file = rt::getField(pos, "fileName").toString();
    const rt::Value line = rt::getField(pos, "lineNumber");
    std::string prefix = "[" + levelName + file + "]";
    if (!(line.isNumber() && line.toInt() == -1)) prefix = "[" + levelName + file + ":" + line.toString() + "]";
    if (!levelName.empty()) {
        prefix = kEsc + std::string("38;5;") + std::to_string(ErrorSeverityTools::getColor(level)) + "m" + prefix + kEsc + "0m";
        const rt::EnumValue* e = level.asEnumValue();
        // Bold goes before the colour, so the reset already closing the prefix ends both.
        if (e && e->index == static_cast<int32_t>(ErrorSeverity::FATAL)) prefix = kEsc + std::string("1m") + prefix;
    }
    // Stripping comes last, so it also covers colour sequences inside the message itself.
    return utils::Ansi::stripColor(prefix + ": " + text);
}

rt::Value& Rune::logLevel() {
    static rt::Value fn(rt::makeFunction("logLevel", 3, [](std::span<const rt::Value> args) {
        const rt::Args a(args);
        const std::string line = formatLine(a.value(0), a.value(1), a.value(2)) + "\n";
        // One write of text and newline together, then a flush so the line does not wait in the
        // buffer.
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
        return rt::Value();
    }));
    return fn;
}

rt::Value& Rune::print() {
    static rt::Value fn = channel("print", ErrorSeverity::NONE);
    return fn;
}

rt::Value& Rune::warn() {
    static rt::Value fn = channel("warn", ErrorSeverity::WARN);
    return fn;
}

rt::Value& Rune::error() {
    static rt::Value fn = channel("error", ErrorSeverity::ERROR);
    return fn;
}

rt::Value& Rune::fatal() {
    static rt::Value fn = channel("fatal", ErrorSeverity::FATAL);
    return fn;
}

}  // namespace quorvex::rune
