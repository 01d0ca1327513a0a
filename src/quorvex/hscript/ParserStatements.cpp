// The statement layer: statement ends, keyword dispatch and the control-flow forms.
#include <iterator>
#include <string_view>

#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/SwitchCase.h"
#include "quorvex/hscript/TokenTests.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

EnumRef def(ExprDef::Index i, std::initializer_list<rt::Value> args = {}) { return ExprDef::make(i, args); }

enum class Keyword {
    None, If, Var, Final, While, Do, For, Break, Continue, Else, Inline, Function, Return, New, Throw, Try, Switch,
    Import, Enum, Typedef, Using, Package,
};

// The keyword a name is, found by its length and then its text (a lookup of every name read).
Keyword keywordOf(std::string_view id) {
    struct Entry {
        std::string_view text;
        Keyword keyword;
    };
    static constexpr Entry kByLength[][5] = {
        {}, {},
        {{"if", Keyword::If}, {"do", Keyword::Do}},
        {{"var", Keyword::Var}, {"for", Keyword::For}, {"new", Keyword::New}, {"try", Keyword::Try}},
        {{"else", Keyword::Else}, {"enum", Keyword::Enum}},
        {{"final", Keyword::Final}, {"while", Keyword::While}, {"break", Keyword::Break}, {"throw", Keyword::Throw}, {"using", Keyword::Using}},
        {{"inline", Keyword::Inline}, {"return", Keyword::Return}, {"switch", Keyword::Switch}, {"import", Keyword::Import}},
        {{"typedef", Keyword::Typedef}, {"package", Keyword::Package}},
        {{"continue", Keyword::Continue}, {"function", Keyword::Function}},
    };
    if (id.size() >= std::size(kByLength)) return Keyword::None;
    for (const Entry& e : kByLength[id.size()])
        if (!e.text.empty() && e.text == id) return e.keyword;
    return Keyword::None;
}

}  // namespace

void Parser::parseFullExpr(rt::Array& exprs) {
    ExprRef e = parseExpr();
    auto append = [&exprs](const ExprRef& x) {
        if (x && kindOf(x.get()) != ExprDef::EIgnore) exprs.push(V(x));
    };
    append(e);
    EnumRef tk = token();
    while (isTok(tk, Token::TComma) && kindOf(e.get()) == ExprDef::EVar) {
        e = parseStructure("var");
        append(e);
        tk = token();
    }
    if (isTok(tk, Token::TSemicolon) || isTok(tk, Token::TEof)) return;
    if (isBlock(e.get())) push(tk);
    else unexpected(tk);
}

ExprRef Parser::parseStructure(const std::string& id) {
    const Keyword keyword = keywordOf(id);
    if (keyword == Keyword::None) return nullptr;
    const int32_t p1 = tokenMin;
    switch (keyword) {
        case Keyword::None: break;
        case Keyword::If: return parseIf(p1);
        case Keyword::Var: return parseVar(p1, false);
        case Keyword::Final: return parseVar(p1, true);
        case Keyword::While: {
            ExprRef cond = parseExpr();
            ExprRef body = parseExpr();
            return mk(def(ExprDef::EWhile, {V(cond), V(body)}), p1, pmax(body.get()));
        }
        case Keyword::Do: {
            ExprRef body = parseExpr();
            EnumRef tk = token();
            if (!isIdTok(tk, "while")) unexpected(tk);
            ExprRef cond = parseExpr();
            return mk(def(ExprDef::EDoWhile, {V(cond), V(body)}), p1, pmax(cond.get()));
        }
        case Keyword::For: {
            ensure(Token::shared(Token::TPOpen));
            const std::string name = getIdent();
            ensureToken(idToken("in"));
            ExprRef iterable = parseExpr();
            ensure(Token::shared(Token::TPClose));
            ExprRef body = parseExpr();
            return mk(def(ExprDef::EFor, {V(name), V(iterable), V(body)}), p1, pmax(body.get()));
        }
        case Keyword::Break: return mk(def(ExprDef::EBreak));
        case Keyword::Continue: return mk(def(ExprDef::EContinue));
        case Keyword::Else: unexpected(idToken("else")); return nullptr;
        case Keyword::Inline:
            if (!maybe(idToken("function"))) unexpected(idToken("inline"));
            return parseFunction(tokenMin);
        case Keyword::Function: return parseFunction(p1);
        case Keyword::Return: {
            EnumRef tk = token();
            push(tk);
            ExprRef value = isTok(tk, Token::TSemicolon) ? nullptr : parseExpr();
            return mk(def(ExprDef::EReturn, {V(value)}), p1, value ? value->pmax : tokenMax);
        }
        case Keyword::New: return parseNew(p1);
        case Keyword::Throw: {
            ExprRef value = parseExpr();
            return mk(def(ExprDef::EThrow, {V(value)}), p1, pmax(value.get()));
        }
        case Keyword::Try: return parseTry(p1);
        case Keyword::Switch: return parseSwitch(p1);
        case Keyword::Import: return parseImport();
        case Keyword::Enum: return parseEnum();
        case Keyword::Typedef: return parseTypedef();
        case Keyword::Using: {
            const std::vector<std::string> path = parsePath();
            return mk(def(ExprDef::EUsing, {V(joinPath(path))}));
        }
        case Keyword::Package: return parsePackage();
    }
    return nullptr;
}

ExprRef Parser::parseIf(int32_t p1) {
    ensure(Token::shared(Token::TPOpen));
    ExprRef cond = parseExpr();
    ensure(Token::shared(Token::TPClose));
    ExprRef thenExpr = parseExpr();
    EnumRef tk = token();
    bool semicolon = false;
    if (isTok(tk, Token::TSemicolon)) {
        semicolon = true;
        tk = token();
    }
    ExprRef elseExpr;
    if (isIdTok(tk, "else")) {
        elseExpr = parseExpr();
    } else {
        push(tk);
        if (semicolon) push(Token::shared(Token::TSemicolon));
    }
    return mk(def(ExprDef::EIf, {V(cond), V(thenExpr), V(elseExpr)}), p1, elseExpr ? elseExpr->pmax : tokenMax);
}

ExprRef Parser::parseVar(int32_t p1, bool isFinal) {
    const std::string name = getIdent();
    EnumRef tk = token();
    EnumRef type;
    if (isTok(tk, Token::TDoubleDot) && allowTypes) {
        type = parseType();
        tk = token();
    }
    ExprRef value;
    if (isOpTok(tk, "=")) value = parseExpr();
    else push(tk);
    return mk(def(ExprDef::EVar, {V(name), V(type), V(value), V(isFinal)}), p1, value ? value->pmax : tokenMax);
}

ExprRef Parser::parseFunction(int32_t p1) {
    EnumRef tk = token();
    V name;
    if (isTok(tk, Token::TId)) name = argOf(*tk, 0);
    else push(tk);
    rt::Ref<rt::Record> fn = parseFunctionDecl();
    const V body = fn->get("body");
    return mk(def(ExprDef::EFunction, {fn->get("args"), body, name, fn->get("ret")}), p1, pmax(exprIn(body)));
}

ExprRef Parser::parseNew(int32_t p1) {
    std::vector<std::string> parts{getIdent()};
    for (;;) {
        EnumRef tk = token();
        if (isTok(tk, Token::TDot)) {
            parts.push_back(getIdent());
            continue;
        }
        if (!isTok(tk, Token::TPOpen)) unexpected(tk);
        break;
    }
    rt::Ref<rt::Array> args = parseExprList(Token::shared(Token::TPClose));
    return mk(def(ExprDef::ENew, {V(joinPath(parts)), V(args)}), p1);
}

ExprRef Parser::parseTry(int32_t p1) {
    ExprRef body = parseExpr();
    ensureToken(idToken("catch"));
    ensure(Token::shared(Token::TPOpen));
    const std::string name = getIdent();
    ensure(Token::shared(Token::TDoubleDot));
    EnumRef type;
    if (allowTypes) type = parseType();
    else ensureToken(idToken("Dynamic"));
    ensure(Token::shared(Token::TPClose));
    ExprRef catchBody = parseExpr();
    return mk(def(ExprDef::ETry, {V(body), V(name), V(type), V(catchBody)}), p1, pmax(catchBody.get()));
}

ExprRef Parser::parseSwitch(int32_t p1) {
    ExprRef subject = parseExpr();
    auto cases = rt::make<rt::Array>();
    ExprRef defaultExpr;
    ensure(Token::shared(Token::TBrOpen));
    for (;;) {
        EnumRef tk = token();
        if (isIdTok(tk, "case")) {
            auto c = rt::make<SwitchCase>(rt::make<rt::Array>(), nullptr, nullptr);
            cases->push(V(c));
            for (;;) {
                c->values->push(V(parseExpr()));
                tk = token();
                if (isTok(tk, Token::TComma)) continue;
                if (isTok(tk, Token::TDoubleDot)) break;
                if (isIdTok(tk, "if")) {
                    c->ifExpr = parseExpr();
                    tk = token();
                    if (isTok(tk, Token::TComma)) continue;
                    if (isTok(tk, Token::TDoubleDot)) break;
                }
                unexpected(tk);
                break;
            }
            c->expr = parseCaseBody();
            for (const V& v : c->values->items) {
                const Expr* value = exprIn(v);
                if (kindOf(value) == ExprDef::EIdent && argOf(*value->e, 0).toString() == "_") defaultExpr = c->expr;
            }
            continue;
        }
        if (isIdTok(tk, "default")) {
            if (defaultExpr) unexpected(tk);
            ensure(Token::shared(Token::TDoubleDot));
            defaultExpr = parseCaseBody();
            continue;
        }
        if (isTok(tk, Token::TBrClose) || (resumeErrors && isTok(tk, Token::TEof))) break;
        unexpected(tk);
        break;
    }
    return mk(def(ExprDef::ESwitch, {V(subject), V(cases), V(defaultExpr)}), p1);
}

ExprRef Parser::parseCaseBody() {
    auto exprs = rt::make<rt::Array>();
    for (;;) {
        EnumRef tk = token();
        push(tk);
        if (isIdTok(tk, "case") || isIdTok(tk, "default") || isTok(tk, Token::TBrClose) ||
            (resumeErrors && isTok(tk, Token::TEof)))
            break;
        parseFullExpr(*exprs);
    }
    if (exprs->length() == 1) return ExprRef(exprIn(exprs->items[0]));
    if (exprs->length() == 0) return mk(def(ExprDef::EBlock, {V(exprs)}), tokenMin, tokenMin);
    return mk(def(ExprDef::EBlock, {V(exprs)}), pmin(exprIn(exprs->items.front())), pmax(exprIn(exprs->items.back())));
}

}  // namespace quorvex::hscript
