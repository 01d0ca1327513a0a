#include "orb/util/OrbPool.h"

#include <algorithm>

#include "runtime/MadeBy.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptWork.h"

OrbPool::OrbPool(rt::Ref<rt::Function> factory)
    : _pool(rt::make<rt::Array>()), _constructor(factory), _own(std::move(factory)) {}

rt::Array& OrbPool::storage() {
    if (!_pool) {
        _pool = rt::make<rt::Array>();
        _count = 0;
    }
    return *_pool;
}

int32_t OrbPool::available(const rt::Array& items) { return _count = std::clamp(_count, 0, items.length()); }

bool OrbPool::usable(const rt::Value& value) const {
    const rt::Object* o = value.isString() ? nullptr : value.rawObject();
    return o && o->refCount() == 1 && (!_kind || typeid(*o) == *_kind);
}

rt::Ref<rt::Function> OrbPool::get_constructor() {
    // A script's factory ends with its script; the pool's own comes back then.
    if (!_constructor || _constructor->ended()) _constructor = _own;
    return _constructor;
}

rt::Value OrbPool::make(bool raises) {
    const rt::Ref<rt::Function> factory = get_constructor();
    if (factory != _own) {
        // A script's factory: what it makes is handed out as an entry of the store would be.
        rt::Value made = rt::callValue(rt::Value(factory), std::span<const rt::Value>());
        if (usable(made)) return made;
    }
    if (_direct) return _direct();
    if (!_own) {
        if (raises) rt::throwNullReference();
        return rt::Value();
    }
    return rt::callValue(rt::Value(_own), std::span<const rt::Value>());
}

rt::Value OrbPool::handOut(bool raises) {
    ++_handedOut;
    rt::Array& items = storage();
    // The store's own slots are written in place, not by the list's setter, and unheard: a
    // script's call would be told of those writes, but what a pool holds is whatever its takers
    // last gave back, no script's to give back. An entry passed over is dropped from the store.
    for (available(items); _count > 0;) {
        rt::Value taken;
        {
            const rt::ScriptChanges::Unheard unheard;
            taken = std::exchange(items.items[static_cast<size_t>(--_count)], rt::Value());
        }
        if (usable(taken)) {
            takenUp(*taken.rawObject(), *this);
            return taken;
        }
    }
    return make(raises);
}

void OrbPool::takenUp(rt::Object& spare, const rt::Object& keeper) {
    if (!spare.takenUpAnewFrom(keeper)) return;
    if (rt::MadeBy* record = spare.madeByRecord()) record->renew();
}

void OrbPool::store(rt::Object* object) {
    rt::Array& items = storage();
    const rt::ScriptChanges::Unheard unheard;  // as in handOut
    // What the engine's pool keeps is the engine's spare, whoever's work made it or gave it back.
    object->keptAsSpareBy(*this);
    const auto count = static_cast<size_t>(available(items));
    if (count < items.items.size()) {
        items.items[count] = rt::Value(object);
    } else {
        items.makeRoom(count + 1);
        items.items.emplace_back(object);
    }
    ++_count;
}

void OrbPool::put(rt::Object* object) {
    if (!object) return;
    const rt::ValueList& items = storage().items;  // read only: no write to tell of
    const auto end = items.begin() + available(storage());
    if (std::any_of(items.begin(), end, [&](const rt::Value& v) { return v.rawObject() == object; })) return;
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
        rt::Value v = make(true);
        if (!v.rawObject()) return;
        store(v.rawObject());
    }
}

void OrbPool::reserve(int32_t count) {
    rt::Array& items = storage();
    items.items.reserve(static_cast<size_t>(available(items)) + static_cast<size_t>(std::max(count, 0)));
}

rt::Ref<rt::Array> OrbPool::clear() {
    _count = 0;
    return std::exchange(_pool, rt::make<rt::Array>());
}

RT_REFLECT(OrbPool, "orb.util.OrbPool", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbPool>(rt::Ref<rt::Function>(a.value(0).asFunction())); });
    r.property("length", &OrbPool::get_length);
    r.field("_pool", &OrbPool::_pool);
    r.property("_constructor", &OrbPool::_constructor, &OrbPool::get_constructor, nullptr);
    r.field("_count", &OrbPool::_count);
    r.method("get", &OrbPool::get);
    r.method("put", &OrbPool::put);
    r.method("putUnsafe", &OrbPool::putUnsafe);
    r.method("preAllocate", &OrbPool::preAllocate);
    r.method("clear", &OrbPool::clear);
}
