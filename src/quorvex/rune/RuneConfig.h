#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace quorvex::rune {

// The configuration of one script: its name (registry key, parse origin, log file name), whether
// construction fills the presets and runs it, and the package name its text declared.
class RuneConfig : public rt::Object {
    RT_CLASS(RuneConfig);

public:
    RuneConfig() = default;
    // Null flags take their default (true); a null block list leaves an empty one.
    RuneConfig(std::string name, const rt::Value& autoRun = {}, const rt::Value& autoPreset = {},
               const rt::Value& localBlocklist = {});

    // `d` itself when it is a RuneConfig, else a new one from its fields of those names.
    static rt::Ref<RuneConfig> from(const rt::Value& d);

    std::string name;
    bool autoRun = true;
    bool autoPreset = true;
    rt::Value packageName;
    // Carried with the configuration; imports consult only the process-wide block list.
    rt::Ref<rt::Array> localBlocklist = rt::make<rt::Array>();
};

}  // namespace quorvex::rune
