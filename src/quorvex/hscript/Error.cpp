#include "quorvex/hscript/Error.h"

#include "quorvex/hscript/Printer.h"
#include "runtime/Error.h"

namespace quorvex::hscript {

std::string Error::toString() const { return Printer::errorToString(this, true); }

void Error::raise() const { throw rt::Error(rt::Value(this)); }

RT_REFLECT(Error, "quorvex.hscript.Error", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<Error>(rt::Convert<EnumRef>::fromValue(a.value(0)), a.integer(1), a.integer(2), a.str(3),
                               a.integer(4));
    });
    r.field("e", &Error::e);
    r.field("pmin", &Error::pmin);
    r.field("pmax", &Error::pmax);
    r.field("origin", &Error::origin);
    r.field("line", &Error::line);
    r.method("toString", &Error::toString);
}

}  // namespace quorvex::hscript
