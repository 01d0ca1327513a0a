/*
 * Turns a list of logged values into one line of text, plain or wrapped in HTML markup, following
 * the settings of a style object. The HTML form is built on the plain one, so the null check and
 * the escaping happen in one place. Five ready-made styles are shared by all callers, and scripts
 * can construct more. The sound, console and callback settings are only stored here.
 */
#include "orb/system/debug/log/LogStyle.h"

#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"

namespace {

// Works through the source one character at a time, so the ampersand of a replacement is never
// escaped again, as it could be with one search-and-replace pass per character.
std::string escapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

LogStyle::LogStyle(std::string prefix, std::string color, int32_t size, bool bold, bool italic, bool underlined,
                   const rt::Value& errorSound, bool openConsole, const rt::Value& callbackFunction, bool throwException)
    : prefix(std::move(prefix)),
      color(std::move(color)),
      size(size),
      bold(bold),
      italic(italic),
      underlined(underlined),
      errorSound(errorSound),
      openConsole(openConsole),
      callbackFunction(callbackFunction),
      throwException(throwException) {}

// Only the values are escaped; the prefix goes in as it stands and brings its own trailing blank.
// With NOTICE, the values "a" and "b" give "[NOTICE] a b", and an empty array gives the prefix
// alone.
std::string LogStyle::toLogString(rt::Array* data) const {
    if (!data) rt::throwNullReference();
    std::string line = prefix;
    for (size_t i = 0; i < data->items.size(); ++i) {
        if (i > 0) line += ' ';
        line += escapeMarkup(data->items[i].toString());
    }
    return line;
}

std::string LogStyle::toHtmlString(rt::Array* data) const {
    return OrbStringUtil::htmlFormat(toLogString(data), size, color, bold, italic, underlined);
}

// These are made during static initialisation, so static initialisers in other source files cannot
// count on them yet.
rt::Ref<LogStyle> LogStyle::NORMAL = rt::make<LogStyle>();
rt::Ref<LogStyle> LogStyle::WARNING = rt::make<LogStyle>("[WARNING] ", "D9F85C", 12, false, false, false,
                                                         "orb/sounds/beep", true);
rt::Ref<LogStyle> LogStyle::ERROR = rt::make<LogStyle>("[ERROR] ", "FF8888", 12, false, false, false,
                                                       "orb/sounds/beep", true);
rt::Ref<LogStyle> LogStyle::NOTICE = rt::make<LogStyle>("[NOTICE] ", "5CF878");
rt::Ref<LogStyle> LogStyle::CONSOLE = rt::make<LogStyle>("> ", "5A96FA");

RT_REFLECT(LogStyle, "orb.system.debug.log.LogStyle", rt::Object) {
    // The fallbacks for colour and size repeat those of the C++ constructor, so change both
    // together.
    r.construct([](rt::Args a) {
        return rt::make<LogStyle>(a.str(0), a.str(1, "FFFFFF"), a.integer(2, 12), a.flag(3), a.flag(4), a.flag(5),
                                  a.value(6), a.flag(7), a.value(8), a.flag(9));
    });
    r.field("prefix", &LogStyle::prefix);
    r.field("color", &LogStyle::color);
    r.field("size", &LogStyle::size);
    r.field("bold", &LogStyle::bold);
    r.field("italic", &LogStyle::italic);
    r.field("underlined", &LogStyle::underlined);
    r.field("errorSound", &LogStyle::errorSound);
    r.field("openConsole", &LogStyle::openConsole);
    r.functionField("callbackFunction", &LogStyle::callbackFunction);
    r.field("throwException", &LogStyle::throwException);
    r.method("toLogString", &LogStyle::toLogString);
    r.method("toHtmlString", &LogStyle::toHtmlString);
    r.staticField("NORMAL", &LogStyle::NORMAL);
    r.staticField("WARNING", &LogStyle::WARNING);
    r.staticField("ERROR", &LogStyle::ERROR);
    r.staticField("NOTICE", &LogStyle::NOTICE);
    r.staticField("CONSOLE", &LogStyle::CONSOLE);
}
