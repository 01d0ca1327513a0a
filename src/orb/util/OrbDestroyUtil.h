#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "orb/util/IOrbPooled.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "runtime/Reflect.h"

// Null-safe release helpers. Each releases what it is given, when there is something, and
// returns null of the caller's type, so an owner releases a field and clears it in one line:
//   _rect = OrbDestroyUtil::put(_rect);
class OrbDestroyUtil : public rt::Object {
    RT_CLASS(OrbDestroyUtil);

public:
    template <class T>
    static rt::Ref<T> destroy(const rt::Ref<T>& object) {
        if (IOrbDestroyable* d = object.get()) d->destroy();
        return nullptr;
    }
    // A field is emptied before what it held is destroyed, so that a destroy that comes back to
    // it (through an object a script made hold itself, or a cycle) finds nothing there.
    template <class T>
    static rt::Ref<T> destroy(rt::Ref<T>& field) {
        const rt::Ref<T> held = std::exchange(field, nullptr);
        return destroy(held);
    }
    template <class T>
    static rt::Ref<T> put(const rt::Ref<T>& object) {
        if (IOrbPooled* p = object.get()) p->put();
        return nullptr;
    }
    // Destroys every element in index order (re-reading the length before each, null or
    // undestroyable elements skipped), then empties the array; the array object survives.
    template <class E>
    static std::vector<E>* destroyArray(std::vector<E>* array) {
        releaseAll<IOrbDestroyable>(array, [](IOrbDestroyable* d) { d->destroy(); });
        return nullptr;
    }
    template <class E>
    static std::vector<E>* putArray(std::vector<E>* array) {
        releaseAll<IOrbPooled>(array, [](IOrbPooled* p) { p->put(); });
        return nullptr;
    }

    static rt::Ref<platform::BitmapData> dispose(platform::BitmapData* bitmap) {
        if (bitmap) bitmap->dispose();
        return nullptr;
    }
    // Keeps a bitmap of exactly the wanted size; disposes any other and returns null, so the
    // caller makes a new one.
    static rt::Ref<platform::BitmapData> disposeIfNotEqual(platform::BitmapData* bitmap, double wantedWidth,
                                                           double wantedHeight);
    // Detaches the child when the container holds it.
    static rt::Ref<platform::DisplayObject> removeChild(platform::DisplayObjectContainer* container,
                                                        platform::DisplayObject* child);

private:
    template <class Target>
    static Target* element(const rt::Value& v) { return dynamic_cast<Target*>(v.rawObject()); }
    template <class Target, class T>
    static Target* element(const rt::Ref<T>& r) { return r.get(); }

    template <class Target, class E, class Release>
    static void releaseAll(std::vector<E>* array, Release release) {
        if (!array) return;
        for (size_t i = 0; i < array->size(); ++i)
            if (Target* t = element<Target>((*array)[i])) release(t);
        array->clear();
    }
};
