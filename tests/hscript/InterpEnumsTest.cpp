/*
 * Checks enums declared in scripts, first by using their values directly and then through the Type
 * class that scripts import, which also handles host enums and classes. Both fixtures put the same
 * enum declarations in front of each case's text, so a case can use Opt, E and Color without
 * declaring them. Results are compared in printed form, and failures by their text.
 */
#include "InterpFixture.h"

namespace hscript_test {
namespace {

// E has its optional parameter last in A and first in B, so the cases can show how a single
// argument is placed in either layout.
const char* kOpt = "enum Opt { None; Some(v); } enum E { A(a, ?b); B(?a, b); } enum Color { Red; Green; Blue; } 0; ";

class ScriptEnums : public testing::TestWithParam<EvalCase> {};

TEST_P(ScriptEnums, Evaluate) { EXPECT_EQ(shown(run(std::string(kOpt) + GetParam().text)), GetParam().expected); }

// Surplus arguments are dropped, and a lone argument goes to the required parameter, so E.B(7)
// holds [null,7]. A constructor without parameters gives one shared value, equal to itself under
// ==, but each Opt.Some(1) is a new value. Only compare looks at the arguments, and it also tells
// apart constructors of the same name in different enums. Switch matches as == does, so a value
// made elsewhere falls to the default.
INSTANTIATE_TEST_SUITE_P(Values, ScriptEnums, testing::Values(
    EvalCase{"var r = Color.Red; [r.enumName, r.name, r.index, r.args]", "Array:[Color,Red,0,null]"},
    EvalCase{"Color.Blue.index", "Int:2"},
    EvalCase{"'' + Color.Green", "String:Color.Green"},
    EvalCase{"var s = Opt.Some(5); [s.index, s.args, '' + s]", "Array:[1,[5],Opt.Some(5)]"},
    EvalCase{"Opt.Some(1, 2).args", "Array:[1]"},
    EvalCase{"[E.A(1).args, E.A(1, 2).args, E.B(7).args]", "Array:[[1,null],[1,2],[null,7]]"},
    EvalCase{"'' + E.A(2)", "String:E.A(2, null)"},
    EvalCase{"[Opt.None == Opt.None, Opt.Some(1) == Opt.Some(1)]", "Array:[true,false]"},
    EvalCase{"[Opt.Some(1).compare(Opt.Some(1)), Opt.Some(1).compare(Opt.Some(2))]", "Array:[true,false]"},
    EvalCase{"enum P { Some(v); } Opt.Some(1).compare(P.Some(1))", "Bool:false"},
    EvalCase{"[Opt.None.getConstructorArgs(), Opt.None.args, Opt.None.getEnumName()]", "Array:[[],null,Opt]"},
    EvalCase{"switch (Opt.None) { case Opt.None: 'none'; default: 'other'; }", "String:none"},
    EvalCase{"var k = Opt.Some(1); switch (k) { case Opt.Some(1): 'made elsewhere'; default: 'no match'; }",
             "String:no match"},
    EvalCase{"enum D { A; A; } D.A.index", "Int:1"},
    EvalCase{"function f() { enum Inner { X; } return 0; } f(); Inner.X.name", "String:X"},
    EvalCase{"Opt.Missing", "null"},
    EvalCase{"var m = [Opt.None => 1]; m[Opt.None]", "Int:1"}));

TEST(ScriptEnums, Failures) {
    EXPECT_EQ(failure(std::string(kOpt) + "Opt.Some()"), "Invalid number of parameters. Got 0, required 1 for enum 'Opt'");
    // An unknown constructor reads as null, so calling it fails as a call on null and not as an
    // enum error.
    EXPECT_EQ(failure(std::string(kOpt) + "Opt.Missing()"), "thrown:Null Function Pointer");
}

class TypeProxy : public testing::TestWithParam<EvalCase> {};

TEST_P(TypeProxy, Evaluate) {
    EXPECT_EQ(shown(run(std::string("import Type; ") + kOpt + GetParam().text)), GetParam().expected);
}

// Here enumEq compares arguments, unlike ==. It also gives true for 1 and 2 and for Opt.None and
// 3, so a true result does not show that both sides are enum values. Indexes count from 0 in
// declaration order, which makes SReturn 2. A script enum's value has typeof TClass, because it is
// an object of a host class.
INSTANTIATE_TEST_SUITE_P(ScriptAndHostEnums, TypeProxy, testing::Values(
    EvalCase{"Type.enumConstructor(Opt.Some(1))", "String:Some"},
    EvalCase{"Type.enumIndex(Opt.Some(1))", "Int:1"},
    EvalCase{"Type.enumParameters(Opt.Some(1))", "Array:[1]"},
    EvalCase{"Type.enumParameters(Opt.None)", "null"},
    EvalCase{"Type.getEnumName(Opt.None)", "String:Opt"},
    EvalCase{"Type.enumEq(Opt.Some(1), Opt.Some(1))", "Bool:true"},
    EvalCase{"Type.enumEq(Opt.Some(1), Opt.Some(2))", "Bool:false"},
    EvalCase{"Type.enumEq(1, 2)", "Bool:true"},
    EvalCase{"Type.enumEq(Opt.None, 3)", "Bool:true"},
    EvalCase{"import quorvex.hscript._Interp.Stop; Type.enumEq(Opt.None, Stop.SBreak)", "Bool:false"},
    EvalCase{"import quorvex.hscript._Interp.Stop; [Type.enumConstructor(Stop.SReturn), Type.enumIndex(Stop.SReturn)]",
             "Array:[SReturn,2]"},
    EvalCase{"import quorvex.hscript._Interp.Stop; Type.getEnumName(Stop)", "String:quorvex.hscript._Interp.Stop"},
    EvalCase{"import quorvex.hscript._Interp.Stop; Type.getEnumConstructs(Stop)", "Array:[SBreak,SContinue,SReturn]"},
    EvalCase{"import quorvex.hscript._Interp.Stop; Type.allEnums(Stop).length", "Int:3"},
    EvalCase{"import quorvex.hscript.ErrorDef; '' + Type.createEnum(ErrorDef, 'EInvalidOp', ['+'])", "String:EInvalidOp(+)"},
    EvalCase{"import quorvex.hscript.ErrorDef; '' + Type.createEnumIndex(ErrorDef, 2)", "String:EUnterminatedString"},
    EvalCase{"'' + Type.typeof(Opt.None)", "String:TClass(quorvex.hscript.EnumValue)"},
    EvalCase{"[Type.typeof(1), Type.typeof(1.5), Type.typeof(null), Type.typeof({})]", "Array:[TInt,TFloat,TNull,TObject]"}));

// An unknown class name resolves to null, and creating an instance from something that is not a
// class gives null too; neither throws. The last case shows that Type in a script is the proxy
// class itself.
INSTANTIATE_TEST_SUITE_P(Classes, TypeProxy, testing::Values(
    EvalCase{"var r = Type.createInstance(Type.resolveClass('orb.math.OrbRect'), [1, 2]); [r.x, r.y]", "Array:[1,2]"},
    EvalCase{"Type.createInstance('not a class', [])", "null"},
    EvalCase{"Type.getClassName(Type.getClass(new orb.math.OrbRect()))", "String:orb.math.OrbRect"},
    EvalCase{"Type.getClassName(Type.getSuperClass(Type.resolveClass('orb.OrbObject')))", "String:orb.OrbBasic"},
    EvalCase{"Type.getInstanceFields(Type.resolveClass('orb.math.OrbRect')).indexOf('width') >= 0", "Bool:true"},
    EvalCase{"Type.resolveClass('no.Such')", "null"},
    EvalCase{"Type.createEmptyInstance(Type.resolveClass('orb.math.OrbRect')).width", "Float:0"},
    EvalCase{"import quorvex.hscript.proxy.ProxyType; ProxyType == Type", "Bool:true"}));

TEST(TypeProxy, HostFailuresPassThrough) {
    const std::string head = std::string("import Type; ") + kOpt;
    // Opt is declared by the script, and the lookup of constructors that works for the host enum
    // Stop fails on it. The plain number below fails the same way.
    EXPECT_EQ(failure(head + "Type.getEnumConstructs(Opt)"), "thrown:Null Object Reference");
    EXPECT_EQ(failure(head + "Type.enumIndex(5)"), "thrown:Null Object Reference");
}

}  // namespace
}  // namespace hscript_test
