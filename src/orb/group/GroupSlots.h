#pragma once

#include "orb/group/OrbGroup.h"
#include "runtime/Array.h"

// The slots of a group's member array: what the game's own walks over a group visit. A group's
// `length` is a count scripts may set by name to anything; only the group's update and destroy
// go by it.
inline int32_t slotCount(const OrbGroup& group) { return group.members ? group.members->length() : 0; }
