#pragma once

#include <map>
#include <string>

#include "runtime/Ref.h"

class OrbSymbol;

// The controller's symbols by their full names.
using OrbSymbolMap = std::map<std::string, rt::Ref<OrbSymbol>>;
