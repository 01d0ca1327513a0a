#pragma once

#include "orb/system/debug/log/LogStyle.h"

// The engine log. There is no log window, so a logged line goes nowhere; its one effect is to
// raise the formatted line as an error when the style asks for it (`throwException`).
class LogFrontEnd : public rt::Object {
    RT_CLASS(LogFrontEnd);

public:
    void add(const rt::Value& data);
    // With the warning, error and notice styles.
    void warn(const rt::Value& data);
    void error(const rt::Value& data);
    void notice(const rt::Value& data);
    // Logs `data` (an array is one item per element) with `style` (null: NORMAL). `fireOnce` has
    // no effect, since nothing is shown.
    void advanced(const rt::Value& data, rt::Ref<LogStyle> style = nullptr, bool fireOnce = false);
    void clear();
};
