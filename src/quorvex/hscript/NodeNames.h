#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "runtime/Name.h"
#include "runtime/String.h"
#include "runtime/Value.h"

namespace quorvex::hscript {

namespace detail {
// The names of the texts read last, by the address of the text: each compile and walk of a body
// reads the names of its nodes again, and a node's name is one text shared by every node made of
// the same token. The text itself is compared too, as the address may be another text's by now.
struct NameRead {
    const rt::String* text = nullptr;
    std::optional<rt::Name> name;
};
inline constinit thread_local std::array<NameRead, 64> namesRead{};
}  // namespace detail

// The name a node's text argument holds, read where the text lies (anything else by its text form).
inline rt::Name nameOf(const rt::Value& v) {
    if (!v.isString()) return rt::Name(v.toString());
    const rt::String* s = v.asString();
    detail::NameRead& read = detail::namesRead[(reinterpret_cast<uintptr_t>(s) >> 5) % detail::namesRead.size()];
    if (read.text == s && read.name->str() == s->view()) return *read.name;
    read.name = rt::Name(s->view());
    read.text = s;
    return *read.name;
}

}  // namespace quorvex::hscript
