#pragma once

#include <string>

#include "quorvex/rune/RuneUsingClass.h"
#include "runtime/Reflect.h"

namespace quorvex::rune::utils {

// Terminal escape sequences (ESC "[" ...) for the script log, and the one decision whether the
// console takes colours.
class Ansi : public rt::Object, public RuneUsingClass {
    RT_CLASS(Ansi);

public:
    Ansi() = delete;

    static std::string reset(const std::string& text);
    static std::string attr(const std::string& text, int32_t attribute);
    static std::string bg(const std::string& text, int32_t colour);
    static std::string fg(const std::string& text, int32_t colour);
    static std::string clearScreen();
    static std::string clearLine();
    // The text, its colour sequences removed unless the console takes colours.
    static std::string stripColor(const std::string& text);

    // Null until stripColor first decides from the environment; then kept for the run.
    static rt::Value& colorSupported();
    static rt::Value& usingTable();

private:
    static bool detectColor();
};

}  // namespace quorvex::rune::utils
