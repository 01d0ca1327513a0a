// The statement layer: statement ends, keyword dispatch and the control-flow forms.
#include <iterator>
#include <string_view>

#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/SwitchCase.h"
#include "quorvex/hscript/TokenTests.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

// Builds a bare syntax node; mk then wraps it with its source range. The empty default serves
// nodes without arguments, such as break.
EnumRef def(ExprDef::Index i, std::initializer_list<rt::Value> args = {}) { return ExprDef::make(i, args); }

// None stands for an ordinary name, on which structure returns null. A new entry needs both a
// branch in keywordOf and a case in structure.
enum class Keyword {
    None, If, Var, Final, While, Do, For, Break, Continue, Else, Inline, Function, Return, New, Throw, Try, Switch,
    Import, Enum, Typedef, Using, Package,
};

// Whether `id` is the keyword `k` (of the same length, known to the compiler).
template <size_t N>
bool spells(std::string_view id, const char (&k)[N]) {
    // N counts the terminating zero of the literal, so N - 1 letters are compared. There is no
    // length check here: id must have at least that many characters, which the switch on size in
    // keywordOf ensures.
    for (size_t i = 0; i < N - 1; ++i)
        if (id[i] != k[i]) return false;
    return true;
}

// The keyword a name is, found by its length and first letter and then its text (a lookup of
// every name read as an expression).
Keyword keywordOf(std::string_view id) {
    // Turns a candidate into a result: the keyword if the whole text matches, otherwise None.
    // "val" gets as far as the "var" candidate and fails on its last letter.
    const auto either = [&]<size_t N>(const char (&k)[N], Keyword w) { return spells(id, k) ? w : Keyword::None; };
    switch (id.size()) {
        case 2:
            // The name "in" also lands here, differs from "if" in its second letter and so yields
            // None. The for loop checks for it as a plain identifier.
            if (id[0] == 'i') return either("if", Keyword::If);
            if (id[0] == 'd') return either("do", Keyword::Do);
            break;
        case 3:
            switch (id[0]) {
                case 'v': return either("var", Keyword::Var);
                case 'f': return either("for", Keyword::For);
                case 'n': return either("new", Keyword::New);
                case 't': return either("try", Keyword::Try);
                default: break;
            }
            break;
        case 4:
            if (id[0] != 'e') break;
            // Both four-letter keywords start with e, so the second letter picks the candidate.
            // "each" is compared with "enum" and rejected.
            if (id[1] == 'l') return either("else", Keyword::Else);
            return either("enum", Keyword::Enum);
        case 5:
            switch (id[0]) {
                case 'f': return either("final", Keyword::Final);
                case 'w': return either("while", Keyword::While);
                case 'b': return either("break", Keyword::Break);
                case 't': return either("throw", Keyword::Throw);
                case 'u': return either("using", Keyword::Using);
                default: break;
            }
            break;
        case 6:
            switch (id[0]) {
                // The second letter separates the two candidates: "insert" is compared with
                // "inline" and fails at its third letter.
                case 'i': return id[1] == 'n' ? either("inline", Keyword::Inline) : either("import", Keyword::Import);
                case 'r': return either("return", Keyword::Return);
                case 's': return either("switch", Keyword::Switch);
                default: break;
            }
            break;
        case 7:
            if (id[0] == 't') return either("typedef", Keyword::Typedef);
            if (id[0] == 'p') return either("package", Keyword::Package);
            break;
        case 8:
            if (id[0] == 'c') return either("continue", Keyword::Continue);
            if (id[0] == 'f') return either("function", Keyword::Function);
            break;
        default: break;
    }
    return Keyword::None;
}

}  // namespace

// Parses one statement with its terminator and appends the result to exprs. One call can add
// several entries, since "var a = 1, b = 2;" gives two variable nodes, or none when the expression
// is an EIgnore node.
void Parser::parseFullExpr(rt::Array& exprs) {
    ExprRef e = parseExpr();
    auto append = [&exprs](const ExprRef& x) {
        if (x && kindOf(x.get()) != ExprDef::EIgnore) exprs.push(V(x));
    };
    append(e);
    EnumRef tk = token();
    while (isTok(tk, Token::TComma) && kindOf(e.get()) == ExprDef::EVar) {
        // The names after a comma have no keyword of their own, so the var form is entered
        // directly. The comma has this meaning only after a variable declaration.
        e = structure("var");
        append(e);
        tk = token();
    }
    if (isTok(tk, Token::TSemicolon) || isTok(tk, Token::TEof)) return;
    // A block needs no semicolon, so the token just read already belongs to what follows and is
    // returned. After other expressions a missing semicolon is reported.
    if (isBlock(e.get())) giveBack(std::move(tk));
    else unexpected(tk);
}

// Takes a std::string for the by-name binding and forwards to the string_view version used inside
// the parser.
ExprRef Parser::parseStructure(const std::string& id) { return structure(id); }

// Parses the form that starts with the keyword id, which has already been consumed. A null result
// for an ordinary name means that no token was read.
ExprRef Parser::structure(std::string_view id) {
    const Keyword keyword = keywordOf(id);
    if (keyword == Keyword::None) return nullptr;
    // Saved before anything else is read, because tokenMin moves with the tokens and the node must
    // start at its keyword.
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
            // The word after the body must be while; the condition that follows is stored ahead of
            // the body in the node, as for a while loop.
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
        // parseIf consumes the else that belongs to it, so one arriving here has no matching if.
        case Keyword::Else: unexpected(idToken("else")); return nullptr;
        case Keyword::Inline:
            // Inline is accepted only directly before function, and maybe consumes that second
            // word. The resulting node does not record the inline.
            if (!maybe(idToken("function"))) unexpected(idToken("inline"));
            return parseFunction(tokenMin);
        case Keyword::Function: return parseFunction(p1);
        case Keyword::Return: {
            EnumRef tk = token();
            // The token is only peeked at. For "return;" the value is null and the semicolon stays
            // for parseFullExpr to consume.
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

// The condition must stand in parentheses, unlike that of while, which is read as a plain
// expression.
ExprRef Parser::parseIf(int32_t p1) {
    ensure(Token::shared(Token::TPOpen));
    ExprRef cond = parseExpr();
    ensure(Token::shared(Token::TPClose));
    ExprRef thenExpr = parseExpr();
    EnumRef tk = token();
    bool semicolon = false;
    // A semicolon may stand before else, as in "if (a) b; else c", so two tokens of lookahead may
    // be needed to find the else.
    if (isTok(tk, Token::TSemicolon)) {
        semicolon = true;
        tk = token();
    }
    ExprRef elseExpr;
    if (isIdTok(tk, "else")) {
        elseExpr = parseExpr();
    } else {
        // Without an else both tokens go back, the later one first, so that the semicolon is read
        // before the token that followed it.
        giveBack(std::move(tk));
        if (semicolon) giveBack(Token::shared(Token::TSemicolon));
    }
    return mk(def(ExprDef::EIf, {V(cond), V(thenExpr), V(elseExpr)}), p1, elseExpr ? elseExpr->pmax : tokenMax);
}

ExprRef Parser::parseVar(int32_t p1, bool isFinal) {
    const std::string name = getIdent();
    EnumRef tk = token();
    EnumRef type;
    // With types disallowed the colon is not consumed here; it is pushed back below and left to
    // the caller.
    if (isTok(tk, Token::TDoubleDot) && allowTypes) {
        type = parseType();
        tk = token();
    }
    ExprRef value;
    // Without an initializer the value stays null and the token is returned, which lets
    // parseFullExpr see a comma or semicolon.
    if (isOpTok(tk, "=")) value = parseExpr();
    else push(tk);
    return mk(def(ExprDef::EVar, {V(name), V(type), V(value), V(isFinal)}), p1, value ? value->pmax : tokenMax);
}

ExprRef Parser::parseFunction(int32_t p1) {
    EnumRef tk = token();
    // Stays null for an anonymous function, where the token just read is pushed back for
    // functionParts.
    V name;
    if (isTok(tk, Token::TId)) name = argOf(*tk, 0);
    else push(tk);
    FunctionParts fn = functionParts();
    // Taken before the next statement moves the body out of fn, after which it could no longer be
    // read from there.
    const int32_t end = pmax(fn.body.get());
    return mk(def(ExprDef::EFunction, {V(std::move(fn.args)), V(std::move(fn.body)), name, std::move(fn.ret)}), p1, end);
}

ExprRef Parser::parseNew(int32_t p1) {
    // Collects a dotted class name up to the opening parenthesis: "new a.b.C(1)" gives a, b, C,
    // which are joined into one path. The argument list then starts after that parenthesis and
    // runs to the closing one.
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

// Expects exactly one catch clause, with a name and a type in parentheses.
ExprRef Parser::parseTry(int32_t p1) {
    ExprRef body = parseExpr();
    ensureToken(idToken("catch"));
    ensure(Token::shared(Token::TPOpen));
    const std::string name = getIdent();
    ensure(Token::shared(Token::TDoubleDot));
    EnumRef type;
    // With types disallowed only the word Dynamic is accepted after the colon, and the type in the
    // node stays null.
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
            // Collects the values of one case up to the colon. "case 1, 2 if (x):" stores the
            // values 1 and 2 and the guard x; a single guard field serves the whole case.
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
            // An underscore among the values makes this body the default too, so "case _: f()"
            // appears both in the cases and as the default. This has to follow parseCaseBody,
            // which supplies the expression shared by both.
            for (const V& v : c->values->items) {
                const Expr* value = exprIn(v);
                if (kindOf(value) == ExprDef::EIdent && argOf(*value->e, 0).toString() == "_") defaultExpr = c->expr;
            }
            continue;
        }
        if (isIdTok(tk, "default")) {
            // Reports a second default, and also a default written after an underscore case.
            if (defaultExpr) unexpected(tk);
            ensure(Token::shared(Token::TDoubleDot));
            defaultExpr = parseCaseBody();
            continue;
        }
        // When errors are being resumed, the end of input closes an unfinished switch just as the
        // brace does.
        if (isTok(tk, Token::TBrClose) || (resumeErrors && isTok(tk, Token::TEof))) break;
        unexpected(tk);
        break;
    }
    return mk(def(ExprDef::ESwitch, {V(subject), V(cases), V(defaultExpr)}), p1);
}

// Gathers statements until the next case, default or closing brace, and leaves that token for
// parseSwitch.
ExprRef Parser::parseCaseBody() {
    auto exprs = rt::make<rt::Array>();
    for (;;) {
        EnumRef tk = token();
        // Pushed back before the test, so the token is available both to parseSwitch after the
        // loop and to parseFullExpr within it.
        push(tk);
        if (isIdTok(tk, "case") || isIdTok(tk, "default") || isTok(tk, Token::TBrClose) ||
            (resumeErrors && isTok(tk, Token::TEof)))
            break;
        parseFullExpr(*exprs);
    }
    // A single statement is returned as it is, without a block around it.
    if (exprs->length() == 1) return ExprRef(exprIn(exprs->items[0]));
    // An empty body still yields a block rather than null. There is no statement to take a range
    // from, so it gets zero width at the current token.
    if (exprs->length() == 0) return mk(def(ExprDef::EBlock, {V(exprs)}), tokenMin, tokenMin);
    return mk(def(ExprDef::EBlock, {V(exprs)}), pmin(exprIn(exprs->items.front())), pmax(exprIn(exprs->items.back())));
}

}  // namespace quorvex::hscript
