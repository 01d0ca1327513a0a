#pragma once

#include "orb/system/debug/log/LogStyle.h"
#include "runtime/Log.h"

// The engine log. There is no log window, so a logged line goes nowhere; its one effect is to
// raise the formatted line as an error when the style asks for it (`throwException`).
class LogFrontEnd : public rt::Object {
    RT_CLASS(LogFrontEnd);

public:
    // Whether the program's trace output comes here instead; write through the setter.
    bool redirectTraces = false;
    // The trace function in place when the front end was made, put back when redirection ends.
    rt::Value _standardTraceFunction = rt::Log::trace();

    void add(const rt::Value& data);
    // With the warning, error and notice styles.
    void warn(const rt::Value& data);
    void error(const rt::Value& data);
    void notice(const rt::Value& data);
    // Logs `data` (an array is one item per element) with `style` (null: NORMAL). `fireOnce` has
    // no effect, since nothing is shown.
    void advanced(const rt::Value& data, rt::Ref<LogStyle> style = nullptr, bool fireOnce = false);
    // Whether `advanced` raises a line of the style (null: NORMAL) as an error.
    static bool raises(const rt::Ref<LogStyle>& style);
    void clear();
    // A traced value and its custom parameters, logged as one NORMAL line.
    void processTraceData(const rt::Value& value, const rt::Value& infos = {});
    // Routes the trace output here, or back to `_standardTraceFunction`.
    bool set_redirectTraces(bool value);
};
