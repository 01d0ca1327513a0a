#include <memory>

#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpIterator.h"
#include "quorvex/hscript/InterpValues.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace quorvex::hscript {
namespace {

using rt::Value;

enum class Pass { Next, Break };

// Runs one pass of a loop body; break ends the loop, continue goes on, return and every other
// failure travel on (a Stop inside the runtime's wrapper as the bare signal).
template <class Body>
Pass runBody(Body&& body) {
    try {
        body();
    } catch (const StopSignal& s) {
        if (s.index == Stop::SBreak) return Pass::Break;
        if (s.index == Stop::SContinue) return Pass::Next;
        throw;
    } catch (const rt::Error& err) {
        const rt::EnumValue* v = err.value().asEnumValue();
        if (!v || v->enumInfo != Stop::info()) throw;
        if (v->index == Stop::SBreak) return Pass::Break;
        if (v->index == Stop::SContinue) return Pass::Next;
        throw StopSignal{Stop::SReturn};
    }
    return Pass::Next;
}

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

template <class Map>
Value mapValuesIterator(const Map& m) {
    auto items = std::make_shared<std::vector<Value>>();
    for (const auto& [key, value] : m.entries()) items->push_back(value);
    return iteratorOver([items](int32_t i) { return i < static_cast<int32_t>(items->size()) ? (*items)[static_cast<size_t>(i)] : Value(); },
                        [items] { return static_cast<int32_t>(items->size()); });
}

// The iterator a host value gives through its own iterator method: arrays over their elements,
// maps over their values; null for other values.
Value hostIterator(const Value& v) {
    if (v.asArray()) {
        return iteratorOver([v](int32_t i) { return v.asArray()->get(i); }, [v] { return v.asArray()->length(); });
    }
    if (const rt::StringMap* m = v.asStringMap()) return mapValuesIterator(*m);
    if (const rt::IntMap* m = v.asIntMap()) return mapValuesIterator(*m);
    if (const rt::ObjectMap* m = v.asObjectMap()) return mapValuesIterator(*m);
    return Value();
}

}  // namespace

rt::Value Interp::makeIterator(const rt::Value& v) {
    static const rt::Name iteratorName("iterator"), hasNextName("hasNext"), nextName("next");
    Value it = hostIterator(v);
    if (it.isNull()) {
        it = v;
        try {
            it = rt::callValue(rt::getField(v, iteratorName));
        } catch (const rt::Error&) {
        }
    }
    if (rt::getField(it, hasNextName).isNull() || rt::getField(it, nextName).isNull())
        error(ErrorDef::make(ErrorDef::EInvalidIterator, Value(it.toString())));
    return it;
}

void Interp::forLoop(const std::string& n, const Expr* it, const Expr* e) {
    const size_t mark = declared.size();
    const rt::Name name(n);
    declared.push_back({name, rt::Ref<LocalVar>(findLocal(name))});
    const Value iterable = expr(it);
    auto bind = [&](Value v) { setLocal(name, rt::make<LocalVar>(std::move(v), false)); };

    if (const rt::Array* array = iterable.asArray()) {
        // Arrays iterate directly over their live elements, as their iterator does.
        const rt::Ref<const rt::Array> hold(array);
        for (int32_t i = 0; i < array->length(); ++i) {
            bind(array->get(i));
            if (runBody([&] { expr(e); }) == Pass::Break) break;
        }
    } else if (auto* range = iterable.as<InterpIterator>()) {
        const rt::Ref<InterpIterator> hold(range);
        while (range->hasNext()) {
            bind(Value(range->next()));
            if (runBody([&] { expr(e); }) == Pass::Break) break;
        }
    } else {
        static const rt::Name hasNextName("hasNext"), nextName("next");
        const Value iter = makeIterator(iterable);
        const Value hasNext = rt::getField(iter, hasNextName);
        const Value next = rt::getField(iter, nextName);
        for (;;) {
            const Value more = rt::callValue(hasNext);
            if (more.isNull() || values::toInt(more) == 0) break;
            bind(rt::callValue(next));
            if (runBody([&] { expr(e); }) == Pass::Break) break;
        }
    }
    restore(mark);
}

void Interp::whileLoop(const Expr* econd, const Expr* e) {
    const size_t mark = declared.size();
    while (values::isTrue(expr(econd)))
        if (runBody([&] { expr(e); }) == Pass::Break) break;
    restore(mark);
}

void Interp::doWhileLoop(const Expr* econd, const Expr* e) {
    const size_t mark = declared.size();
    do {
        if (runBody([&] { expr(e); }) == Pass::Break) break;
    } while (values::isTrue(expr(econd)));
    restore(mark);
}

}  // namespace quorvex::hscript
