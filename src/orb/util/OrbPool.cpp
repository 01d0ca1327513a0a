#include "orb/util/OrbPool.h"

#include <algorithm>

#include "runtime/ScriptWork.h"

OrbPool::OrbPool(rt::Ref<rt::Function> factory)
    : _pool(rt::make<rt::Array>()), _constructor(std::move(factory)) {}

rt::Array& OrbPool::storage() const {
    if (!_pool) rt::throwNullReference();
    return *_pool;
}

namespace {

// Puts an object in the store's slot `count`. The pool's own store is written in place, not by
// the list's setter, whose change a script's call would be told of: what a pool holds is whatever
// its takers last gave back, no script's to give back. A count a script set out of the store's
// range goes through the setter, which bounds the growth.
void putInSlot(rt::Array& items, int32_t count, rt::Value object) {
    if (count >= 0 && count < items.length()) {
        items.items[static_cast<size_t>(count)] = std::move(object);
    } else if (count == items.length()) {
        items.makeRoom(items.items.size() + 1);
        items.items.push_back(std::move(object));
    } else {
        items.set(count, std::move(object));
    }
}

}  // namespace

rt::Value OrbPool::make() const {
    if (_direct && _constructor.get() == _directFactory) return _direct();
    return rt::callValue(rt::Value(_constructor), std::span<const rt::Value>());
}

rt::Value OrbPool::get() {
    ++_handedOut;
    // A count a script set below zero counts as an empty pool.
    if (_count <= 0) return make();
    --_count;
    return storage().get(_count);
}

void OrbPool::store(rt::Object* object) {
    rt::Array& items = storage();
    // An object taken and returned again usually finds itself in its stale slot: no write then.
    const bool inPlace = _count >= 0 && _count < items.length() &&
                         items.items[static_cast<size_t>(_count)].rawObject() == object;
    if (!inPlace) putInSlot(items, _count, rt::Value(object));
    ++_count;
}

void OrbPool::put(rt::Object* object) {
    if (!object) return;
    const auto& items = storage().items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].rawObject() == object) {
            if (static_cast<int64_t>(i) < _count) return;
            break;
        }
    }
    putUnsafe(object);
}

void OrbPool::putUnsafe(rt::Object* object) {
    if (!object) return;
    object->destroy();
    store(object);
}

void OrbPool::preAllocate(int32_t count) {
    // A script's count may be any: each object made is work that looks at the budget, and a
    // factory that makes no object (a script's function that returns nothing) ends it.
    rt::ScriptWork work;
    for (int32_t i = 0; i < count; ++i) {
        work.step(rt::ScriptWork::kObjectUnits);
        rt::Value v = make();
        if (!v.rawObject()) return;
        putInSlot(storage(), _count, std::move(v));
        ++_count;
    }
}

void OrbPool::reserve(int32_t count) {
    storage().items.reserve(static_cast<size_t>(std::max(_count, 0)) + static_cast<size_t>(std::max(count, 0)));
}

rt::Ref<rt::Array> OrbPool::clear() {
    _count = 0;
    return std::exchange(_pool, rt::make<rt::Array>());
}

RT_REFLECT(OrbPool, "orb.util.OrbPool", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbPool>(rt::Ref<rt::Function>(a.value(0).asFunction())); });
    r.property("length", &OrbPool::get_length);
    r.field("_pool", &OrbPool::_pool);
    r.field("_constructor", &OrbPool::_constructor);
    r.field("_count", &OrbPool::_count);
    r.method("get", &OrbPool::get);
    r.method("put", &OrbPool::put);
    r.method("putUnsafe", &OrbPool::putUnsafe);
    r.method("preAllocate", &OrbPool::preAllocate);
    r.method("clear", &OrbPool::clear);
}
