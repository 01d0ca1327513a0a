// Whole source files read as modules: package, import, class and typedef declarations.
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/TokenTests.h"

namespace quorvex::hscript {
namespace {

using V = rt::Value;

rt::Ref<rt::Array> stringList(const std::vector<std::string>& items) {
    auto list = rt::make<rt::Array>();
    for (const std::string& s : items) list->push(V(s));
    return list;
}

// The access keywords in code order: public 0, private 1, inline 2, override 3, static 4, macro 5.
int32_t accessCode(const std::string& word) {
    // The position of a word in this table is the number stored in a field's access list, so
    // reordering the entries would change the meaning of every parsed field.
    static const char* const words[] = {"public", "private", "inline", "override", "static", "macro"};
    for (int32_t i = 0; i < 6; ++i)
        if (word == words[i]) return i;
    // A negative result marks a word that is no access keyword, which is what ends the modifier
    // loop in parseField.
    return -1;
}

}  // namespace

// Resets the parser first and only then installs the new text and position. Types and metadata are
// switched on for module syntax and stay on after the call returns. An input without declarations
// yields an empty array.
rt::Ref<rt::Array> Parser::parseModule(const std::string& content, const std::string& originName) {
    initParser(originName);
    input = rt::String::make(content);
    readPos = 0;
    allowTypes = true;
    allowMetadata = true;
    auto decls = rt::make<rt::Array>();
    for (;;) {
        EnumRef tk = token();
        if (isTok(tk, Token::TEof)) return decls;
        // The token read to test for the end of input belongs to the next declaration, so it goes
        // back before parseModuleDecl starts with its metadata.
        push(tk);
        decls->push(V(parseModuleDecl()));
    }
}

// Reads metadata, then modifiers, then the keyword that selects the form. Metadata and the private
// flag are stored for classes and typedefs, the extern flag for classes.
EnumRef Parser::parseModuleDecl() {
    rt::Ref<rt::Array> meta = parseMetadata();
    std::string ident = getIdent();
    bool isPrivate = false, isExtern = false;
    for (;;) {
        // Modifiers may come in either order: "private extern class" sets both flags and leaves
        // ident at "class".
        if (ident == "extern") isExtern = true;
        else if (ident == "private") isPrivate = true;
        else break;
        ident = getIdent();
    }
    if (ident == "package") {
        std::vector<std::string> path = parsePath();
        ensure(Token::shared(Token::TSemicolon));
        return ModuleDecl::make(ModuleDecl::DPackage, {V(stringList(path))});
    }
    if (ident == "import") {
        // For "import a.b.C;" the path becomes a, b, C and star stays false; for "import a.b.*;"
        // the path is a, b and star is true.
        std::vector<std::string> path{getIdent()};
        bool star = false;
        for (;;) {
            EnumRef tk = token();
            if (!isTok(tk, Token::TDot)) {
                // The first token that is not a dot goes back so that the semicolon check below
                // sees it.
                push(tk);
                break;
            }
            tk = token();
            if (isTok(tk, Token::TId)) path.emplace_back(tokText(tk));
            else if (isOpTok(tk, "*")) star = true;
            else unexpected(tk);
        }
        ensure(Token::shared(Token::TSemicolon));
        return ModuleDecl::make(ModuleDecl::DImport, {V(stringList(path)), V(star), V("")});
    }
    if (ident == "class") {
        const std::string name = getIdent();
        rt::Ref<rt::Record> params = parseParams();
        V extend;
        auto implement = rt::make<rt::Array>();
        // The two clauses may be mixed in any order. Each implements adds an entry to the list,
        // while extend holds a single type and stays null without its clause.
        for (;;) {
            EnumRef tk = token();
            if (isIdTok(tk, "extends")) {
                extend = V(parseType());
            } else if (isIdTok(tk, "implements")) {
                implement->push(V(parseType()));
            } else {
                push(tk);
                break;
            }
        }
        ensure(Token::shared(Token::TBrOpen));
        auto fields = rt::make<rt::Array>();
        while (!maybe(Token::shared(Token::TBrClose))) {
            // When errors are being resumed, the end of input also closes the class, so an
            // unclosed body still gives a declaration with the fields read so far.
            if (resumeErrors && maybe(Token::shared(Token::TEof))) break;
            fields->push(V(parseField()));
        }
        auto def = rt::make<rt::Record>(rt::Record::Fields{{"name", V(name)},
                                                     {"meta", V(meta)},
                                                     {"params", V(params)},
                                                     {"extend", extend},
                                                     {"implement", V(implement)},
                                                     {"fields", V(fields)},
                                                     {"isPrivate", V(isPrivate)},
                                                     {"isExtern", V(isExtern)}});
        return ModuleDecl::make(ModuleDecl::DClass, {V(def)});
    }
    if (ident == "typedef") {
        const std::string name = getIdent();
        rt::Ref<rt::Record> params = parseParams();
        ensureToken(opToken("="));
        EnumRef t = parseType();
        auto def = rt::make<rt::Record>(rt::Record::Fields{
            {"name", V(name)}, {"meta", V(meta)}, {"params", V(params)}, {"isPrivate", V(isPrivate)}, {"t", V(t)}});
        return ModuleDecl::make(ModuleDecl::DTypedef, {V(def)});
    }
    unexpected(idToken(ident));
    return nullptr;
}

// Parses one class member: metadata, access keywords, then a function or a variable. The two kinds
// share one outer record and differ in the kind value.
rt::Ref<rt::Record> Parser::parseField() {
    rt::Ref<rt::Array> meta = parseMetadata();
    auto access = rt::make<rt::Array>();
    std::string ident = getIdent();
    // Ident always holds the word just tested, so the loop stops with the first word that is no
    // access keyword. "public static function" gives the codes 0 and 4 and leaves "function" for
    // the tests below.
    for (int32_t code; (code = accessCode(ident)) >= 0; ident = getIdent()) access->push(V(code));
    auto field = [&](const std::string& name, EnumRef kind) {
        return rt::make<rt::Record>(rt::Record::Fields{{"name", V(name)}, {"meta", V(meta)}, {"kind", V(kind)}, {"access", V(access)}});
    };
    if (ident == "function") {
        const std::string name = getIdent();
        FunctionParts fn = functionParts();
        auto method = rt::make<rt::Record>(rt::Record::Fields{{"args", V(std::move(fn.args))}, {"expr", V(std::move(fn.body))}, {"ret", std::move(fn.ret)}});
        return field(name, FieldKind::make(FieldKind::KFunction, V(method)));
    }
    if (ident == "var" || ident == "final") {
        const std::string name = getIdent();
        V get, set, type, value;
        // Optional accessor names, as in "var x(get, never)", which stores "get" and "never". Both
        // stay null when there is no parenthesis.
        if (maybe(Token::shared(Token::TPOpen))) {
            get = V(getIdent());
            ensure(Token::shared(Token::TComma));
            set = V(getIdent());
            ensure(Token::shared(Token::TPClose));
        }
        if (maybe(Token::shared(Token::TDoubleDot))) type = V(parseType());
        if (maybe(opToken("="))) value = V(parseExpr());
        // A value decides alone when there is one: the semicolon may be dropped only after a
        // block-like expression. Without a value the type decides, so "var p:{x:Int}" may omit it
        // and "var n:Int" may not.
        const bool semicolonOptional =
            !value.isNull() ? isBlock(exprIn(value)) : isCtor(type.asEnumValue(), CType::info(), CType::CTAnon);
        // A semicolon that is written anyway must still be consumed, or it would be read as the
        // start of the next field.
        if (semicolonOptional) maybe(Token::shared(Token::TSemicolon));
        else ensure(Token::shared(Token::TSemicolon));
        auto property = rt::make<rt::Record>(rt::Record::Fields{{"get", get}, {"set", set}, {"expr", value}, {"type", type}});
        return field(name, FieldKind::make(FieldKind::KVar, V(property)));
    }
    unexpected(idToken(ident));
    return nullptr;
}

}  // namespace quorvex::hscript
