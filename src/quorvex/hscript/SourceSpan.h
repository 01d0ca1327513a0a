#pragma once

#include <cstdint>
#include <string>

#include "quorvex/hscript/Syntax.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace quorvex::hscript {

// The standard string form of a record of the given fields. Tree values print each other through
// their toString, so the nesting is counted here: past a depth limit (a deep or self-containing
// tree) the text is "..." instead of a stack overflow.
std::string recordText(std::initializer_list<std::pair<rt::Name, rt::Value>> fields);

// The five fields that syntax-tree nodes and errors share: what it is (an enum value) and where
// it came from.
struct SourceSpan {
    SourceSpan() = default;
    SourceSpan(EnumRef e, int32_t pmin, int32_t pmax, std::string origin, int32_t line)
        : e(std::move(e)), pmin(pmin), pmax(pmax), origin(std::move(origin)), line(line) {}

    // The standard string form of a record of the five fields.
    std::string spanText() const {
        return recordText({{"e", rt::Value(e)}, {"pmin", pmin}, {"pmax", pmax}, {"origin", rt::Value(origin)}, {"line", line}});
    }

    // The origin's text when it is not held in place (make charges it with the node).
    size_t heldBytes() const noexcept { return origin.capacity() > std::string().capacity() ? origin.capacity() + 1 : 0; }

    EnumRef e;
    int32_t pmin = 0;
    int32_t pmax = 0;
    std::string origin;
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
