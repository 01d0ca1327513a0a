#include "runtime/Function.h"

#include "runtime/Error.h"

namespace rt {

Ref<Function> makeFunction(std::string name, int32_t arity, NativeFn fn) {
    return make<NativeFunction>(std::move(name), arity, std::move(fn));
}

Value callValue(const Value& fn, std::span<const Value> args) {
    if (fn.isNull()) throwNullFunction();
    Function* f = fn.asFunction();
    if (!f) throwInvalidCast();
    Ref<Function> hold(f);  // the call may drop the last other reference to it
    return f->call(args);
}

}  // namespace rt
