/*
 * Registers PreprocessStackValue with the runtime's reflection: a constructor taking one flag, and
 * the field r.
 */
#include "quorvex/hscript/PreprocessStackValue.h"

namespace quorvex::hscript {

RT_REFLECT(PreprocessStackValue, "quorvex.hscript.PreprocessStackValue", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<PreprocessStackValue>(a.flag(0)); });
    r.field("r", &PreprocessStackValue::r);
}

}  // namespace quorvex::hscript
