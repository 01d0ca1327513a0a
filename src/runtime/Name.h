#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rt {

// An interned identifier (field, method, class name). Two Names are equal exactly when their
// pointers are, so lookups hash and compare a pointer, never the text.
class Name {
public:
    Name() noexcept;  // the empty name
    Name(std::string_view text);
    Name(const char* text) : Name(std::string_view(text)) {}
    Name(const std::string& text) : Name(std::string_view(text)) {}

    const std::string& str() const noexcept { return *text_; }
    const char* c_str() const noexcept { return text_->c_str(); }
    bool empty() const noexcept { return text_->empty(); }
    bool operator==(const Name& o) const noexcept { return text_ == o.text_; }
    size_t hash() const noexcept { return std::hash<const void*>()(text_); }

    // The Name for `text` if it was ever interned, else the empty name (no interning).
    static Name find(std::string_view text);

private:
    const std::string* text_;
};

}  // namespace rt

template <>
struct std::hash<rt::Name> {
    size_t operator()(const rt::Name& n) const noexcept { return n.hash(); }
};
