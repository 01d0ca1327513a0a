/*
 * Turns log calls into errors or into nothing. The logging operations all end in `advanced`, which
 * returns at once unless `raises` says that the style throws. Trace output joins the same route
 * when `set_redirectTraces` installs a function that calls `processTraceData`.
 */
#include "orb/system/frontEnds/LogFrontEnd.h"

#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

void LogFrontEnd::add(const rt::Value& data) { advanced(data, LogStyle::NORMAL); }
void LogFrontEnd::warn(const rt::Value& data) { advanced(data, LogStyle::WARNING, true); }
void LogFrontEnd::error(const rt::Value& data) { advanced(data, LogStyle::ERROR, true); }
void LogFrontEnd::notice(const rt::Value& data) { advanced(data, LogStyle::NOTICE); }

bool LogFrontEnd::raises(const rt::Ref<LogStyle>& style) {
    // `LogStyle::NORMAL` may itself be null; then nothing is raised.
    const rt::Ref<LogStyle>& used = style ? style : LogStyle::NORMAL;
    return used && used->throwException;
}

void LogFrontEnd::advanced(const rt::Value& data, rt::Ref<LogStyle> style, bool) {
    // Tested before any formatting, so a line that is not raised costs no array or string.
    if (!raises(style)) return;
    // Repeats the fallback of `raises`, since the style is dereferenced below; having passed that
    // test, NORMAL is not null here.
    if (!style) style = LogStyle::NORMAL;
    // An array supplies its elements as the items, and anything else becomes a single item: 5 is
    // formatted as the list {5}.
    rt::Ref<rt::Array> items(data.asArray());
    if (!items) items = rt::make<rt::Array>(std::initializer_list<rt::Value>{data});
    throw rt::Error(rt::Value(style->toLogString(items.get())));
}

void LogFrontEnd::clear() {}

void LogFrontEnd::processTraceData(const rt::Value& value, const rt::Value& infos) {
    // Wrapping comes first, so a traced array stays one item. The value "x" with custom parameters
    // 1 and 2 gives the items "x", 1, 2.
    auto items = rt::make<rt::Array>(std::initializer_list<rt::Value>{value});
    if (!infos.isNull())
        if (const rt::Array* extra = rt::getField(infos, "customParams").asArray())
            for (const rt::Value& param : extra->items) items->push(param);
    advanced(rt::Value(items), LogStyle::NORMAL);
}

bool LogFrontEnd::set_redirectTraces(bool value) {
    if (value) {
        // The installed function can outlive the other references to this front end, so it holds
        // one of its own until it is replaced.
        const rt::Ref<LogFrontEnd> self(this);
        rt::Log::trace() = rt::Value(rt::makeFunction("processTraceData", 2, [self](std::span<const rt::Value> args) {
            self->processTraceData(rt::Args(args).value(0), rt::Args(args).value(1));
            return rt::Value();
        }));
    } else {
        // Restores the function captured at construction, not whatever was in place just before
        // redirection began.
        rt::Log::trace() = _standardTraceFunction;
    }
    return redirectTraces = value;
}

RT_REFLECT(LogFrontEnd, "orb.system.frontEnds.LogFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<LogFrontEnd>(); });
    r.property("redirectTraces", &LogFrontEnd::redirectTraces, nullptr, &LogFrontEnd::set_redirectTraces);
    r.functionField("_standardTraceFunction", &LogFrontEnd::_standardTraceFunction);
    r.method("add", &LogFrontEnd::add);
    r.method("warn", &LogFrontEnd::warn);
    r.method("error", &LogFrontEnd::error);
    r.method("notice", &LogFrontEnd::notice);
    r.method("advanced", &LogFrontEnd::advanced, {rt::Value(), false});
    r.method("clear", &LogFrontEnd::clear);
    r.method("processTraceData", &LogFrontEnd::processTraceData, {rt::Value()});
}
