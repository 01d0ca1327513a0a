#include "quorvex/rune/utils/UsingEntry.h"

namespace quorvex::rune::utils {

RT_REFLECT(UsingEntry, "quorvex.rune.utils.UsingEntry", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<UsingEntry>(a.str(0), a.value(1)); });
    r.field("name", &UsingEntry::name);
    r.functionField("call", &UsingEntry::call);
}

}  // namespace quorvex::rune::utils
