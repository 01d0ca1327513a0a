#pragma once

#include <cstdint>
#include <string>

#include "runtime/Reflect.h"

// The engine's version record, `OrbG.VERSION`.
class OrbVersion : public rt::Object {
    RT_CLASS(OrbVersion);

public:
    // The source revision of the engine; empty in this build.
    static std::string sha;

    OrbVersion(int32_t major, int32_t minor, int32_t patch) : major(major), minor(minor), patch(patch) {}

    int32_t major;
    int32_t minor;
    int32_t patch;

    // "Orb 5.6.1", followed by "@" and the first seven characters of `sha` when there is one.
    std::string toString() const;
};
