/*
 * Formats the record through Printer, and raises it wrapped in a runtime value so that catchers
 * receive the object itself.
 */
#include "quorvex/hscript/Error.h"

#include "quorvex/hscript/Printer.h"
#include "runtime/Error.h"

namespace quorvex::hscript {

std::string Error::toString() const { return Printer::errorToString(this, true); }

void Error::raise() const { throw rt::Error(rt::Value(this)); }

RT_REFLECT(Error, "quorvex.hscript.Error", rt::Object) { reflectSourceSpan(r); }

}  // namespace quorvex::hscript
