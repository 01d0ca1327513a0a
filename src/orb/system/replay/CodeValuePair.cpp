/*
 * Registers the pair for reflection; the constructor takes the code first, then the value.
 */
#include "orb/system/replay/CodeValuePair.h"

RT_REFLECT(CodeValuePair, "orb.system.replay.CodeValuePair", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<CodeValuePair>(a.integer(0), a.integer(1)); });
    r.field("code", &CodeValuePair::code);
    r.field("value", &CodeValuePair::value);
}
