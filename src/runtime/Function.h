#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Value.h"

namespace rt {

// A callable value: a native function, a method bound to its receiver, or a script closure.
class Function : public Object {
public:
    virtual Value call(std::span<const Value> args) = 0;
    // Number of declared parameters, or -1 for a variadic function.
    virtual int32_t arity() const { return -1; }
    virtual std::string name() const { return "<function>"; }
    // Whether the function can no longer run: one of a script that has ended, which does
    // nothing when called, so holders may let it go.
    virtual bool ended() const { return false; }
    // Whether the function belongs to a script, whose door it runs through: one the script made,
    // or one of the game's that it took (HandedFunction).
    virtual bool ofScript() const { return false; }
    // The function this one stands for: itself, or the game's function a script took.
    virtual const Function& underlying() const { return *this; }
    // Calls `visit` with each object the function holds a counted reference to that a cycle
    // collector may follow: a script closure's records of the locals it captured, a bound method's
    // receiver, the game's function a script took. One that lists none (a native function, whose
    // closure nothing can read) is only ever a holder from outside.
    using VisitOwned = std::function<void(const Object*)>;
    virtual void forEachOwned(const VisitOwned&) const {}
    // Moves into `dropped` what it holds of that, where it can run no more without it anyway: a
    // collection found nothing outside its cycles reaching it, so nothing can call it again.
    virtual void giveUpOwned(std::vector<Value>&) {}
    ValueKind valueKind() const noexcept override { return ValueKind::Function; }
};

using NativeFn = std::function<Value(std::span<const Value>)>;
// The work of a native function that holds a value (NativeFunction's second form), given it.
using HoldingFn = std::function<Value(const Value& held, std::span<const Value> args)>;

// A C++ callable seen as a Function. One that holds a value a cycle could close through (the
// receiver of a built-in method, what an iterator walks) keeps it beside the callable, which is
// given it on each call rather than capturing it: a collection sees it (forEachOwned), and once
// it took it away (giveUpOwned) a call raises a script error.
class NativeFunction final : public Function {
public:
    NativeFunction(std::string name, int32_t arity, NativeFn fn)
        : name_(std::move(name)), arity_(arity), fn_(std::move(fn)) {}
    NativeFunction(std::string name, int32_t arity, Value held, HoldingFn fn)
        : name_(std::move(name)), arity_(arity), held_(std::move(held)), holding_(std::move(fn)) {}
    Value call(std::span<const Value> args) override;
    int32_t arity() const override { return arity_; }
    std::string name() const override { return name_; }
    void forEachOwned(const VisitOwned& visit) const override {
        if (const Object* o = held_.rawObject()) visit(o);
    }
    void giveUpOwned(std::vector<Value>& dropped) override;

    // Of a function of an items walk (makeItemsWalk): the array it walks, null once it gave it up.
    Array* walkedArray() const noexcept { return gaveUpHeld_ ? nullptr : held_.asArray(); }
    int32_t* walkPosition() const noexcept { return walk_.get(); }

private:
    friend std::pair<Ref<Function>, Ref<Function>> makeItemsWalk(Value array);
    friend bool isItemsWalk(const Value& hasNext, const Value& next) noexcept;
    std::string name_;
    int32_t arity_;
    NativeFn fn_;
    Value held_;
    HoldingFn holding_;
    bool gaveUpHeld_ = false;
    // Of a function of an items walk: the position it shares with the other, and which it is.
    std::shared_ptr<int32_t> walk_;
    bool walkNext_ = false;
};

Ref<Function> makeFunction(std::string name, int32_t arity, NativeFn fn);
// A native function holding `held`, which `fn` is given on each call.
Ref<Function> makeFunction(std::string name, int32_t arity, Value held, HoldingFn fn);

// The functions `hasNext` and `next` of an iterator object over the items of an array, read live
// from a position the two share, each holding the array as a native function holds a value.
std::pair<Ref<Function>, Ref<Function>> makeItemsWalk(Value array);
// Whether `hasNext` and `next` are the two functions of one items walk, whose array and position a
// loop may then walk without calling them (as NativeFunction::walkedArray and walkPosition of `next`
// give them while they hold the array).
bool isItemsWalk(const Value& hasNext, const Value& next) noexcept;

// Calls a function value; raises "Null Function Pointer" when it is null and "Invalid Cast" when
// it is not callable.
Value callValue(const Value& fn, std::span<const Value> args);
template <class... A>
Value callValue(const Value& fn, A&&... args) {
    const Value list[] = {Value(std::forward<A>(args))..., Value()};
    return callValue(fn, std::span<const Value>(list, sizeof...(A)));
}

class Array;
// Calls without arguments each function `list` holds when the call begins, in order: one that a
// call adds is first called the next time, so functions adding functions cannot keep it going.
// A null list holds none.
void callEach(const Ref<Array>& list);

}  // namespace rt
