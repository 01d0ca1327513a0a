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
// the most recently returned last; a slot is emptied as its object is handed out, so an available
// object the store alone holds is held by nothing else. With none available, `get` calls the
// factory `_constructor`. The array only grows, so taking and returning allocate nothing once
// it has reached the largest number of objects returned at once.
//
// Scripts reach every part of a pool by name, and the game's code takes from it every frame, so
// whatever a script did to it, a pool hands out a usable object: `get` passes over an entry that
// is no object of the pool's kind or that something else holds too (a point a static still holds
// that a script put back, an object put twice), a count out of the store's range counts as the
// store's ends, a store taken away is made again, and a factory that gives nothing usable (none,
// one of a script that has ended, one that returns something else) is passed over for the pool's
// own, which comes back in its place once the script's has ended.
class OrbPool : public rt::Object, public IOrbPool {
    RT_CLASS(OrbPool);

public:
    explicit OrbPool(rt::Ref<rt::Function> factory);
    // A pool whose factory makes a new T with its default constructor, and which hands out only
    // objects of exactly T. While `_constructor` is that factory, the pool makes its objects
    // directly instead of calling it as a function.
    template <class T>
    static rt::Ref<OrbPool> of(std::string name) {
        auto pool = rt::make<OrbPool>(
            rt::makeFunction(std::move(name), 0, [](std::span<const rt::Value>) { return rt::Value(rt::make<T>()); }));
        pool->_kind = &typeid(T);
        pool->_direct = [] { return rt::Value(rt::make<T>()); };
        return pool;
    }
    // The next object of `pool` as a T; a new T when there is no pool (a script nulled the game's)
    // or it gives something else (a pool a script put in the game's place).
    template <class T>
    static rt::Ref<T> take(const rt::Ref<OrbPool>& pool) {
        if (pool) {
            rt::Value v = pool->handOut(false);
            rt::Object* o = v.rawObject();
            if (o && typeid(*o) == typeid(T) && o->refCount() == 1) return rt::Ref<T>(static_cast<T*>(o));
        }
        return rt::make<T>();
    }

    // The most recently returned available object, or a new one from the factory (not recorded);
    // raises "Null Object Reference" for a pool made without a factory.
    rt::Value get() { return handOut(true); }
    // Returns an object unless it is already available here; calls its `destroy` first.
    void put(rt::Object* object);
    // Returns an object without looking for it among the available ones; calls its `destroy`.
    void putUnsafe(rt::Object* object);
    // Stores `count` new objects from the factory as available, without destroying them.
    void preAllocate(int32_t count) override;
    // Makes room for `count` objects returned beyond those available now, so that as many returns
    // do not grow the array (for objects handed out now and known to come back later).
    void reserve(int32_t count);
    // A spare `keeper` hands out is made anew, by whoever's work takes it, unless the keeper is a
    // script's own (Object::takenUpAnewFrom).
    static void takenUp(rt::Object& spare, const rt::Object& keeper);
    // How many objects `get` has handed out so far.
    int64_t handedOut() const noexcept { return _handedOut; }
    // Forgets every object; gives back the old storage.
    rt::Ref<rt::Array> clear() override;
    int32_t get_length() const noexcept { return _count; }
    // The factory the pool calls: `_constructor`, or its own once that is none or has ended.
    rt::Ref<rt::Function> get_constructor();

    rt::Ref<rt::Array> _pool;
    rt::Ref<rt::Function> _constructor;
    int32_t _count = 0;

private:
    int64_t _handedOut = 0;
    // The factory the pool was made with.
    rt::Ref<rt::Function> _own;
    // The one class a pool of `of` hands out, and how it makes one without a function call.
    const std::type_info* _kind = nullptr;
    rt::Value (*_direct)() = nullptr;
    rt::Array& storage();
    // The count within the store's range.
    int32_t available(const rt::Array& items);
    // Whether the pool may hand the value out: an object of its kind that nothing else holds.
    bool usable(const rt::Value& value) const;
    // `get`, giving none rather than raising when there is no factory.
    rt::Value handOut(bool raises);
    rt::Value make(bool raises);
    void store(rt::Object* object);
};
