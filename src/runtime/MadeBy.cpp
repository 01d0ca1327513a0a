#include "runtime/MadeBy.h"

#include "runtime/ScriptErrand.h"

namespace rt {

MadeBy::MadeBy() noexcept {
    if (ScriptHost* host = ScriptErrand::currentHost()) mark_ = host->mark();
}

}  // namespace rt
