#pragma once

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

// The factory of a pool is a function without arguments returning a new object; these make one.
class PoolFactory : public rt::Object {
    RT_CLASS(PoolFactory);

public:
    // A function that creates an instance of the class by name, with no arguments, on each call.
    static rt::Ref<rt::Function> fromClass(const rt::ClassInfo* cls);
    static rt::Ref<rt::Function> fromFunction(rt::Ref<rt::Function> fn) { return fn; }
    static rt::Ref<rt::Function> getFunction(rt::Ref<rt::Function> factory) { return factory; }
};
