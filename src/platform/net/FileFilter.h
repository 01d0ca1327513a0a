#pragma once

#include <string>

#include "runtime/Reflect.h"

namespace platform {

// One choice of a file dialog's filter: a description for the user and the extension patterns
// it lets through, separated by semicolons ("*.png;*.ogg").
class FileFilter : public rt::Object {
    RT_CLASS(FileFilter);

public:
    FileFilter(std::string description, std::string extension)
        : description(std::move(description)), extension(std::move(extension)) {}

    std::string description;
    std::string extension;
};

}  // namespace platform
