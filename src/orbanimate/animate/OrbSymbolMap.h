#pragma once

#include <string>

#include "runtime/Maps.h"

class OrbSymbol;

// The controller's symbols by their full names: the map scripts read and change by name, so
// an entry a script sets is what the player finds. Entries that are not symbols count as none.
using OrbSymbolMap = rt::StringMap;

// The symbol under the name, or null.
OrbSymbol* symbolIn(const OrbSymbolMap& dictionary, const std::string& name);
// A script's dictionary argument: the map itself, or an empty one for anything but a map.
const OrbSymbolMap& symbolMapOf(const rt::Value& value);
