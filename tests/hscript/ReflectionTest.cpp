/*
 * Reaches the script library's enums and classes by name, the way reflection does, and checks that
 * the results agree with direct C++ use. Enum tests look up an EnumInfo and create values or
 * constructor functions from it; class tests look up a ClassInfo, construct an object, then read
 * and write its fields and call its methods. Constructor positions and counts, the parser's field
 * order and the error texts are compared exactly, so a change to any of these must be matched
 * here.
 */
#include "ScriptFixture.h"

#include "quorvex/hscript/EnumGlue.h"
#include "quorvex/hscript/SwitchCase.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace hscript_test {
namespace {

using V = rt::Value;

// Gives the text of the rt::Error raised by creating the value, or a fixed text when nothing is
// raised, so that a call that wrongly succeeds shows up as a plain mismatch in the caller's
// comparison.
std::string failureOf(const rt::EnumInfo& e, const char* name, const V& args) {
    try {
        enumCreateByName(e, name, args);
    } catch (const rt::Error& err) {
        return err.value().toString();
    }
    return "no failure";
}

TEST(Reflection, EnumsAreRegisteredWithTheirConstructors) {
    for (const char* name : {"ExprDef", "Const", "CType", "FieldKind", "ModuleDecl", "EnumType", "Token", "ErrorDef"})
        EXPECT_NE(rt::EnumInfo::byName(std::string("quorvex.hscript.") + name), nullptr) << name;
    const auto& ctors = ExprDef::info()->constructors();
    // This has to stop the test when it fails, because the lines below index the list up to 31.
    ASSERT_EQ(ctors.size(), 32u);
    // A constructor's place in this list is its index, so the checks at 0, 14, 15 and 31 catch an
    // insertion or a swap that leaves the total at 32.
    EXPECT_EQ(ctors[0].name.str(), "EIgnore");
    EXPECT_EQ(ctors[14].name.str(), "EBreak");
    EXPECT_EQ(ctors[15].name.str(), "EContinue");
    EXPECT_EQ(ctors[31].name.str(), "EUsing");
    EXPECT_EQ(Token::info()->constructors().size(), 18u);
    EXPECT_EQ(ErrorDef::info()->constructors().size(), 10u);
}

TEST(Reflection, CreateByName) {
    const rt::EnumInfo& e = *ExprDef::info();
    // The comparison is by address: a constructor without parameters has one shared value, whether
    // it comes from its name, from make or from the parser. Null and an empty array both stand for
    // no arguments.
    EXPECT_EQ(enumCreateByName(e, "EBreak", V()).asEnumValue(), ExprDef::make(ExprDef::EBreak).get());
    EXPECT_EQ(enumCreateByName(e, "EBreak", V(rt::make<rt::Array>())).asEnumValue(), rt::make<Parser>()->parseString("break")->e.get());
    EXPECT_EQ(enumCreateByName(*Token::info(), "TEof", V()).asEnumValue(), Token::shared(Token::TEof).get());
    EXPECT_EQ(failureOf(e, "EBinop", V(rt::make<rt::Array>(std::vector<V>{V("+"), V()}))),
              "Invalid enum arg count for quorvex.hscript.ExprDef.EBinop: expected 3, got 2");
    // An unknown constructor gets the same message as a wrong count, with -1 as the expected
    // number; null arguments are counted as 0.
    EXPECT_EQ(failureOf(e, "Nope", V()), "Invalid enum arg count for quorvex.hscript.ExprDef.Nope: expected -1, got 0");
    EXPECT_EQ(failureOf(*Token::info(), "TId", V()), "Invalid enum arg count for quorvex.hscript.Token.TId: expected 1, got 0");
    EXPECT_EQ(enumParamCount(e, "EBreak"), 0);
    EXPECT_EQ(enumParamCount(e, "ETry"), 4);
}

TEST(Reflection, ConstructorsConvertTheirArguments) {
    const ExprRef target = parse("a");
    V field = enumCreateByName(*ExprDef::info(), "EField", V(rt::make<rt::Array>(std::vector<V>{V(target), V("x"), V(true)})));
    EXPECT_TRUE(field.asEnumValue()->args[2].toBool());
    // For a constructor with parameters the lookup gives a function to call, while EContinue
    // below, which has none, gives its shared value at once.
    V ctor = enumConstructorByName(*ExprDef::info(), "EField");
    // Arguments of the wrong kind are converted to the parameter's type instead of being refused:
    // 5 is no expression and becomes null, 7 becomes the text "7" and 1 becomes a bool.
    V bad = rt::callValue(ctor, V(5), V(7), V(1));
    EXPECT_TRUE(bad.asEnumValue()->args[0].isNull());
    EXPECT_EQ(bad.asEnumValue()->args[1].toString(), "7");
    EXPECT_TRUE(bad.asEnumValue()->args[2].isBool());
    EXPECT_EQ(enumConstructorByName(*ExprDef::info(), "EContinue").asEnumValue(), ExprDef::make(ExprDef::EContinue).get());
    EXPECT_EQ(enumValueText(*ExprDef::make(ExprDef::EBreak)), "ExprDef.EBreak");
}

TEST(Reflection, NodeFieldsByName) {
    ExprRef e = parse("1");
    const V node(e);
    // Writing by name converts to the field's own type, so the float 12.0 is stored and read back
    // as the integer 12.
    rt::setField(node, "pmin", V(12.0));
    EXPECT_TRUE(rt::getField(node, "pmin").isInt());
    EXPECT_EQ(e->pmin, 12);
    // A value that can't be converted to the field's type clears the field instead of raising an
    // error. The values list of SwitchCase below behaves the same way when it is given a text.
    rt::setField(node, "e", V("not an enum value"));
    EXPECT_EQ(e->e, nullptr);
    EXPECT_EQ(rt::fieldNames(node), (std::vector<std::string>{"e", "pmin", "pmax", "origin", "line"}));
    const std::string text = rt::make<Expr>(ExprDef::make(ExprDef::EConst, {V(Const::make(Const::CInt, V(1)))}), 0, 0, "hscript", 1)->toString();
    for (const char* field : {"e :", "pmin :", "pmax :", "origin :", "line :"}) EXPECT_NE(text.find(field), std::string::npos) << text;

    auto c = rt::make<SwitchCase>(rt::make<rt::Array>(), nullptr, nullptr);
    rt::setField(V(c), "values", V("text"));
    EXPECT_EQ(c->values, nullptr);
}

TEST(Reflection, ClassesAreReachableByName) {
    for (const char* name : {"Expr", "ObjectDecl", "SwitchCase", "Error", "TokenPos", "Parser", "Printer", "Tools",
                             "PreprocessStackValue"})
        EXPECT_NE(rt::ClassInfo::byName(std::string("quorvex.hscript.") + name), nullptr) << name;
    const V parser = rt::ClassInfo::byName("quorvex.hscript.Parser")->construct({});
    // The option is set on the same parser object before the call, since the text holds a type
    // annotation that the printed tree must keep.
    rt::setField(parser, "allowTypes", V(true));
    const V tree = rt::callMethod(parser, "parseString", std::vector<V>{V("var x : Int = 1;")});
    EXPECT_EQ(Printer::toString(tree.as<Expr>()), "var x : Int = 1");
    EXPECT_EQ(rt::callMethod(parser, "tokenString", std::vector<V>{V(Token::shared(Token::TEof))}).toString(), "<eof>");
    // Static methods are called on a value holding the class itself, with no Printer object made.
    const V printerClass(rt::ClassInfo::byName("quorvex.hscript.Printer"));
    EXPECT_EQ(rt::callMethod(printerClass, "toString", std::vector<V>{tree}).toString(), "var x : Int = 1");
    const V err(rt::make<Error>(ErrorDef::make(ErrorDef::EUnknownVariable, V("foo")), 0, 0, "hscript", 3));
    EXPECT_EQ(rt::callMethod(printerClass, "errorToString", std::vector<V>{err}).toString(), "hscript:3: Unknown variable: foo");
    // The second argument is optional: left out, the message starts with origin and line, and
    // false drops that prefix.
    EXPECT_EQ(rt::callMethod(printerClass, "errorToString", std::vector<V>{err, V(false)}).toString(), "Unknown variable: foo");
}

TEST(Reflection, ParserMembersByName) {
    const rt::ClassInfo& c = *Parser::staticClass();
    for (const char* name :
         {"_token", "constString", "ensure", "ensureToken", "error", "evalPreproCond", "expr", "extractIdent", "getIdent",
          "initParser", "invalidChar", "isBlock", "makeBinop", "makeUnop", "mapCompr", "maybe", "mk", "parseExpr",
          "parseExprList", "parseExprNext", "parseField", "parseFullExpr", "parseFunctionArgs", "parseFunctionDecl",
          "parseLambda", "parseMetaArgs", "parseMetadata", "parseModule", "parseModuleDecl", "parseObject", "parseParams",
          "parsePath", "parsePreproCond", "parseString", "parseStructure", "parseType", "parseTypeNext", "pmax", "pmin",
          "preprocValue", "preprocess", "push", "readChar", "readString", "skipTokens", "token", "tokenComment",
          "tokenString", "unexpected"}) {
        const rt::Member* m = c.findInstance(name);
        // A missing name ends the test here, before the member is dereferenced.
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->kind, rt::Member::Kind::Method) << name;
    }
    std::vector<std::string> fields;
    for (const rt::Member* m : c.instanceFields()) fields.push_back(m->name.str());
    // The order counts as well as the names, and the names are compared as spelled,
    // preprocesorValues and char included.
    EXPECT_EQ(fields, (std::vector<std::string>{"line", "opChars", "identChars", "opPriority", "opRightAssoc",
                                                "preprocesorValues", "allowJSON", "allowTypes", "allowMetadata",
                                                "resumeErrors", "packageName", "input", "readPos", "char", "ops", "idents",
                                                "uid", "origin", "tokenMin", "tokenMax", "oldTokenMin", "oldTokenMax",
                                                "tokens", "preprocStack"}));
    // Construction alone fills the operator tables, so opPriority can be read before anything is
    // parsed.
    const V parser = c.construct({});
    EXPECT_EQ(rt::getProperty(parser, "opPriority").asStringMap()->get("%").toInt(), 0);
    rt::callMethod(parser, "initParser", std::vector<V>{V("x")});  // the character sets are built per parse
    EXPECT_TRUE(rt::getProperty(parser, "ops").asIntMap()->get('~').toBool());
}

TEST(Reflection, NullOriginBecomesHscript) {
    const V parser = rt::ClassInfo::byName("quorvex.hscript.Parser")->construct({});
    // The origin is passed as an explicit null here, not left out, and the node still gets the
    // default text.
    const V tree = rt::callMethod(parser, "parseString", std::vector<V>{V("x"), V()});
    EXPECT_EQ(tree.as<Expr>()->origin, "hscript");
}

// The nodes of one parse share the text of their origin: one node's origin written by name leaves
// the others' as they were, and a parser whose origin is written makes its next nodes with it.
TEST(Reflection, ANodesOriginIsWrittenAlone) {
    const V parser = rt::ClassInfo::byName("quorvex.hscript.Parser")->construct({});
    const std::string path = "mods/SomeMod/scripts/events.hx";
    const V tree = rt::callMethod(parser, "parseString", std::vector<V>{V("a + b"), V(path)});
    const rt::EnumValue& sum = *tree.as<Expr>()->e;
    // Argument 0 of the sum is its operator, so 1 and 2 are the operands a and b. The number 5 is
    // stored as the text "5", and neither b nor the sum node may change with it.
    rt::setProperty(argOf(sum, 1), "origin", V(5));
    EXPECT_EQ(rt::getProperty(argOf(sum, 1), "origin").toString(), "5");
    EXPECT_EQ(rt::getProperty(argOf(sum, 2), "origin").toString(), path);
    EXPECT_EQ(rt::getProperty(tree, "origin").toString(), path);
    rt::setProperty(parser, "origin", V("b.hx"));
    // The new node takes over the existing expression content but gets its origin from the
    // parser's field at the time of the call, which is no longer the path given to parseString.
    const V made = rt::callMethod(parser, "mk", std::vector<V>{V(tree.as<Expr>()->e), V(0), V(1)});
    EXPECT_EQ(rt::getProperty(made, "origin").toString(), "b.hx");
}

}  // namespace
}  // namespace hscript_test
