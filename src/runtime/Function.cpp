#include "runtime/Function.h"

#include <utility>

#include "runtime/Array.h"
#include "runtime/Error.h"

namespace rt {

Value NativeFunction::call(std::span<const Value> args) {
    if (!holding_) return fn_(args);
    if (gaveUpHeld_) [[unlikely]] throwNullReference();
    // Held for the call, which may run code that lets go of this function.
    const Value held = held_;
    return holding_(held, args);
}

void NativeFunction::giveUpOwned(std::vector<Value>& dropped) {
    if (!holding_ || gaveUpHeld_) return;
    dropped.push_back(std::exchange(held_, Value()));
    gaveUpHeld_ = true;
}

Ref<Function> makeFunction(std::string name, int32_t arity, NativeFn fn) {
    return make<NativeFunction>(std::move(name), arity, std::move(fn));
}

Ref<Function> makeFunction(std::string name, int32_t arity, Value held, HoldingFn fn) {
    return make<NativeFunction>(std::move(name), arity, std::move(held), std::move(fn));
}

Value callValue(const Value& fn, std::span<const Value> args) {
    if (fn.isNull()) throwNullFunction();
    Function* f = fn.asFunction();
    if (!f) throwInvalidCast();
    Ref<Function> hold(f);  // the call may drop the last other reference to it
    return f->call(args);
}

void callEach(const Ref<Array>& list) {
    const Ref<Array> held = list;
    const size_t present = held ? held->items.size() : 0;
    for (size_t i = 0; i < present && i < held->items.size(); ++i) callValue(held->items[i]);
}

}  // namespace rt
