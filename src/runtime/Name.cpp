#include "runtime/Name.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "runtime/ScriptMemory.h"

namespace rt {
namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

// Every interned text lives here for the life of the program; node-based storage keeps the
// addresses that Names hold stable. A text first interned during a script call (a field name the
// script made up) is charged to the scripts' memory for good, as its storage is allocated, since it
// is never given back: a script making names without end is stopped at the bound instead of
// growing the game's memory. It is never refused here, since names are also made for the game's
// own tables on first use, where no error may be raised: the interpreters refuse a script past the
// bound at their next regular look (ScriptMemory::checkHeld).
class InternTable {
public:
    const std::string* find(std::string_view text) const {
        std::shared_lock lock(mutex_);
        auto it = texts_.find(text);
        return it == texts_.end() ? nullptr : &*it;
    }
    const std::string* intern(std::string_view text) {
        if (const std::string* found = find(text)) return found;
        const ScriptMemory::Unrefused unrefused;
        std::unique_lock lock(mutex_);
        return &*texts_.emplace(text).first;
    }

private:
    mutable std::shared_mutex mutex_;
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts_;
};

InternTable& table() {
    static InternTable* t = new InternTable();  // never destroyed: Names outlive static teardown
    return *t;
}

const std::string* emptyText() {
    static const std::string* e = new std::string();
    return e;
}

// The texts a thread interned last, by their hash, in front of the shared table and its lock: the
// same few names are made again and again (by the script compiler, by lookups of members by
// name). Interned texts live for the life of the program, so a cached one stays valid.
const std::string* interned(std::string_view text) {
    static constexpr size_t kCached = 1024;
    static constinit thread_local const std::string* cache[kCached] = {};
    const std::string*& slot = cache[std::hash<std::string_view>()(text) % kCached];
    if (slot && std::string_view(*slot) == text) return slot;
    slot = table().intern(text);
    return slot;
}

}  // namespace

Name::Name() noexcept : text_(emptyText()) {}

Name::Name(std::string_view text) : text_(text.empty() ? emptyText() : interned(text)) {}

Name Name::find(std::string_view text) {
    Name n;
    if (!text.empty())
        if (const std::string* found = table().find(text)) n.text_ = found;
    return n;
}

}  // namespace rt
