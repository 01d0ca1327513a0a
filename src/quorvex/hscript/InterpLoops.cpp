#include <memory>

#include "quorvex/hscript/InterpCode.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace quorvex::hscript {
namespace {

using rt::Value;

// An iterator object over a list of values: the elements of an array (read live, as it may
// change while it is iterated) or the values of a map (as they were when iteration began).
Value iteratorOver(std::function<Value(int32_t)> at, std::function<int32_t()> length) {
    auto pos = std::make_shared<int32_t>(0);
    auto it = rt::make<rt::Record>();
    it->set("hasNext", Value(rt::makeFunction("hasNext", 0, [pos, length](std::span<const Value>) {
                return Value(*pos < length());
            })));
    it->set("next", Value(rt::makeFunction("next", 0, [pos, at](std::span<const Value>) { return at((*pos)++); })));
    return Value(it);
}


// The iterator a host value gives through its own iterator method: arrays over their elements,
// maps over their values; null for other values.
Value hostIterator(const Value& v) {
    if (v.asArray()) {
        return iteratorOver([v](int32_t i) { return v.asArray()->get(i); }, [v] { return v.asArray()->length(); });
    }
    if (!Interp::isMap(v)) return Value();
    auto items = std::make_shared<std::vector<Value>>(rt::mapValues(v));
    return iteratorOver([items](int32_t i) { return i < static_cast<int32_t>(items->size()) ? (*items)[static_cast<size_t>(i)] : Value(); },
                        [items] { return static_cast<int32_t>(items->size()); });
}

// The iterator of `v` with its two functions, or an invalid-iterator error.
struct MadeIterator {
    Value it;
    Interp::IteratorFunctions functions;
};
MadeIterator madeIterator(Interp& in, const Value& v) {
    static const rt::Name iteratorName("iterator"), hasNextName("hasNext"), nextName("next");
    MadeIterator made{hostIterator(v), {}};
    Value& it = made.it;
    if (it.isNull()) {
        it = v;
        // A value without an iterator method is taken as the iterator itself (the call of its
        // null field would fail the same way, through an exception).
        try {
            const Value method = rt::getField(v, iteratorName);
            if (!method.isNull()) it = rt::callValue(method);
        } catch (const rt::Error&) {
        }
    }
    made.functions.hasNext = rt::getField(it, hasNextName);
    if (!made.functions.hasNext.isNull()) made.functions.next = rt::getField(it, nextName);
    if (made.functions.next.isNull()) in.error(ErrorDef::make(ErrorDef::EInvalidIterator, Value(it.toString())));
    return made;
}

}  // namespace

rt::Value Interp::makeIterator(const rt::Value& v) { return madeIterator(*this, v).it; }

Interp::IteratorFunctions Interp::iteratorFunctions(const rt::Value& v) { return madeIterator(*this, v).functions; }

void Interp::forLoop(const std::string& n, const Expr* it, const Expr* e) {
    forLoopOn(*this, rt::Name(n), codeOf(it), codeOf(e));
    throwPendingSignal();
}

void Interp::whileLoop(const Expr* econd, const Expr* e) {
    whileLoopOn(*this, codeOf(econd), codeOf(e));
    throwPendingSignal();
}

void Interp::doWhileLoop(const Expr* econd, const Expr* e) {
    doWhileLoopOn(*this, codeOf(econd), codeOf(e));
    throwPendingSignal();
}

}  // namespace quorvex::hscript
