#include "platform/assets/ResourceTable.h"

#include <algorithm>

namespace platform {

rt::Ref<rt::Bytes> ResourceTable::get(std::string_view name) {
    const auto all = entries();
    const auto it = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return e.name == name; });
    if (it == all.end()) return nullptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(it->data);
    return rt::make<rt::Bytes>(std::vector<uint8_t>(bytes, bytes + it->size));
}

}  // namespace platform
