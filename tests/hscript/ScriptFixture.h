#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvex/hscript/Error.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/Printer.h"
#include "runtime/Error.h"

namespace hscript_test {

using namespace quorvex::hscript;

// A parser with the options every script runs with (types, metadata, JSON escapes).
inline rt::Ref<Parser> scriptParser() {
    auto p = rt::make<Parser>();
    p->allowTypes = p->allowMetadata = p->allowJSON = true;
    return p;
}

inline ExprRef parse(const std::string& text) { return scriptParser()->parseString(text); }
inline std::string print(const std::string& text) { return Printer::toString(parse(text).get()); }

// Tokens of a text, each as its standard string form ("TId(x)", "TOp(==)", "TPOpen").
inline std::vector<std::string> lex(const std::string& text, bool json = true) {
    auto p = rt::make<Parser>();
    p->allowJSON = json;
    p->initParser("hscript");
    p->input = rt::String::make(text);
    std::vector<std::string> out;
    for (;;) {
        EnumRef t = p->token();
        if (t->index == Token::TEof) return out;
        out.push_back(rt::Value(t).toString());
    }
}

// The Error record a failing call raised; fails the test when nothing or something else is raised.
template <class F>
rt::Ref<Error> errorOf(F&& f) {
    try {
        f();
    } catch (const rt::Error& e) {
        if (Error* err = e.value().as<Error>()) return rt::Ref<Error>(err);
        ADD_FAILURE() << "raised a non-record: " << e.what();
        return nullptr;
    }
    ADD_FAILURE() << "nothing was raised";
    return nullptr;
}

inline rt::Ref<Error> parseError(const std::string& text) {
    return errorOf([&] { parse(text); });
}

// A tree with every operator grouping made explicit: (a + (b * c)), (-x), (c ? t : f).
inline std::string shape(const Expr* e) {
    if (!e) return "null";
    const rt::EnumValue& d = *e->e;
    switch (d.index) {
        case ExprDef::EBinop: return "(" + shape(argExpr(d, 1)) + " " + d.args[0].toString() + " " + shape(argExpr(d, 2)) + ")";
        case ExprDef::EUnop:
            return d.args[1].toBool() ? "(" + d.args[0].toString() + shape(argExpr(d, 2)) + ")"
                                      : "(" + shape(argExpr(d, 2)) + d.args[0].toString() + ")";
        case ExprDef::ETernary:
            return "(" + shape(argExpr(d, 0)) + " ? " + shape(argExpr(d, 1)) + " : " + shape(argExpr(d, 2)) + ")";
        default: return Printer::toString(e);
    }
}

// A text and the Printer's text of its tree.
struct PrintCase {
    const char* text;
    const char* printed;
};

class PrintsBack : public testing::TestWithParam<PrintCase> {};

inline std::string kindName(const Expr* e) { return e ? e->e->constructorName() : "null"; }

}  // namespace hscript_test
