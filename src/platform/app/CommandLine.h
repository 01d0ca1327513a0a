#pragma once

#include <string>
#include <vector>

#include "platform/app/WindowAttributes.h"

namespace platform {

// Window options from the command line. Each argument "name=value" (split at the first "=";
// arguments without one, or starting with it, are skipped; one pair of surrounding quotes is
// dropped from the value; the last of repeated names counts) either sets the window or context
// attribute that follows "--window-" in its name, or lands in `parameters` under its name when
// not already there. Booleans are true only for "true"; unknown "--window-" names and integers
// that do not parse are ignored.
class CommandLine {
public:
    CommandLine() = delete;

    static void applyWindowOptions(const std::vector<std::string>& arguments, WindowAttributes& attributes);
};

}  // namespace platform
