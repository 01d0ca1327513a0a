#include "quorvex/hscript/Parser.h"

#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/TokenPos.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace quorvex::hscript {

Parser::Parser()
    : opPriority(rt::make<rt::StringMap>()),
      opRightAssoc(rt::make<rt::StringMap>()),
      preprocesorValues(rt::make<rt::StringMap>()) {
    static const std::vector<std::vector<const char*>> levels = {
        {"%"},
        {"*", "/"},
        {"+", "-"},
        {"<<", ">>", ">>>"},
        {"|", "&", "^"},
        {"==", "!=", ">", "<", ">=", "<="},
        {"..."},
        {"&&"},
        {"||"},
        {"=", "+=", "-=", "*=", "/=", "%=", "?\?=", "<<=", ">>=", ">>>=", "|=", "&=", "^=", "=>"},
        {"->"},
    };
    for (size_t level = 0; level < levels.size(); ++level) {
        for (const char* op : levels[level]) {
            opPriority->set(op, rt::Value(static_cast<int32_t>(level)));
            if (level == 9) opRightAssoc->set(op, rt::Value(true));
        }
    }
    opPriority->set("!", rt::Value(-2));
    opPriority->set("++", rt::Value(-1));
    opPriority->set("--", rt::Value(-1));
    opPriority->set("~", rt::Value(-2));
}

int32_t Parser::priority(const std::string& op) const {
    if (!opPriority->exists(op)) return kNoPriority;
    return opPriority->get(op).toInt();
}

bool Parser::rightAssoc(const std::string& op) const { return opRightAssoc->get(op).toBool(); }

void Parser::initParser(const std::string& originName) {
    preprocStack.clear();
    origin = originName;
    readPos = 0;
    tokenMin = tokenMax = oldTokenMin = oldTokenMax = 0;
    tokens_.clear();
    char_ = -1;
    ops_.fill(false);
    idents_.fill(false);
    for (unsigned char c : opChars)
        if (c < 128) ops_[c] = true;
    for (unsigned char c : identChars)
        if (c < 128) idents_[c] = true;
    uid = 0;
    depth_ = 0;
    numberMax_ = -1;
}

ExprRef Parser::parseString(const std::string& s, const std::string& originName) {
    initParser(originName);
    input = rt::String::make(s);
    readPos = 0;
    auto exprs = rt::make<rt::Array>();
    for (;;) {
        EnumRef tk = token();
        if (tk == Token::shared(Token::TEof)) break;
        push(tk);
        parseFullExpr(*exprs);
    }
    if (exprs->length() == 1) return ExprRef(exprs->items[0].as<Expr>());
    return mk(ExprDef::make(ExprDef::EBlock, {rt::Value(exprs)}), 0);
}

// --- tokens ----------------------------------------------------------------------------------

EnumRef Parser::token() {
    if (!tokens_.empty()) {
        Pending p = std::move(tokens_.front());
        tokens_.pop_front();
        tokenMin = p.min;
        tokenMax = p.max;
        return std::move(p.t);
    }
    oldTokenMin = tokenMin;
    oldTokenMax = tokenMax;
    tokenMin = char_ < 0 ? readPos : rt::wrapSub(readPos, 1);
    EnumRef t = _token();
    if (numberMax_ >= 0) {
        tokenMax = numberMax_;
        numberMax_ = -1;
    } else {
        tokenMax = rt::wrapSub(readPos, char_ < 0 ? 1 : 2);
    }
    return t;
}

void Parser::push(const EnumRef& tk) {
    if (rt::deref(tk).enumInfo != Token::info()) rt::throwInvalidCast();
    tokens_.push_front({tk, tokenMin, tokenMax});
    tokenMin = oldTokenMin;
    tokenMax = oldTokenMax;
}

EnumRef Parser::popPending() {
    if (tokens_.empty()) return nullptr;
    return token();
}

void Parser::ensure(const EnumRef& tk) {
    EnumRef t = token();
    if (t != tk) unexpected(t);
}

void Parser::ensureToken(const EnumRef& tk) {
    EnumRef t = token();
    if (!rt::Value(t).equals(rt::Value(tk))) unexpected(t);
}

bool Parser::maybe(const EnumRef& tk) {
    EnumRef t = token();
    if (rt::Value(t).equals(rt::Value(tk))) return true;
    push(t);
    return false;
}

std::string Parser::getIdent() { return extractIdent(token()); }

std::string Parser::extractIdent(const EnumRef& tk) {
    if (isCtor(tk.get(), Token::info(), Token::TId)) return argOf(*tk, 0).toString();
    unexpected(tk);
    return {};
}

std::string Parser::constString(const EnumRef& c) {
    const rt::EnumValue& v = rt::deref(c);
    return argOf(v, 0).toString();
}

std::string Parser::tokenString(const EnumRef& tk) {
    const rt::EnumValue& t = rt::deref(tk);
    switch (t.index) {
        case Token::TEof: return "<eof>";
        case Token::TConst: return constString(EnumRef(argOf(t, 0).asEnumValue()));
        case Token::TId:
        case Token::TOp: return argOf(t, 0).toString();
        case Token::TPOpen: return "(";
        case Token::TPClose: return ")";
        case Token::TBrOpen: return "{";
        case Token::TBrClose: return "}";
        case Token::TDot: return ".";
        case Token::TComma: return ",";
        case Token::TSemicolon: return ";";
        case Token::TBkOpen: return "[";
        case Token::TBkClose: return "]";
        case Token::TQuestion: return "?";
        case Token::TDoubleDot: return ":";
        case Token::TQuestionDot: return "?.";
        case Token::TMeta: return "@" + argOf(t, 0).toString();
        case Token::TPrepro: return "#" + argOf(t, 0).toString();
        default: return {};
    }
}

// --- errors ----------------------------------------------------------------------------------

void Parser::error(const EnumRef& err, int32_t errMin, int32_t errMax) {
    if (resumeErrors) return;
    rt::make<Error>(err, errMin, errMax, origin, line)->raise();
}

void Parser::unexpected(const EnumRef& tk) {
    error(ErrorDef::make(ErrorDef::EUnexpected, rt::Value(tokenString(tk))), tokenMin, tokenMax);
}

void Parser::invalidChar(int32_t c) { invalidCharAt(c, rt::wrapSub(readPos, 1)); }

void Parser::invalidCharAt(int32_t c, int32_t pos) { error(ErrorDef::make(ErrorDef::EInvalidChar, rt::Value(c)), pos, pos); }

Parser::Nest::Nest(Parser& p) : p_(p) {
    if (p_.depth_ >= kMaxDepth) p_.tooDeep();
    ++p_.depth_;
}

void Parser::tooDeep() {
    // Raised even with resumeErrors: going on would exhaust the stack.
    rt::make<Error>(ErrorDef::make(ErrorDef::ECustom, rt::Value("Nesting too deep")), tokenMin, tokenMax, origin, line)
        ->raise();
}

// --- by-name views of internal state ---------------------------------------------------------

rt::Value Parser::charSetValue(const CharSet& set) {
    auto map = rt::make<rt::IntMap>();
    for (size_t c = 0; c < set.size(); ++c)
        if (set[c]) map->set(static_cast<int32_t>(c), rt::Value(true));
    return rt::Value(map);
}

rt::Value Parser::tokensValue() const {
    auto list = rt::make<rt::Array>();
    for (const Pending& p : tokens_) list->push(rt::Value(rt::make<TokenPos>(p.t, p.min, p.max)));
    return rt::Value(list);
}

}  // namespace quorvex::hscript
