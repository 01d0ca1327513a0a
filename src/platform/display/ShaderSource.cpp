#include "platform/display/ShaderSource.h"

#include <cctype>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {

struct ShaderSource::Shared {
    std::string text;
    Declarations attributes, uniforms;
};

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source with comments blanked out, so commented declarations are not scanned.
std::string withoutComments(std::string_view source) {
    std::string out(source);
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        if (out[i] == '/' && out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out[i] == '/' && out[i + 1] == '*') {
            size_t end = out.find("*/", i + 2);
            end = end == std::string::npos ? out.size() : end + 2;
            for (; i < end; ++i)
                if (out[i] != '\n') out[i] = ' ';
            --i;
        }
    }
    return out;
}

// Next word at or after `pos`, skipping white space; empty at the end.
std::string_view nextWord(std::string_view text, size_t& pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    const size_t start = pos;
    while (pos < text.size() && isWordChar(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

bool isPrecision(std::string_view w) { return w == "lowp" || w == "mediump" || w == "highp"; }

// The shared texts by content. An entry's key views its own text, and the text's last holder
// removes the entry (unless a newer copy of the same text has taken its place) before freeing it.
class SourceTable {
public:
    using Shared = ShaderSource::Shared;

    std::shared_ptr<const Shared> of(std::string text) {
        const std::lock_guard lock(mutex_);
        const auto found = table_.find(text);
        if (found != table_.end()) {
            if (std::shared_ptr<const Shared> held = found->second.lock()) return held;
            // Its last holder is letting it go: the key views the text about to be freed.
            table_.erase(found);
        }
        auto* owned = new Shared{std::move(text), {}, {}};
        owned->attributes = ShaderSource::read(owned->text, "attribute");
        owned->uniforms = ShaderSource::read(owned->text, "uniform");
        std::shared_ptr<const Shared> shared(owned, [this](const Shared* gone) { release(gone); });
        table_.emplace(std::string_view(owned->text), shared);
        return shared;
    }

private:
    void release(const Shared* gone) {
        {
            const std::lock_guard lock(mutex_);
            const auto found = table_.find(std::string_view(gone->text));
            if (found != table_.end() && found->first.data() == gone->text.data()) table_.erase(found);
        }
        delete gone;
    }

    // Recursive: a shared pointer that fails to make its count frees the text at once, under the
    // lock `of` holds.
    std::recursive_mutex mutex_;
    std::unordered_map<std::string_view, std::weak_ptr<const Shared>> table_;
};

// Never destroyed, so that shaders that outlive the program's statics can still let go.
SourceTable& sourceTable() {
    static auto* table = new SourceTable;
    return *table;
}

}  // namespace

ShaderSource::ShaderSource(std::string text) {
    if (!text.empty()) shared_ = sourceTable().of(std::move(text));
}

const std::string& ShaderSource::text() const {
    static const std::string empty;
    return shared_ ? shared_->text : empty;
}

const ShaderSource::Declarations& ShaderSource::attributes() const {
    static const Declarations none;
    return shared_ ? shared_->attributes : none;
}

const ShaderSource::Declarations& ShaderSource::uniforms() const {
    static const Declarations none;
    return shared_ ? shared_->uniforms : none;
}

ShaderSource::Declaration ShaderSource::Declaration::of(std::string_view name, std::string_view typeWord) {
    return {std::make_shared<const std::string>(name), ShaderParameter::TypeInfo::of(typeWord),
            typeWord.starts_with("sampler")};
}

ShaderSource::Declarations ShaderSource::read(std::string_view source, std::string_view storage) {
    Declarations found;
    const std::string text = withoutComments(source);
    const std::string_view view(text);
    for (size_t at = view.find(storage); at != std::string_view::npos; at = view.find(storage, at + 1)) {
        const size_t end = at + storage.size();
        if ((at > 0 && isWordChar(view[at - 1])) || end >= view.size() || isWordChar(view[end])) continue;
        size_t pos = end;
        std::string_view type = nextWord(view, pos);
        if (isPrecision(type)) type = nextWord(view, pos);
        const std::string_view name = nextWord(view, pos);
        if (type.empty() || name.empty()) continue;
        found.push_back(Declaration::of(name, type));
    }
    return found;
}

}  // namespace platform
