#pragma once

#include <vector>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

namespace quorvex::rune::lib {

// Functions over iterables (arrays, or anything with an `iterator` giving hasNext and next) that
// scripts receive under the name "Lambda", also applied through `using Lambda`.
class Lambda : public rt::Object {
    RT_CLASS(Lambda);

public:
    Lambda() = delete;

    // The elements of an iterable in order.
    static std::vector<rt::Value> elements(const rt::Value& it);
    static rt::Ref<rt::Array> array(const rt::Value& it);
    static rt::Ref<rt::Array> map(const rt::Value& it, const rt::Value& f);
    static rt::Ref<rt::Array> filter(const rt::Value& it, const rt::Value& f);
    static bool has(const rt::Value& it, const rt::Value& elt);
    static bool exists(const rt::Value& it, const rt::Value& f);
    static bool foreach(const rt::Value& it, const rt::Value& f);
    static void iter(const rt::Value& it, const rt::Value& f);
    static rt::Value fold(const rt::Value& it, const rt::Value& f, const rt::Value& first);
    static int32_t count(const rt::Value& it, const rt::Value& pred);
    static bool empty(const rt::Value& it);
    static int32_t indexOf(const rt::Value& it, const rt::Value& v);
    static rt::Value find(const rt::Value& it, const rt::Value& f);
    static int32_t findIndex(const rt::Value& it, const rt::Value& f);
    static rt::Ref<rt::Array> concat(const rt::Value& a, const rt::Value& b);
};

}  // namespace quorvex::rune::lib
