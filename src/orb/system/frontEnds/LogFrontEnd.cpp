#include "orb/system/frontEnds/LogFrontEnd.h"

#include "runtime/Error.h"

void LogFrontEnd::add(const rt::Value& data) { advanced(data, LogStyle::NORMAL); }
void LogFrontEnd::warn(const rt::Value& data) { advanced(data, LogStyle::WARNING, true); }
void LogFrontEnd::error(const rt::Value& data) { advanced(data, LogStyle::ERROR, true); }
void LogFrontEnd::notice(const rt::Value& data) { advanced(data, LogStyle::NOTICE); }

void LogFrontEnd::advanced(const rt::Value& data, rt::Ref<LogStyle> style, bool) {
    if (!style) style = LogStyle::NORMAL;
    if (!style || !style->throwException) return;
    rt::Ref<rt::Array> items(data.asArray());
    if (!items) items = rt::make<rt::Array>(std::initializer_list<rt::Value>{data});
    throw rt::Error(rt::Value(style->toLogString(items.get())));
}

void LogFrontEnd::clear() {}

RT_REFLECT(LogFrontEnd, "orb.system.frontEnds.LogFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<LogFrontEnd>(); });
    r.method("add", &LogFrontEnd::add);
    r.method("warn", &LogFrontEnd::warn);
    r.method("error", &LogFrontEnd::error);
    r.method("notice", &LogFrontEnd::notice);
    r.method("advanced", &LogFrontEnd::advanced, {rt::Value(), false});
    r.method("clear", &LogFrontEnd::clear);
}
