#pragma once

#include <string>

#include "runtime/Enum.h"

// The state of a save slot: EMPTY (not bound), BOUND(name, path) with the validated name and
// path of the binding, ERROR(msg) after a failed write. Registered as "orb.util.OrbSaveStatus".
class OrbSaveStatus {
public:
    enum Index : int32_t { EMPTY_INDEX = 0, BOUND_INDEX = 1, ERROR_INDEX = 2 };

    static const rt::EnumInfo* info();
    static rt::Value EMPTY();
    static rt::Value BOUND(const std::string& name, const rt::Value& path);
    static rt::Value ERROR(const std::string& msg);
    // The constructor index of a status value, or -1 when it is not one.
    static int32_t indexOf(const rt::Value& status);
};
