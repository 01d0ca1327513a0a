#pragma once

#include <string>

#include "quorvex/hscript/Expr.h"
#include "quorvex/hscript/SubExpressions.h"

namespace quorvex::hscript {

// Static operations over syntax trees and class paths.
class Tools : public rt::Object {
    RT_CLASS(Tools);

public:
    Tools() = delete;

    // Calls f (a function value) on each direct sub-expression of e, in order.
    static void iter(const Expr* e, const rt::Value& f);
    // Calls `visit` on each direct sub-expression of e, switch guards included, in order.
    template <class Visit>
    static void forEachSub(const Expr* e, Visit&& visit) {
        const int32_t kind = kindOf(e);
        if (kind < 0 || !hasSubExpressions(kind)) return;
        // (The node's kind is held while its parts are visited, which may replace it.)
        const EnumRef d = e->e;
        visitSubExpressions<false>(kind, d->args, true, [&visit](const rt::Value& sub) {
            if (const Expr* s = exprIn(sub)) visit(s);
        });
    }
    // A copy of e whose direct sub-expressions are f's results (anything but an Expr counts as
    // null); lists are new arrays, everything else is carried over.
    static ExprRef map(const Expr* e, const rt::Value& f);
    static EnumRef expr(const Expr* e);
    // A node holding e at the position of p.
    static ExprRef mk(EnumRef e, const Expr* p);
    // The class, else the enum, registered under the dotted path; also tried without the
    // enclosing type segment. Null when none.
    static rt::Value getClass(const std::string& path);
    static std::string removeInnerClass(const std::string& path);
    static rt::Value last(const rt::Array* a);
    static bool isIterable(const rt::Value& v);
    // Declared parameters of a function value; -1 when variadic or not a function.
    static int32_t argCount(const rt::Value& f);
};

}  // namespace quorvex::hscript
