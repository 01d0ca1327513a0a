#pragma once

#include <string>

namespace platform {

// A message box over the application's window. Where none can be shown (no display, as in the
// headless runs), the title and message go to the standard error output as one line.
class Alert {
public:
    Alert() = delete;

    static void show(const std::string& message, const std::string& title);
};

}  // namespace platform
