#include "platform/display/Shader.h"

#include <cctype>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/ShaderProgram.h"

namespace platform {

namespace {

bool isWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The source with comments blanked out, so commented declarations are not scanned.
std::string withoutComments(const std::string& source) {
    std::string out = source;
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

// Calls f(typeWord, name) for each declaration "<storage> [precision] <type> <name>".
template <class F>
void forEachDeclaration(const std::string& source, std::string_view storage, F&& f) {
    const std::string text = withoutComments(source);
    const std::string_view view(text);
    for (size_t at = view.find(storage); at != std::string_view::npos; at = view.find(storage, at + 1)) {
        const size_t end = at + storage.size();
        if ((at > 0 && isWordChar(view[at - 1])) || end >= view.size() || isWordChar(view[end])) continue;
        size_t pos = end;
        std::string_view type = nextWord(view, pos);
        if (isPrecision(type)) type = nextWord(view, pos);
        const std::string_view name = nextWord(view, pos);
        if (!type.empty() && !name.empty()) f(type, name);
    }
}

using Declarations = std::vector<std::pair<std::string, std::string>>;

// The (type, name) declarations of a source under "attribute" and "uniform", read once per
// distinct source: the engine makes a shader for every image and palette from a few sources.
// Sources scripts make up are as many as they like, so the table starts over when it fills.
class DeclarationCache {
public:
    // Those under "attribute", then those under "uniform".
    using Both = std::pair<Declarations, Declarations>;

    // Shared and never changed, so the table may start over while a shader still reads them.
    std::shared_ptr<const Both> of(const std::string& source) {
        const std::lock_guard lock(mutex_);
        auto found = table_.find(source);
        if (found == table_.end()) {
            if (table_.size() >= kLimit) table_.clear();
            auto read = std::make_shared<Both>();
            const auto into = [](Declarations& list) {
                return [&list](std::string_view t, std::string_view n) { list.emplace_back(t, n); };
            };
            forEachDeclaration(source, "attribute", into(read->first));
            forEachDeclaration(source, "uniform", into(read->second));
            found = table_.emplace(source, std::move(read)).first;
        }
        return found->second;
    }

private:
    static constexpr size_t kLimit = 64;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const Both>> table_;
};

DeclarationCache& declarationCache() {
    static DeclarationCache cache;
    return cache;
}

}  // namespace

Shader::Shader(std::string fragmentSource, std::string vertexSource)
    : fragment_(std::move(fragmentSource)), vertex_(std::move(vertexSource)) {
    scan();
}

Shader::~Shader() = default;

void Shader::programFailed(const std::string&) {}

void Shader::setGlFragmentSource(std::string source) {
    if (source == fragment_.text()) return;
    fragment_ = ShaderSource(std::move(source));
    scan();
}

void Shader::setGlVertexSource(std::string source) {
    if (source == vertex_.text()) return;
    vertex_ = ShaderSource(std::move(source));
    scan();
}

ShaderParameter* Shader::parameter(const std::string& name) const {
    for (const auto& p : parameters_)
        if (p->name() == name) return p.get();
    return nullptr;
}

ShaderInput* Shader::input(const std::string& name) const {
    for (const auto& in : inputs_)
        if (in->name() == name) return in.get();
    return nullptr;
}

void Shader::declare(std::string_view type, std::string_view nameView, bool uniform) {
    const std::string name(nameView);
    if (parameter(name) || input(name)) return;  // declared in both sources: one parameter
    if (type.starts_with("sampler")) {
        if (!uniform) return;
        rt::Ref<ShaderInput> in;
        for (const auto& old : oldInputs_)
            if (old->name() == name) in = old;
        inputs_.push_back(in ? in : rt::make<ShaderInput>(name));
        return;
    }
    auto fresh = rt::make<ShaderParameter>(name, type, uniform);
    for (const auto& old : oldParameters_)
        if (old->name() == name && old->type() == fresh->type() && old->isUniform() == uniform) fresh = old;
    parameters_.push_back(fresh);
}

void Shader::processGLData(const std::string& source, const std::string& storage) {
    const bool uniform = storage == "uniform";
    if (uniform || storage == "attribute") {
        const auto declarations = declarationCache().of(source);
        const Declarations& found = uniform ? declarations->second : declarations->first;
        // Room for them all at once: a palette's shader is made for many notes.
        parameters_.reserve(parameters_.size() + found.size());
        for (const auto& [type, name] : found) declare(type, name, uniform);
        return;
    }
    forEachDeclaration(source, storage, [&](auto t, auto n) { declare(t, n, uniform); });
}

void Shader::scan() {
    oldParameters_ = std::move(parameters_);
    oldInputs_ = std::move(inputs_);
    parameters_.clear();
    inputs_.clear();
    // Held here: a script's processGLData may set other texts while these are scanned.
    const ShaderSource vertex = vertex_, fragment = fragment_;
    processGLData(vertex.text(), "attribute");
    processGLData(vertex.text(), "uniform");
    processGLData(fragment.text(), "uniform");
    // Every shader keeps its lists for its life: no room beyond them, none for the old ones.
    parameters_.shrink_to_fit();
    inputs_.shrink_to_fit();
    oldParameters_ = {};
    oldInputs_ = {};

    ++layoutVersion_;
    lastError_.clear();
}

RT_REFLECT(Shader, "openfl.display.Shader", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<Shader>(a.str(0), a.str(1)); });
    r.property("glFragmentSource", &Shader::glFragmentSource, &Shader::setGlFragmentSource);
    r.property("glVertexSource", &Shader::glVertexSource, &Shader::setGlVertexSource);
    r.method("parameter", &Shader::parameter);
    r.method("input", &Shader::input);
}

}  // namespace platform
