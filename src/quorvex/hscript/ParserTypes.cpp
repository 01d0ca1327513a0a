// Type annotations, dotted paths, function signatures and metadata.
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/TokenTests.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

// Takes the vector by value and moves it into the new array, so the items are not copied a second
// time.
rt::Ref<rt::Array> listOf(std::vector<V> items) { return rt::make<rt::Array>(std::move(items)); }

rt::Ref<rt::Array> stringList(const std::vector<std::string>& items) {
    auto list = rt::make<rt::Array>();
    for (const std::string& s : items) list->push(V(s));
    return list;
}

// params may be a null reference: parseMetaArgs returns null for a name without parentheses and an
// empty array for empty ones.
rt::Ref<rt::Record> metaEntry(const std::string& name, rt::Ref<rt::Array> params) {
    return rt::make<rt::Record>(rt::Record::Fields{{"name", V(name)}, {"params", V(params)}});
}

}  // namespace

// Reads one whole type, choosing by its first token: an identifier starts a dotted path, while an
// opening parenthesis or brace goes to parseParenType or parseAnonType, which expect that token to
// be consumed already. A following arrow or ampersand is taken in too, so callers get the complete
// type. Any other first token is reported and gives null.
EnumRef Parser::parseType() {
    Nest nest(*this);
    EnumRef tk = token();
    switch (tk->index) {
        case Token::TId: {
            push(tk);
            std::vector<std::string> path = parsePath();
            // The last part is the type name and the rest its package: a.b.C gives name C and pack
            // [a, b]. The name is copied because pop_back destroys the element it came from.
            const std::string name = path.back();
            path.pop_back();
            V params;
            tk = token();
            if (isOpTok(tk, "<")) {
                auto list = rt::make<rt::Array>();
                params = V(list);
                for (;;) {
                    list->push(V(parseType()));
                    tk = token();
                    if (isTok(tk, Token::TComma)) continue;
                    if (isTok(tk, Token::TOp)) {
                        const std::string_view op = tokText(tk);
                        if (op == ">") break;
                        // In Array<Array<Int>> the inner list meets >> and ends there, leaving one
                        // > queued. The outer list then reads that > as its own end.
                        if (!op.empty() && op[0] == '>') {
                            // The lexer read ">>" or ">=" as one operator: the rest is read next.
                            tokens_.insert(tokens_.begin(), {opToken(op.substr(1)), tokenMin + 1, tokenMax});
                            break;
                        }
                    }
                    unexpected(tk);
                    break;
                }
            } else {
                push(tk);
            }
            auto ref = rt::make<rt::Record>(rt::Record::Fields{{"pack", V(stringList(path))}, {"name", V(name)}, {"params", params}, {"sub", V()}});
            return parseTypeNext(CType::make(CType::CTPath, {V(ref)}));
        }
        case Token::TPOpen: return parseParenType();
        case Token::TBrOpen: return parseAnonType();
        default: unexpected(tk); return nullptr;
    }
}

// Tells three forms apart by looking two tokens past the opening parenthesis: named arguments as
// in (x:Int)->Void, a list of types as in (Int, String)->Void, and a single type in plain
// parentheses. An immediate closing parenthesis counts as an empty argument list.
EnumRef Parser::parseParenType() {
    EnumRef a = token();
    EnumRef b = token();
    // Put back in reverse, so that a is read again before b.
    push(b);
    push(a);
    auto args = rt::make<rt::Array>();
    if (isTok(a, Token::TPClose) || (isTok(a, Token::TId) && isTok(b, Token::TDoubleDot))) {
        const rt::Ref<rt::Array> named = parseFunctionArgs();
        for (const V& item : named->items) {
            const rt::Record& arg = rt::deref(item.asRecord());
            // parseFunctionArgs also serves real functions and accepts default values there; in a
            // type one is reported, at the value's own position.
            if (const Expr* value = exprIn(arg.get("value")))
                error(ErrorDef::make(ErrorDef::ECustom, V("Default values not allowed in function types")), value->pmin,
                      value->pmax);
            V type = arg.get("t");
            // The optional mark moves into the type: in (x:Int, ?y:Int) the second argument
            // becomes CTNamed(y, CTOpt(Int)).
            if (arg.get("opt").toBool()) type = V(CType::make(CType::CTOpt, {type}));
            args->push(V(CType::make(CType::CTNamed, {arg.get("name"), type})));
        }
    } else {
        EnumRef t = parseType();
        EnumRef tk = token();
        if (isTok(tk, Token::TComma)) {
            args->push(V(t));
            do args->push(V(parseType()));
            while (maybe(Token::shared(Token::TComma)));
            ensure(Token::shared(Token::TPClose));
        } else if (isTok(tk, Token::TPClose)) {
            // One type in parentheses keeps a CTParent wrapper. In Int->(Int->Int) that wrapper
            // stops parseTypeNext from merging the inner function's argument into the outer list.
            return parseTypeNext(CType::make(CType::CTParent, {V(t)}));
        } else {
            unexpected(tk);
            return nullptr;
        }
    }
    EnumRef tk = token();
    if (!isOpTok(tk, "->")) unexpected(tk);
    EnumRef ret = parseType();
    return CType::make(CType::CTFun, {V(args), V(ret)});
}

EnumRef Parser::parseAnonType() {
    auto fields = rt::make<rt::Array>();
    auto bases = rt::make<rt::Array>();
    // Metadata waiting for the next field, null while there is none. addField hands it over and
    // clears it, so one field's metadata does not reach the next.
    rt::Ref<rt::Array> meta;
    auto addField = [&](const std::string& name, const EnumRef& type) {
        fields->push(V(rt::make<rt::Record>(rt::Record::Fields{{"name", V(name)}, {"t", V(type)}, {"meta", V(meta)}})));
        meta = nullptr;
    };
    // After a member of the plain form: a comma goes on, a closing brace ends the type.
    auto memberEnd = [&]() {
        EnumRef tk = token();
        if (isTok(tk, Token::TComma)) return false;
        if (isTok(tk, Token::TBrClose)) return true;
        unexpected(tk);
        return false;
    };
    for (bool done = false; !done;) {
        EnumRef tk = token();
        switch (tk->index) {
            case Token::TId:
                // The var form ends in a semicolon and goes round again, so a closing brace after
                // it is met in the default branch.
                if (tokText(tk) == "var") {
                    const std::string name = getIdent();
                    ensure(Token::shared(Token::TDoubleDot));
                    EnumRef type = parseType();
                    ensure(Token::shared(Token::TSemicolon));
                    addField(name, type);
                } else {
                    const std::string name(tokText(tk));
                    ensure(Token::shared(Token::TDoubleDot));
                    addField(name, parseType());
                    done = memberEnd();
                }
                break;
            case Token::TOp:
                if (tokText(tk) == ">") {
                    // Saved before parseType moves the token position on, so that the error points
                    // at the > sign.
                    const int32_t opMin = tokenMin, opMax = tokenMax;
                    EnumRef base = parseType();
                    // Only a path can be extended, and its path record is stored, not the type: {
                    // > Base, x:Int } gives one base record and one field.
                    if (isCtor(base.get(), CType::info(), CType::CTPath)) bases->push(argOf(*base, 0));
                    else error(ErrorDef::make(ErrorDef::EUnexpected, V(">")), opMin, opMax);
                    done = memberEnd();
                    break;
                }
                [[fallthrough]];
            default:
                if (isTok(tk, Token::TMeta)) {
                    if (!meta) meta = rt::make<rt::Array>();
                    meta->push(V(metaEntry(std::string(tokText(tk)), parseMetaArgs())));
                    break;
                }
                if (isTok(tk, Token::TBrClose)) {
                    done = true;
                    break;
                }
                rt::callValue(rt::Log::trace(),
                              V("Unexpected token " + V(tk).toString() + " in a structure type; fields " +
                                V(fields).toString() + ", extensions " + V(bases).toString()),
                              V(rt::make<rt::Record>(rt::Record::Fields{{"fileName", V("quorvex/hscript/Parser")},
                                                                  {"lineNumber", V(line)},
                                                                  {"className", V("quorvex.hscript.Parser")},
                                                                  {"methodName", V("parseType")}})));
                unexpected(tk);
                done = true;
                break;
        }
    }
    if (bases->length() > 0) return parseTypeNext(CType::make(CType::CTExtend, {V(bases), V(fields)}));
    return parseTypeNext(CType::make(CType::CTAnon, {V(fields)}));
}

// Completes t with what follows it; a token that is neither -> nor & goes back. The right side is
// parsed whole first, so arrows group from the right: for A->B->C the call on A finds CTFun([B],
// C) and inserts A at the front of that same list, giving CTFun([A, B], C).
EnumRef Parser::parseTypeNext(EnumRef t) {
    EnumRef tk = token();
    const bool arrow = isOpTok(tk, "->");
    if (!arrow && !isOpTok(tk, "&")) {
        push(tk);
        return t;
    }
    EnumRef right = parseType();
    if (isCtor(right.get(), CType::info(), CType::CTFun)) {
        rt::deref(argOf(*right, 0).asArray()).items.insert(argOf(*right, 0).asArray()->items.begin(), V(t));
        return right;
    }
    if (arrow) return CType::make(CType::CTFun, {V(listOf({V(t)})), V(right)});
    return CType::make(CType::CTIntersection, {V(listOf({V(t), V(right)}))});
}

std::vector<std::string> Parser::parsePath() {
    std::vector<std::string> path{getIdent()};
    for (;;) {
        EnumRef tk = token();
        if (!isTok(tk, Token::TDot)) {
            push(tk);
            return path;
        }
        path.push_back(getIdent());
    }
}

rt::Ref<rt::Record> Parser::parseParams() {
    EnumRef tk = token();
    if (isOpTok(tk, "<")) error(ErrorDef::make(ErrorDef::EInvalidOp, V("Unsupported class type parameters")), readPos, readPos);
    else push(tk);
    return rt::make<rt::Record>();
}

// Expects the opening parenthesis to be consumed and takes the closing one itself. Types and
// default values are read only with allowTypes on.
rt::Ref<rt::Array> Parser::parseFunctionArgs() {
    auto args = rt::make<rt::Array>();
    EnumRef tk = token();
    if (isTok(tk, Token::TPClose)) return args;
    for (;;) {
        bool opt = false;
        if (isTok(tk, Token::TQuestion)) {
            opt = true;
            tk = token();
        }
        if (!isTok(tk, Token::TId)) {
            unexpected(tk);
            return args;
        }
        auto arg = rt::make<rt::Record>();
        arg->set("name", argOf(*tk, 0));
        if (opt) arg->set("opt", V(true));
        // The record joins the list before it is complete; the later set calls reach it through
        // the shared reference.
        args->push(V(arg));
        if (allowTypes) {
            if (maybe(Token::shared(Token::TDoubleDot))) arg->set("t", V(parseType()));
            if (maybe(opToken("="))) arg->set("value", V(parseExpr()));
        }
        tk = token();
        if (isTok(tk, Token::TComma)) {
            // The loop body starts with a token in hand. A closing parenthesis right after a comma
            // is therefore unexpected.
            tk = token();
            continue;
        }
        if (isTok(tk, Token::TPClose)) return args;
        unexpected(tk);
    }
}

Parser::FunctionParts Parser::functionParts() {
    ensure(Token::shared(Token::TPOpen));
    FunctionParts fn;
    fn.args = parseFunctionArgs();
    if (allowTypes) {
        EnumRef tk = token();
        if (isTok(tk, Token::TDoubleDot)) fn.ret = V(parseType());
        else push(tk);
    }
    fn.body = parseExpr();
    return fn;
}

rt::Ref<rt::Record> Parser::parseFunctionDecl() {
    FunctionParts fn = functionParts();
    return rt::make<rt::Record>(rt::Record::Fields{{"args", V(std::move(fn.args))}, {"ret", std::move(fn.ret)}, {"body", V(std::move(fn.body))}});
}

// Gathers a run of metadata and returns an empty array, not null, when there is none.
rt::Ref<rt::Array> Parser::parseMetadata() {
    auto meta = rt::make<rt::Array>();
    for (;;) {
        EnumRef tk = token();
        if (!isTok(tk, Token::TMeta)) {
            push(tk);
            return meta;
        }
        meta->push(V(metaEntry(std::string(tokText(tk)), parseMetaArgs())));
    }
}

rt::Ref<rt::Array> Parser::parseMetaArgs() {
    EnumRef tk = token();
    if (!isTok(tk, Token::TPOpen)) {
        push(tk);
        return nullptr;
    }
    auto args = rt::make<rt::Array>();
    tk = token();
    if (isTok(tk, Token::TPClose)) return args;
    push(tk);
    for (;;) {
        args->push(V(parseExpr()));
        tk = token();
        // With resumeErrors on, end of input also closes the list, since no closing parenthesis
        // can come after it.
        if (isTok(tk, Token::TPClose) || (resumeErrors && isTok(tk, Token::TEof))) return args;
        if (!isTok(tk, Token::TComma)) unexpected(tk);
    }
}

}  // namespace quorvex::hscript
