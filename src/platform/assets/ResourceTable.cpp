/*
 * Looks names up by a linear search over the table; `get` copies the block found, `find` only
 * points at it.
 */
#include "platform/assets/ResourceTable.h"

#include <algorithm>

namespace platform {

namespace {

const ResourceTable::Entry* entryNamed(std::string_view name) {
    const auto all = ResourceTable::entries();
    const auto it = std::find_if(all.begin(), all.end(), [&](const ResourceTable::Entry& e) { return e.name == name; });
    // The span does not own the entries, so this pointer outlives `all`. The null result lets
    // callers tell an unknown name from an empty block.
    return it == all.end() ? nullptr : &*it;
}

}  // namespace

rt::Ref<rt::Bytes> ResourceTable::get(std::string_view name) {
    const Entry* entry = entryNamed(name);
    if (!entry) return nullptr;
    const auto* bytes = reinterpret_cast<const uint8_t*>(entry->data);
    return rt::make<rt::Bytes>(std::vector<uint8_t>(bytes, bytes + entry->size));
}

std::span<const uint8_t> ResourceTable::find(std::string_view name) {
    const Entry* entry = entryNamed(name);
    if (!entry) return {};
    return {reinterpret_cast<const uint8_t*>(entry->data), entry->size};
}

}  // namespace platform
