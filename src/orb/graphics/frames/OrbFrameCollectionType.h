#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The kind of a frame collection; a graphic files its collections by kind.
enum class OrbFrameCollectionType : uint8_t { IMAGE, TILES, ATLAS, FONT, USER, FILTER };
RT_DECLARE_ENUM(OrbFrameCollectionType);
