#include "platform/display/ShaderSource.h"

#include <mutex>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace platform {

namespace {

// The shared texts by content. An entry's key views its own text, and the text's last holder
// removes the entry (unless a newer copy of the same text has taken its place) before freeing it.
class SourceTable {
public:
    std::shared_ptr<const std::string> of(std::string text) {
        const std::lock_guard lock(mutex_);
        const auto found = table_.find(text);
        if (found != table_.end()) {
            if (std::shared_ptr<const std::string> held = found->second.lock()) return held;
            // Its last holder is letting it go: the key views the text about to be freed.
            table_.erase(found);
        }
        const std::string* owned = new std::string(std::move(text));
        std::shared_ptr<const std::string> shared(owned, [this](const std::string* gone) { release(gone); });
        table_.emplace(std::string_view(*owned), shared);
        return shared;
    }

private:
    void release(const std::string* gone) {
        {
            const std::lock_guard lock(mutex_);
            const auto found = table_.find(std::string_view(*gone));
            if (found != table_.end() && found->first.data() == gone->data()) table_.erase(found);
        }
        delete gone;
    }

    // Recursive: a shared pointer that fails to make its count frees the text at once, under the
    // lock `of` holds.
    std::recursive_mutex mutex_;
    std::unordered_map<std::string_view, std::weak_ptr<const std::string>> table_;
};

// Never destroyed, so that shaders that outlive the program's statics can still let go.
SourceTable& sourceTable() {
    static auto* table = new SourceTable;
    return *table;
}

}  // namespace

ShaderSource::ShaderSource(std::string text) {
    if (!text.empty()) text_ = sourceTable().of(std::move(text));
}

const std::string& ShaderSource::text() const {
    static const std::string empty;
    return text_ ? *text_ : empty;
}

}  // namespace platform
