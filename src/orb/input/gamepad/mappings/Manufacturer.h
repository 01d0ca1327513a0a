#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// Who made a controller's platform layer; kept for scripts, read by nothing.
enum class Manufacturer : uint8_t { GooglePepper, AdobeWindows, Unknown };
RT_DECLARE_ENUM(Manufacturer);
