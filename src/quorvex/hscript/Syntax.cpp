/*
 * Describes the syntax enums to the runtime: the name of each, its constructors and the kind of
 * every constructor argument. Each registered() keeps the info in a function-local static, so
 * registration runs once and later calls return the same pointer, which isCtor relies on when it
 * compares infos. Rows must stay in the order of the matching Index enum in Syntax.h, since
 * readers dispatch on those numbers. The initializer at the end runs all the registrations at
 * program start.
 */
#include "quorvex/hscript/Syntax.h"

#include "quorvex/hscript/EnumGlue.h"

namespace quorvex::hscript {
namespace {
// Short names for the argument kinds keep the tables below compact: {"EField", {X, S, B}} reads as
// an expression, a string and a bool, in slots 0, 1 and 2.
constexpr ArgKind X = ArgKind::Expr;
constexpr ArgKind N = ArgKind::Enum;
constexpr ArgKind A = ArgKind::Array;
constexpr ArgKind S = ArgKind::String;
constexpr ArgKind B = ArgKind::Bool;
constexpr ArgKind I = ArgKind::Int;
constexpr ArgKind F = ArgKind::Float;
constexpr ArgKind V = ArgKind::Any;
}  // namespace

const rt::EnumInfo* ExprDef::registered() {
    // Counting rows from 0, "EIf" is row 11, the value of ExprDef::EIf. A row inserted before it
    // without the same change to Index would make switches on the index take the wrong case. The X
    // slots, and the A slots that hold expressions, are also spelled out in visitSubExpressions.
    static const rt::EnumInfo* e = registerSyntaxEnum(
        "quorvex.hscript.ExprDef",
        {{"EIgnore", {B}},         {"EConst", {N}},          {"EIdent", {S}},          {"EImport", {S, S}},
         {"EVar", {S, N, X, V}},   {"EParent", {X}},         {"EBlock", {A}},          {"EField", {X, S, B}},
         {"EBinop", {S, X, X}},    {"EUnop", {S, B, X}},     {"ECall", {X, A}},        {"EIf", {X, X, X}},
         {"EWhile", {X, X}},       {"EFor", {S, X, X}},      {"EBreak", {}},           {"EContinue", {}},
         {"EFunction", {A, X, S, N}}, {"EReturn", {X}},      {"EArray", {X, X}},       {"EArrayDecl", {A}},
         {"ENew", {S, A}},         {"EThrow", {X}},          {"ETry", {X, S, N, X}},   {"EObject", {A}},
         {"ETernary", {X, X, X}},  {"ESwitch", {X, A, X}},   {"EDoWhile", {X, X}},     {"EMeta", {S, A, X}},
         {"ECheckType", {X, N}},   {"EEnum", {S, A}},        {"EDirectValue", {V}},    {"EUsing", {S}}});
    return e;
}

const rt::EnumInfo* Const::registered() {
    static const rt::EnumInfo* e =
        registerSyntaxEnum("quorvex.hscript.Const", {{"CInt", {I}}, {"CFloat", {F}}, {"CString", {S}}});
    return e;
}

const rt::EnumInfo* CType::registered() {
    // CTParent and CTOpt keep their nested type in slot 0, but CTNamed has its string first and
    // the type in slot 1.
    static const rt::EnumInfo* e = registerSyntaxEnum(
        "quorvex.hscript.CType", {{"CTPath", {V}}, {"CTFun", {A, N}}, {"CTAnon", {A}}, {"CTExtend", {A, A}},
                                  {"CTParent", {N}}, {"CTOpt", {N}}, {"CTNamed", {S, N}}, {"CTIntersection", {A}}});
    return e;
}

const rt::EnumInfo* FieldKind::registered() {
    static const rt::EnumInfo* e =
        registerSyntaxEnum("quorvex.hscript.FieldKind", {{"KFunction", {V}}, {"KVar", {V}}});
    return e;
}

const rt::EnumInfo* ModuleDecl::registered() {
    static const rt::EnumInfo* e = registerSyntaxEnum(
        "quorvex.hscript.ModuleDecl",
        {{"DPackage", {A}}, {"DImport", {A, V, S}}, {"DClass", {V}}, {"DTypedef", {V}}});
    return e;
}

const rt::EnumInfo* EnumType::registered() {
    static const rt::EnumInfo* e =
        registerSyntaxEnum("quorvex.hscript.EnumType", {{"ESimple", {S}}, {"EConstructor", {S, A}}});
    return e;
}

const rt::EnumInfo* Token::registered() {
    // Rows with an empty list are the tokens to take from Token::shared. TConst, TId, TOp, TMeta
    // and TPrepro carry one argument and go through Token::make.
    static const rt::EnumInfo* e = registerSyntaxEnum(
        "quorvex.hscript.Token",
        {{"TEof", {}},       {"TConst", {N}},     {"TId", {S}},        {"TOp", {S}},       {"TPOpen", {}},
         {"TPClose", {}},    {"TBrOpen", {}},     {"TBrClose", {}},    {"TDot", {}},       {"TComma", {}},
         {"TSemicolon", {}}, {"TBkOpen", {}},     {"TBkClose", {}},    {"TQuestion", {}},  {"TDoubleDot", {}},
         {"TMeta", {S}},     {"TPrepro", {S}},    {"TQuestionDot", {}}});
    return e;
}

const rt::EnumInfo* ErrorDef::registered() {
    // Only the two unterminated kinds have no argument and suit ErrorDef::shared; the others take
    // one value, an int for EInvalidChar and a string for the rest.
    static const rt::EnumInfo* e = registerSyntaxEnum(
        "quorvex.hscript.ErrorDef",
        {{"EInvalidChar", {I}}, {"EUnexpected", {S}}, {"EUnterminatedString", {}}, {"EUnterminatedComment", {}},
         {"EInvalidPreprocessor", {S}}, {"EUnknownVariable", {S}}, {"EInvalidIterator", {S}}, {"EInvalidOp", {S}},
         {"EInvalidAccess", {S}}, {"ECustom", {S}}});
    return e;
}

// Every enum exists before any script runs, so its shared values are the same from the start.
[[maybe_unused]] static const bool registeredAtStart = [] {
    // Calling info() rather than registered() also fills each KnownEnum cache, so later reads are
    // a single atomic load. A new syntax enum needs its own line here, or it is registered only at
    // its first use.
    ExprDef::info();
    Const::info();
    CType::info();
    FieldKind::info();
    ModuleDecl::info();
    EnumType::info();
    Token::info();
    ErrorDef::info();
    return true;
}();

}  // namespace quorvex::hscript
