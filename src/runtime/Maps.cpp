/*
 * Keeps the per-thread write counts and the process-wide layout numbers that maps use, and hashes
 * and compares object keys so that equal enum values find one entry.
 */
#include "runtime/Maps.h"

#include <atomic>

#include "runtime/Enum.h"

namespace rt {

constinit thread_local uint64_t watchedMapWrites = 0;
constinit thread_local uint64_t apartMapWrites = 0;

uint64_t KeySite::nextLayout() noexcept {
    static std::atomic<uint64_t> last{0};
    // The first number given is 1, which leaves 0 to OrderedMap's kUnnamed.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

size_t ObjectKeyHash::operator()(const Ref<Object>& key) const noexcept {
    if (key && key->valueKind() == ValueKind::EnumValue) {
        const auto& e = static_cast<const EnumValue&>(*key);
        // The arguments are left out, so values of one constructor share a hash and ObjectKeyEqual
        // tells them apart.
        return std::hash<const void*>()(e.enumInfo) ^ (std::hash<int32_t>()(e.index) << 1);
    }
    return std::hash<Ref<Object>>()(key);
}

bool ObjectKeyEqual::operator()(const Ref<Object>& a, const Ref<Object>& b) const noexcept {
    if (a == b) return true;
    if (!a || !b || a->valueKind() != ValueKind::EnumValue || b->valueKind() != ValueKind::EnumValue) return false;
    return Value(a).equals(Value(b));
}

}  // namespace rt
