/*
 * Checks the two bounds of an integer range and stores them for the iterator to count through. Two
 * plain Ints are taken at once; other values go through staged checks that report a bound which
 * cannot serve as an Int, and are then converted.
 */
#include "quorvex/hscript/InterpIterator.h"

#include <tuple>

#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpValues.h"

namespace quorvex::hscript {
namespace {

// The checks of one bound, in order: null, a Float that is no whole number, anything not Int.
void checkBound(Interp& in, const rt::Value& v, int stage) {
    auto fail = [&in](const std::string& what) {
        in.error(ErrorDef::make(ErrorDef::ECustom, rt::Value(what + " should be Int")));
    };
    // One stage is run per call, so that the caller can put both bounds through a stage before the
    // next one starts.
    switch (stage) {
        case 0:
            if (v.isNull()) fail("null");
            break;
        case 1:
            if (v.isFloat() && !values::isIntLike(v)) fail("Float");
            break;
        default:
            if (!values::isIntLike(v)) {
                const rt::ClassInfo* c = rt::classOf(v);
                fail(v.isString() ? std::string("String") : c ? c->name() : std::string("null"));
            }
    }
}

}  // namespace

InterpIterator::InterpIterator(Interp& interp, const Expr* e1, const Expr* e2) {
    // The left bound is evaluated in a statement of its own, since C++ leaves the order of
    // evaluating function arguments open and the script's expressions may have side effects.
    const rt::Value a = interp.expr(e1);
    setBounds(interp, a, interp.expr(e2));
}

InterpIterator::InterpIterator(Interp& interp, const rt::Value& a, const rt::Value& b) { setBounds(interp, a, b); }

void InterpIterator::setBounds(Interp& interp, const rt::Value& a, const rt::Value& b) {
    // The usual case needs neither the checks nor a conversion.
    if (a.isInt() && b.isInt()) [[likely]] {
        min = a.rawInt();
        max = b.rawInt();
        return;
    }
    std::tie(min, max) = bounds(interp, a, b);
}

std::pair<int32_t, int32_t> InterpIterator::bounds(Interp& interp, const rt::Value& a, const rt::Value& b) {
    // Stages run outside and bounds inside, so the kind of problem decides what is reported first,
    // not the side: for 1.5...null the error is about null, although the Float stands on the left.
    for (int stage = 0; stage < 3; ++stage) {
        checkBound(interp, a, stage);
        checkBound(interp, b, stage);
    }
    return {values::toInt(a), values::toInt(b)};
}

// Scripts construct the range from an interpreter and two unevaluated expressions, so the bounds
// are evaluated during construction.
RT_REFLECT(InterpIterator, "quorvex.hscript.InterpIterator", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<InterpIterator>(rt::deref(a.object<Interp>(0)), a.object<Expr>(1), a.object<Expr>(2));
    });
    r.field("min", &InterpIterator::min);
    r.field("max", &InterpIterator::max);
    r.method("hasNext", &InterpIterator::hasNext);
    r.method("next", &InterpIterator::next);
    r.method("toString", &InterpIterator::toString);
}

}  // namespace quorvex::hscript
