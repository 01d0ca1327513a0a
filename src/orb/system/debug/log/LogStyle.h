#pragma once

#include <cstdint>
#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// How a logged line looks (prefix, colour, size, bold, italic, underline) and what goes with it.
// Only `throwException` has an effect: a line of such a style is raised as an error.
class LogStyle : public rt::Object {
    RT_CLASS(LogStyle);

public:
    explicit LogStyle(std::string prefix = "", std::string color = "FFFFFF", int32_t size = 12, bool bold = false,
                      bool italic = false, bool underlined = false, const rt::Value& errorSound = {},
                      bool openConsole = false, const rt::Value& callbackFunction = {}, bool throwException = false);

    std::string prefix;
    std::string color;
    int32_t size;
    bool bold;
    bool italic;
    bool underlined;
    rt::Value errorSound;
    bool openConsole;
    rt::Value callbackFunction;
    bool throwException;

    // The plain line: the prefix, then each value's text (markup characters escaped) joined by
    // blanks.
    std::string toLogString(rt::Array* data) const;
    // The plain line wrapped in font, bold, italic and underline markup.
    std::string toHtmlString(rt::Array* data) const;

    static rt::Ref<LogStyle> NORMAL;
    static rt::Ref<LogStyle> WARNING;
    static rt::Ref<LogStyle> ERROR;
    static rt::Ref<LogStyle> NOTICE;
    static rt::Ref<LogStyle> CONSOLE;
};
