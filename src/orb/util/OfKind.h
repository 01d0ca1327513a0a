#pragma once

#include "runtime/ClassInfo.h"

// The object as a T, or null: its class is asked first, since walking a class's bases is far
// cheaper than a failed cast, and an object of a reflected class that is no T is none (the
// reflection's bases are the C++ ones). An object with no class is cast.
template <class T>
const T* ofKind(const rt::Object* object) {
    const rt::ClassInfo* info = object->classInfo();
    if (info && !info->isSubclassOf(T::staticClass())) return nullptr;
    return dynamic_cast<const T*>(object);
}
