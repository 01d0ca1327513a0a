#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "quorvex/hscript/Syntax.h"
#include "runtime/String.h"

// Tests on tokens used throughout the parser.
namespace quorvex::hscript {

inline bool isTok(const EnumRef& t, Token::Index i) { return isCtor(t.get(), Token::info(), i); }

// The text a TId, TOp, TMeta or TPrepro token holds.
inline std::string_view tokText(const EnumRef& t) {
    const rt::String* s = argOf(*t, 0).asString();
    return s ? s->view() : std::string_view();
}

inline bool isOpTok(const EnumRef& t, std::string_view op) { return isTok(t, Token::TOp) && tokText(t) == op; }
inline bool isIdTok(const EnumRef& t, std::string_view id) { return isTok(t, Token::TId) && tokText(t) == id; }

inline EnumRef idToken(std::string_view id) { return Token::make(Token::TId, rt::Value(id)); }
inline EnumRef opToken(std::string_view op) { return Token::make(Token::TOp, rt::Value(op)); }

// Joins path parts with dots.
inline std::string joinPath(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += '.';
        out += parts[i];
    }
    return out;
}

}  // namespace quorvex::hscript
