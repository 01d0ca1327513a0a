#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quorvex/hscript/Syntax.h"
#include "runtime/Record.h"
#include "runtime/String.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript {

// The standard string form of a record of the given fields. Tree values print each other through
// their toString, so the nesting is counted here: past a depth limit (a deep or self-containing
// tree) the text is "..." instead of a stack overflow.
std::string recordText(std::initializer_list<std::pair<rt::Name, rt::Value>> fields);

// The name of the source a node or an error came from: one text, shared by every node a parse
// makes of that source instead of copied into each. Read and written by name as a String field.
class OriginText {
public:
    OriginText() = default;
    OriginText(std::string_view text) : text_(rt::String::make(text)) {}
    OriginText(const std::string& text) : OriginText(std::string_view(text)) {}
    OriginText(const char* text) : OriginText(std::string_view(text)) {}
    explicit OriginText(rt::Ref<rt::String> text) : text_(std::move(text)) {}

    const std::string& str() const noexcept {
        static const std::string none;
        return text_ ? text_->utf8() : none;
    }
    rt::Value value() const { return text_ ? rt::Value(text_) : rt::Value(std::string()); }
    friend bool operator==(const OriginText& a, std::string_view b) noexcept { return a.str() == b; }

private:
    rt::Ref<rt::String> text_;
};

}  // namespace quorvex::hscript

// An origin is read as its String and written from any value as a String field is.
template <>
struct rt::Convert<quorvex::hscript::OriginText> {
    static Value toValue(const quorvex::hscript::OriginText& o) { return o.value(); }
    static quorvex::hscript::OriginText fromValue(const Value& v) { return quorvex::hscript::OriginText(Convert<std::string>::fromValue(v)); }
};

namespace quorvex::hscript {

// The five fields that syntax-tree nodes and errors share: what it is (an enum value) and where
// it came from.
struct SourceSpan {
    SourceSpan() = default;
    SourceSpan(EnumRef e, int32_t pmin, int32_t pmax, OriginText origin, int32_t line)
        : e(std::move(e)), pmin(pmin), pmax(pmax), origin(std::move(origin)), line(line) {}

    // The standard string form of a record of the five fields.
    std::string spanText() const {
        return recordText({{"e", rt::Value(e)}, {"pmin", pmin}, {"pmax", pmax}, {"origin", origin.value()}, {"line", line}});
    }

    EnumRef e;
    int32_t pmin = 0;
    int32_t pmax = 0;
    OriginText origin;
    int32_t line = 0;
};

// By-name access of a class made of a SourceSpan: creation from the five values, the five
// fields and its toString.
template <class T>
void reflectSourceSpan(rt::ClassBuilder<T>& r) {
    r.construct([](rt::Args a) {
        return rt::make<T>(rt::Convert<EnumRef>::fromValue(a.value(0)), a.integer(1), a.integer(2), a.str(3), a.integer(4));
    });
    // (A node's kind is written through the node's own setter, when it has one.)
    if constexpr (requires(T& t) { t.setNodeKind(EnumRef()); }) r.field("e", &T::e, &T::setNodeKind);
    else r.field("e", &T::e);
    r.field("pmin", &T::pmin);
    r.field("pmax", &T::pmax);
    r.field("origin", &T::origin);
    r.field("line", &T::line);
    r.method("toString", &T::toString);
}

}  // namespace quorvex::hscript
