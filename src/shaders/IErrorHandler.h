#pragma once

#include <optional>
#include <string>

#include "runtime/Value.h"

// What the error-reporting shaders share: the name their logs and alerts use, and the callback
// run last when building their program failed.
class IErrorHandler {
public:
    // Null reports as "unnamed".
    std::optional<std::string> shaderName;
    // Takes the error text; does nothing by default.
    rt::Value onError;

protected:
    explicit IErrorHandler(std::optional<std::string> name);
    ~IErrorHandler() = default;

    // Logs the failure, shows where the log went and calls `onError`.
    void reportFailure(const std::string& error) const;
};
