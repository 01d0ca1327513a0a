#include "quorvex/hscript/Expr.h"

#include "runtime/Record.h"

namespace quorvex::hscript {

std::string Expr::toString() const {
    return rt::Value(rt::Ref<rt::Record>(new rt::Record{{"e", rt::Value(e)}, {"pmin", pmin}, {"pmax", pmax}, {"origin", rt::Value(origin)}, {"line", line}})).toString();
}

RT_REFLECT(Expr, "quorvex.hscript.Expr", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<Expr>(rt::Convert<EnumRef>::fromValue(a.value(0)), a.integer(1), a.integer(2), a.str(3),
                              a.integer(4));
    });
    r.field("e", &Expr::e);
    r.field("pmin", &Expr::pmin);
    r.field("pmax", &Expr::pmax);
    r.field("origin", &Expr::origin);
    r.field("line", &Expr::line);
    r.method("toString", &Expr::toString);
}

}  // namespace quorvex::hscript
