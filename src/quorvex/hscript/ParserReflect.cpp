// By-name access to the parser: its fields and every operation, bound to the parser.
#include "quorvex/hscript/Parser.h"

namespace quorvex::hscript {

// Makes the parser usable by name: fields are bound to data members and operations to member
// functions. Small lambdas adapt those that are static, take a raw pointer or reference, or need
// defaults. The strings are the names callers look up, so renaming a C++ member must leave them as
// they are.
RT_REFLECT(Parser, "quorvex.hscript.Parser", rt::Object) {
    r.construct([](rt::Args) { return rt::make<Parser>(); });
    r.field("line", &Parser::line);
    r.field("opChars", &Parser::opChars);
    r.field("identChars", &Parser::identChars);
    r.field("opPriority", &Parser::opPriority);
    r.field("opRightAssoc", &Parser::opRightAssoc);
    // The key keeps the member's spelling. This is the table preprocValue searches when a
    // condition names a flag.
    r.field("preprocesorValues", &Parser::preprocesorValues);
    r.field("allowJSON", &Parser::allowJSON);
    // parseModule sets this and allowMetadata to true, so values assigned by name beforehand do
    // not survive that call.
    r.field("allowTypes", &Parser::allowTypes);
    r.field("allowMetadata", &Parser::allowMetadata);
    r.field("resumeErrors", &Parser::resumeErrors);
    r.field("packageName", &Parser::packageName);
    r.field("input", &Parser::input);
    r.field("readPos", &Parser::readPos);
    // The public name is a C++ keyword, hence the trailing underscore on the member.
    r.field("char", &Parser::char_);
    r.property("ops", &Parser::opsValue);
    r.property("idents", &Parser::identsValue);
    r.field("uid", &Parser::uid);
    // Registered with setOrigin beside the member, unlike the plain fields around it.
    r.field("origin", &Parser::origin, &Parser::setOrigin);
    r.field("tokenMin", &Parser::tokenMin);
    r.field("tokenMax", &Parser::tokenMax);
    r.field("oldTokenMin", &Parser::oldTokenMin);
    r.field("oldTokenMax", &Parser::oldTokenMax);
    r.property("tokens", &Parser::tokensValue);
    r.field("preprocStack", &Parser::preprocStack);

    r.method("_token", &Parser::_token);
    // constString needs no parser object, so the lambda accepts the bound parser and ignores it.
    // The same pattern serves expr, isBlock, pmax, pmin and tokenString.
    r.method("constString", [](Parser*, EnumRef c) { return Parser::constString(c); });
    r.method("ensure", &Parser::ensure);
    r.method("ensureToken", &Parser::ensureToken);
    r.method("error", &Parser::error);
    // The C++ method takes a raw pointer; the lambda's own reference keeps the expression alive
    // during the call.
    r.method("evalPreproCond", [](Parser* p, ExprRef e) { return p->evalPreproCond(e.get()); });
    r.method("expr", [](Parser*, ExprRef e) { return Parser::expr(e.get()); });
    r.method("extractIdent", &Parser::extractIdent);
    r.method("getIdent", &Parser::getIdent);
    r.method("initParser", &Parser::initParser);
    r.method("invalidChar", &Parser::invalidChar);
    r.method("isBlock", [](Parser*, ExprRef e) { return Parser::isBlock(e.get()); });
    r.method("makeBinop", &Parser::makeBinop);
    r.method("makeUnop", &Parser::makeUnop);
    r.method("mapCompr", &Parser::mapCompr);
    r.method("maybe", &Parser::maybe);
    // A null position falls back to the bounds of the current token, read at the time of the call.
    // With from null and to 12, the node runs from tokenMin to 12.
    r.method("mk", [](Parser* p, EnumRef e, rt::Value from, rt::Value to) {
        return p->mk(std::move(e), from.isNull() ? p->tokenMin : from.toInt(), to.isNull() ? p->tokenMax : to.toInt());
    });
    r.method("parseExpr", &Parser::parseExpr);
    r.method("parseExprList", &Parser::parseExprList);
    r.method("parseExprNext", &Parser::parseExprNext);
    r.method("parseField", &Parser::parseField);
    // The method appends to the array it is given, so the caller finds the parsed expressions in
    // its own array.
    r.method("parseFullExpr", [](Parser* p, rt::Ref<rt::Array> exprs) { p->parseFullExpr(rt::deref(exprs)); });
    r.method("parseFunctionArgs", &Parser::parseFunctionArgs);
    r.method("parseFunctionDecl", &Parser::parseFunctionDecl);
    r.method("parseLambda", &Parser::parseLambda);
    r.method("parseMetaArgs", &Parser::parseMetaArgs);
    r.method("parseMetadata", &Parser::parseMetadata);
    // The listed value is the default for the trailing originName argument.
    r.method("parseModule", &Parser::parseModule, {rt::Value("hscript")});
    // Goes on from the current input and position, whereas parseModule resets both first.
    r.method("parseModuleDecl", &Parser::parseModuleDecl);
    r.method("parseObject", &Parser::parseObject);
    r.method("parseParams", &Parser::parseParams);
    r.method("parsePath", &Parser::parsePath);
    r.method("parsePreproCond", &Parser::parsePreproCond);
    r.method("parseString", &Parser::parseString, {rt::Value("hscript")});
    r.method("parseStructure", &Parser::parseStructure);
    r.method("parseType", &Parser::parseType);
    r.method("parseTypeNext", &Parser::parseTypeNext);
    r.method("pmax", [](Parser*, ExprRef e) { return Parser::pmax(e.get()); });
    r.method("pmin", [](Parser*, ExprRef e) { return Parser::pmin(e.get()); });
    r.method("preprocValue", &Parser::preprocValue);
    r.method("preprocess", &Parser::preprocess);
    r.method("push", &Parser::push);
    r.method("readChar", &Parser::readChar);
    r.method("readString", &Parser::readString);
    // Returns at once when no conditional is open.
    r.method("skipTokens", &Parser::skipTokens);
    r.method("token", &Parser::token);
    r.method("tokenComment", &Parser::tokenComment);
    r.method("tokenString", [](Parser*, EnumRef t) { return Parser::tokenString(t); });
    // The lambda discards whatever unexpected yields and hands back an empty value.
    r.method("unexpected", [](Parser* p, EnumRef t) {
        p->unexpected(t);
        return rt::Value();
    });
}

}  // namespace quorvex::hscript
