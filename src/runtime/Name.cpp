#include "runtime/Name.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_set>

namespace rt {
namespace {

struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
};

// Every interned text lives here for the life of the program; node-based storage keeps the
// addresses that Names hold stable.
class InternTable {
public:
    const std::string* find(std::string_view text) const {
        std::shared_lock lock(mutex_);
        auto it = texts_.find(text);
        return it == texts_.end() ? nullptr : &*it;
    }
    const std::string* intern(std::string_view text) {
        if (const std::string* found = find(text)) return found;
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

}  // namespace

Name::Name() noexcept : text_(emptyText()) {}

Name::Name(std::string_view text) : text_(text.empty() ? emptyText() : table().intern(text)) {}

Name Name::find(std::string_view text) {
    Name n;
    if (!text.empty())
        if (const std::string* found = table().find(text)) n.text_ = found;
    return n;
}

}  // namespace rt
