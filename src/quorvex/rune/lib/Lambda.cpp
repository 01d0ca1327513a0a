/*
 * Implements the iterable helpers on top of elements, which turns the input into a vector before
 * any callback runs. Searches build on one another: has asks indexOf, which compares values, and
 * exists asks findIndex, which calls the predicate. Predicates go through holds, which reads the
 * script function's result as a boolean. The reflection block at the end makes the functions
 * callable by name, but leaves elements to C++ callers.
 */
#include "quorvex/rune/lib/Lambda.h"

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"

namespace quorvex::rune::lib {
namespace {

bool holds(const rt::Value& f, const rt::Value& v) { return rt::callValue(f, v).toBool(); }

}  // namespace

std::vector<rt::Value> Lambda::elements(const rt::Value& it) {
    // This returns a copy, so a callback that adds to or removes from the array does not disturb
    // the loop running over it.
    if (const rt::Array* a = it.asArray()) return a->items;
    std::vector<rt::Value> out;
    // The iterator is drained completely, so it has to be finite even for callers such as find
    // that stop at the first match.
    const rt::Value iterator = rt::callMethod(it, "iterator", {});
    while (rt::callMethod(iterator, "hasNext", {}).toBool()) out.push_back(rt::callMethod(iterator, "next", {}));
    return out;
}

rt::Ref<rt::Array> Lambda::array(const rt::Value& it) { return rt::make<rt::Array>(elements(it)); }

// Results keep the input order, one for each element, null results included.
rt::Ref<rt::Array> Lambda::map(const rt::Value& it, const rt::Value& f) {
    auto out = rt::make<rt::Array>();
    for (const rt::Value& v : elements(it)) out->push(rt::callValue(f, v));
    return out;
}

rt::Ref<rt::Array> Lambda::filter(const rt::Value& it, const rt::Value& f) {
    auto out = rt::make<rt::Array>();
    for (const rt::Value& v : elements(it))
        if (holds(f, v)) out->push(v);
    return out;
}

bool Lambda::has(const rt::Value& it, const rt::Value& elt) { return indexOf(it, elt) >= 0; }

bool Lambda::exists(const rt::Value& it, const rt::Value& f) { return findIndex(it, f) >= 0; }

// Stops at the first element that fails; an empty iterable gives true.
bool Lambda::foreach(const rt::Value& it, const rt::Value& f) {
    for (const rt::Value& v : elements(it))
        if (!holds(f, v)) return false;
    return true;
}

void Lambda::iter(const rt::Value& it, const rt::Value& f) {
    for (const rt::Value& v : elements(it)) rt::callValue(f, v);
}

// The callback takes the element first and the accumulator second. Over [1, 2, 3] from 0, a
// callback returning acc * 10 + v goes through 1 and 12 to 123; an empty iterable returns first
// unchanged.
rt::Value Lambda::fold(const rt::Value& it, const rt::Value& f, const rt::Value& first) {
    rt::Value acc = first;
    for (const rt::Value& v : elements(it)) acc = rt::callValue(f, v, acc);
    return acc;
}

int32_t Lambda::count(const rt::Value& it, const rt::Value& pred) {
    int32_t n = 0;
    for (const rt::Value& v : elements(it))
        if (pred.isNull() || holds(pred, v)) ++n;
    return n;
}

bool Lambda::empty(const rt::Value& it) { return elements(it).empty(); }

int32_t Lambda::indexOf(const rt::Value& it, const rt::Value& v) {
    const std::vector<rt::Value> list = elements(it);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == v) return static_cast<int32_t>(i);
    return -1;
}

// Null means no match, but a matching element may itself be null; findIndex tells the two apart,
// giving -1 only for no match.
rt::Value Lambda::find(const rt::Value& it, const rt::Value& f) {
    for (const rt::Value& v : elements(it))
        if (holds(f, v)) return v;
    return rt::Value();
}

int32_t Lambda::findIndex(const rt::Value& it, const rt::Value& f) {
    const std::vector<rt::Value> list = elements(it);
    for (size_t i = 0; i < list.size(); ++i)
        if (holds(f, list[i])) return static_cast<int32_t>(i);
    return -1;
}

// The elements of a are already a copy, so appending those of b changes neither input.
rt::Ref<rt::Array> Lambda::concat(const rt::Value& a, const rt::Value& b) {
    std::vector<rt::Value> out = elements(a);
    for (const rt::Value& v : elements(b)) out.push_back(v);
    return rt::make<rt::Array>(std::move(out));
}

RT_REFLECT(Lambda, "Lambda", rt::Object) {
    r.staticMethod("array", &Lambda::array);
    r.staticMethod("map", &Lambda::map);
    r.staticMethod("filter", &Lambda::filter);
    r.staticMethod("has", &Lambda::has);
    r.staticMethod("exists", &Lambda::exists);
    r.staticMethod("foreach", &Lambda::foreach);
    r.staticMethod("iter", &Lambda::iter);
    r.staticMethod("fold", &Lambda::fold);
    // The null default lets scripts leave the predicate out and get the total number of elements.
    r.staticMethod("count", &Lambda::count, {rt::Value()});
    r.staticMethod("empty", &Lambda::empty);
    r.staticMethod("indexOf", &Lambda::indexOf);
    r.staticMethod("find", &Lambda::find);
    r.staticMethod("findIndex", &Lambda::findIndex);
    r.staticMethod("concat", &Lambda::concat);
}

}  // namespace quorvex::rune::lib
