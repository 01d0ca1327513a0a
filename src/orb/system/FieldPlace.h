#pragma once

#include <string>

#include "runtime/ClassInfo.h"

// A field that holds part of the game's state, as scripts reach it by name: a static of a class,
// or a field of an object (a part of the engine's globals, a state's own field).
struct FieldPlace {
    // The object whose field it is; null for a static.
    rt::Value holder;
    // The class of a static; null for an object's field.
    const rt::ClassInfo* ofClass = nullptr;
    const rt::Member* field = nullptr;
    // As scripts name it: "orb.OrbG.sound", "orb.OrbG.sound.list", "boyfriend", "stages[0].dad".
    std::string name;

    rt::Value read() const { return field->plainRead(*field, holder.rawObject()); }
    void write(const rt::Value& value) const { field->plainWrite(*field, holder.rawObject(), value); }
    // What a script changes the field through: the object, or the class.
    rt::Object* owner() const { return ofClass ? static_cast<rt::Object*>(const_cast<rt::ClassInfo*>(ofClass)) : holder.rawObject(); }
};
