#include "runtime/Function.h"

#include <typeinfo>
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

std::pair<Ref<Function>, Ref<Function>> makeItemsWalk(Value array) {
    auto position = std::make_shared<int32_t>(0);
    const auto items = [](const Value& a) -> Array& { return *static_cast<Array*>(a.rawObject()); };
    auto hasNext = make<NativeFunction>("hasNext", 0, array, [position, items](const Value& a, std::span<const Value>) {
        return Value(*position < items(a).length());
    });
    auto next = make<NativeFunction>("next", 0, std::move(array), [position, items](const Value& a, std::span<const Value>) {
        return items(a).get((*position)++);
    });
    hasNext->walk_ = next->walk_ = position;
    next->walkNext_ = true;
    return {std::move(hasNext), std::move(next)};
}

bool isItemsWalk(const Value& hasNext, const Value& next) noexcept {
    // (The class is final, so its type alone says whether a function is one, without the search
    // of a cast, which a loop over a script's own iterator would pay as it begins.)
    const auto native = [](const Value& f) -> const NativeFunction* {
        const Object* o = f.rawObject();
        return f.kind() == ValueKind::Function && typeid(*o) == typeid(NativeFunction) ? static_cast<const NativeFunction*>(o)
                                                                                       : nullptr;
    };
    const NativeFunction* h = native(hasNext);
    const NativeFunction* n = h ? native(next) : nullptr;
    return n && h->walk_ && h->walk_ == n->walk_ && !h->walkNext_ && n->walkNext_;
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
