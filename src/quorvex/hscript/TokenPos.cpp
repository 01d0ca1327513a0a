/*
 * Makes TokenPos usable by name: creation from a token and two integers, in the order t, min, max,
 * and access to those fields.
 */
#include "quorvex/hscript/TokenPos.h"

namespace quorvex::hscript {

RT_REFLECT(TokenPos, "quorvex.hscript.TokenPos", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<TokenPos>(rt::Convert<EnumRef>::fromValue(a.value(0)), a.integer(1), a.integer(2));
    });
    r.field("t", &TokenPos::t);
    r.field("min", &TokenPos::min);
    r.field("max", &TokenPos::max);
}

}  // namespace quorvex::hscript
