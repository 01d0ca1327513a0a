#pragma once

#include <cstdint>

#include "runtime/Enum.h"

// The kind of a frame collection; a graphic files its collections by kind. By name, USER takes
// one text argument; no collection of the engine is of the kinds FONT, USER or FILTER.
enum class OrbFrameCollectionType : uint8_t { IMAGE, TILES, ATLAS, FONT, USER, FILTER };
RT_DECLARE_ENUM(OrbFrameCollectionType);
