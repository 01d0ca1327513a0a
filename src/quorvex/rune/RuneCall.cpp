#include "quorvex/rune/RuneCall.h"

namespace quorvex::rune {

RT_REFLECT(RuneCall, "quorvex.rune.RuneCall", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<RuneCall>(a.str(0), a.value(1), a.value(2)); });
    r.field("funName", &RuneCall::funName);
    r.field("signature", &RuneCall::signature);
    r.field("returnValue", &RuneCall::returnValue);
}

}  // namespace quorvex::rune
