#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>

#include "orb/util/IOrbPool.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

// A stack of reusable objects. The entries of `_pool` below `_count` are the available objects,
// the most recently returned last; entries from `_count` on are stale references to objects
// handed out since and are never handed out from there. With none available, `get` calls the
// factory `_constructor`. The array only grows, so taking and returning allocate nothing once
// it has reached the largest number of objects returned at once.
class OrbPool : public rt::Object, public IOrbPool {
    RT_CLASS(OrbPool);

public:
    explicit OrbPool(rt::Ref<rt::Function> factory);
    // A pool whose factory makes a new T with its default constructor. While `_constructor` is
    // that factory, the pool makes its objects directly instead of calling it as a function.
    template <class T>
    static rt::Ref<OrbPool> of(std::string name) {
        auto pool = rt::make<OrbPool>(
            rt::makeFunction(std::move(name), 0, [](std::span<const rt::Value>) { return rt::Value(rt::make<T>()); }));
        pool->_directFactory = pool->_constructor;
        pool->_direct = [] { return rt::Value(rt::make<T>()); };
        return pool;
    }

    // The most recently returned available object, or a new one from the factory (not recorded).
    rt::Value get();
    // `get` seen as a T; raises "Null Object Reference" when the pool gives something else.
    template <class T>
    rt::Ref<T> getAs() {
        rt::Value v = get();
        rt::Object* o = v.rawObject();
        // The pools of the engine hold exactly one type each: skip the full cast for it.
        T* object = o && typeid(*o) == typeid(T) ? static_cast<T*>(o) : dynamic_cast<T*>(o);
        if (!object) rt::throwNullReference();
        return rt::Ref<T>(object);
    }
    // Returns an object unless it is already available here; calls its `destroy` first.
    void put(rt::Object* object);
    // Returns an object without looking for it among the available ones; calls its `destroy`.
    void putUnsafe(rt::Object* object);
    // Stores `count` new objects from the factory as available, without destroying them.
    void preAllocate(int32_t count) override;
    // Makes room for `count` objects returned beyond those available now, so that as many returns
    // do not grow the array (for objects handed out now and known to come back later).
    void reserve(int32_t count);
    // How many objects `get` has handed out so far.
    int64_t handedOut() const noexcept { return _handedOut; }
    // Forgets every object; gives back the old storage, stale entries included.
    rt::Ref<rt::Array> clear() override;
    int32_t get_length() const noexcept { return _count; }

    rt::Ref<rt::Array> _pool;
    rt::Ref<rt::Function> _constructor;
    int32_t _count = 0;

private:
    int64_t _handedOut = 0;
    // The factory of `of` (held, so that no other function can take its address) and what it
    // does, for `make` to do it without a function call.
    rt::Ref<rt::Function> _directFactory;
    rt::Value (*_direct)() = nullptr;
    rt::Array& storage() const;
    rt::Value make() const;
    void store(rt::Object* object);
};
