#pragma once

#include <map>
#include <string>

#include "runtime/Ref.h"

class OrbSymbol;

// The controller's symbols by their full names.
using OrbSymbolMap = std::map<std::string, rt::Ref<OrbSymbol>>;

namespace rt {
class Value;
}

// The dictionary as a script's string map, and a script's map as the dictionary (entries that
// are not symbols are left out; anything but a map gives an empty dictionary).
rt::Value symbolMapToValue(const OrbSymbolMap& dictionary);
OrbSymbolMap symbolMapOf(const rt::Value& value);
