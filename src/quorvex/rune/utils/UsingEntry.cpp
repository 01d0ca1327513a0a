/*
 * Holds the shared marker for an applied call without a result, created once so that all callers
 * get the same function value, and registers UsingEntry for reflection with its constructor and
 * fields.
 */
#include "quorvex/rune/utils/UsingEntry.h"

#include "runtime/Function.h"

namespace quorvex::rune::utils {

const rt::Value& UsingEntry::appliedVoid() {
    static const rt::Value marker(rt::makeFunction("appliedVoid", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
    return marker;
}

RT_REFLECT(UsingEntry, "quorvex.rune.utils.UsingEntry", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<UsingEntry>(a.str(0), a.value(1)); });
    r.field("name", &UsingEntry::name);
    r.functionField("call", &UsingEntry::call);
}

}  // namespace quorvex::rune::utils
