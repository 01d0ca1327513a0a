// Declaration statements inside scripts: import, enum, typedef and package.
#include <cctype>

#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/TokenTests.h"
#include "quorvex/hscript/Tools.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

EnumRef def(ExprDef::Index i, std::initializer_list<rt::Value> args = {}) { return ExprDef::make(i, args); }
EnumRef custom(const std::string& message) { return ErrorDef::make(ErrorDef::ECustom, V(message)); }

}  // namespace

ExprRef Parser::parseImport() {
    std::vector<std::string> path{getIdent()};
    EnumRef tk = token();
    while (isTok(tk, Token::TDot)) {
        tk = token();
        // A "*" is accepted without adding a part, so a.b.* is joined as a.b.
        if (isTok(tk, Token::TId)) path.emplace_back(tokText(tk));
        else if (!isOpTok(tk, "*")) unexpected(tk);
        tk = token();
    }
    push(tk);
    const std::string joined = joinPath(path);
    V alias;
    // "as" arrives as an ordinary identifier, so it is matched by value; any other token goes back
    // for the next statement.
    if (maybe(idToken("as"))) {
        const std::string name = getIdent();
        alias = V(name);
        if (name.empty() || name == "null") {
            // Compares the first character with its own uppercase form: "foo" fails, while "Foo"
            // and "_foo" pass, as "_" has no other case.
            unexpected(idToken("as"));
        } else if (std::toupper(static_cast<unsigned char>(name[0])) != static_cast<unsigned char>(name[0])) {
            error(custom("Import aliases must begin with an uppercase letter. -> " + joined + " as " + name), readPos, readPos);
        }
    }
    return mk(def(ExprDef::EImport, {V(joined), alias}));
}

ExprRef Parser::parsePackage() {
    // Looked at and given back, so that a bare "package;" sets the empty name without parsePath
    // asking for an identifier.
    EnumRef tk = token();
    push(tk);
    packageName = V("");
    if (!isTok(tk, Token::TSemicolon)) packageName = V(joinPath(parsePath()));
    // isBlock returns the argument of EIgnore as its answer, so false here means the declaration
    // does not count as a block; parseTypedef passes true.
    return mk(def(ExprDef::EIgnore, {V(false)}));
}

ExprRef Parser::parseEnum() {
    const std::string name = getIdent();
    ensure(Token::shared(Token::TBrOpen));
    auto ctors = rt::make<rt::Array>();
    // The constructor being read is held here, its name and arguments apart, until a comma or
    // semicolon completes it.
    std::string pendingName;
    rt::Ref<rt::Array> pendingArgs;
    for (;;) {
        EnumRef tk = token();
        // At the end of the text token after token would be TEof, and with errors passed over
        // nothing else would end this loop.
        if (isTok(tk, Token::TBrClose) || (resumeErrors && isTok(tk, Token::TEof))) break;
        if (isTok(tk, Token::TComma) || isTok(tk, Token::TSemicolon)) {
            // A separator with no name before it is skipped, so doubled ones do no harm.
            if (pendingName.empty()) continue;
            // An empty argument list counts as none: A() becomes ESimple just as A does.
            if (pendingArgs && pendingArgs->length() > 0)
                ctors->push(V(EnumType::make(EnumType::EConstructor, {V(pendingName), V(pendingArgs)})));
            else
                ctors->push(V(EnumType::make(EnumType::ESimple, {V(pendingName)})));
            pendingName.clear();
            pendingArgs = nullptr;
            continue;
        }
        if (isTok(tk, Token::TPOpen)) {
            if (!pendingArgs) {
                pendingArgs = parseFunctionArgs();
                continue;
            }
            error(custom("Cannot have multiple argument lists in one enum constructor"), tokenMin, tokenMax);
            break;
        }
        if (!pendingName.empty()) {
            error(custom("Expected comma or semicolon"), tokenMin, tokenMax);
            break;
        }
        pendingName = extractIdent(tk);
    }
    return mk(def(ExprDef::EEnum, {V(name), V(ctors)}));
}

ExprRef Parser::parseTypedef() {
    const std::string name = getIdent();
    ensureToken(opToken("="));
    EnumRef t = parseType();
    // A type that could not be read is null and takes the default case through -1.
    switch (t ? t->index : -1) {
        case CType::CTFun:
        case CType::CTAnon:
        case CType::CTExtend:
        // These types have no class to bind the name to, so the declaration leaves nothing to run.
        case CType::CTIntersection: return mk(def(ExprDef::EIgnore, {V(true)}));
        case CType::CTPath: {
            const rt::Record& ref = rt::deref(argOf(*t, 0).asRecord());
            std::vector<std::string> parts;
            if (const rt::Array* pack = ref.get("pack").asArray())
                for (const V& p : pack->items) parts.push_back(p.toString());
            parts.push_back(ref.get("name").toString());
            if (const rt::Array* params = ref.get("params").asArray(); params && params->length() >= 2)
                error(custom("Typedefs can't have parameters"), tokenMin, tokenMax);
            // A class found now is put into the tree as a value. Otherwise the path is left to be
            // resolved when run: a.b.C becomes field C of field b of identifier a. The name is
            // pushed after the package, so parts[0] exists.
            const V found = Tools::getClass(joinPath(parts));
            ExprRef value;
            if (!found.isNull()) {
                value = mk(def(ExprDef::EDirectValue, {found}));
            } else {
                value = mk(def(ExprDef::EIdent, {V(parts[0])}));
                for (size_t i = 1; i < parts.size(); ++i) value = mk(def(ExprDef::EField, {V(value), V(parts[i]), V(false)}));
            }
            // The typedef becomes a variable declaration whose initial value is the class.
            return mk(def(ExprDef::EVar, {V(name), V(), V(value), V()}));
        }
        default:
            error(custom("Typedef, unknown type " + V(t).toString()), tokenMin, tokenMax);
            // Reached when resumeErrors passes the error over; the caller then gets no node.
            return nullptr;
    }
}

}  // namespace quorvex::hscript
