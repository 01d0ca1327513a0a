#pragma once

#include <cstddef>
#include <string_view>

#include "runtime/ScriptWork.h"

namespace rt {

// Searches of text a script asks for: in time linear in the text and the needle, whatever they
// hold, looking at the script's budget as they go (`work`). Positions are bytes; npos for none.

// The first start of `needle` at or after `from`.
size_t findText(std::string_view text, std::string_view needle, size_t from, ScriptWork& work);
// The last start of `needle` at or before `from`.
size_t findLastText(std::string_view text, std::string_view needle, size_t from, ScriptWork& work);

}  // namespace rt
