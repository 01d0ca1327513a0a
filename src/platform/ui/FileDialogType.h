#pragma once

#include <cstdint>

#include "runtime/Enum.h"

namespace platform {

// What a native file dialog asks for: a file to open, a folder, several files, or where to save.
enum class FileDialogType : uint8_t { OPEN, OPEN_DIRECTORY, OPEN_MULTIPLE, SAVE };
RT_DECLARE_ENUM(FileDialogType);

}  // namespace platform
