#pragma once

#include "orb/OrbBasic.h"

// Game objects that live outside the states, updated and drawn every frame around the current
// state. Walks read the length anew before each entry.
class PluginFrontEnd : public rt::Object {
    RT_CLASS(PluginFrontEnd);

public:
    // Creates the global timer, tween and mouse event managers and adds them, in that order; the
    // timer and tween managers they replace are destroyed.
    PluginFrontEnd();

    rt::Ref<rt::Array> list = rt::make<rt::Array>();

    rt::Ref<OrbBasic> addPlugin(rt::Ref<OrbBasic> plugin);
    // Appends unless a plugin of the same simple class name is listed; returns it either way.
    rt::Ref<OrbBasic> addIfUniqueType(rt::Ref<OrbBasic> plugin);
    // The first plugin that is an instance of the class or a subclass, else null.
    rt::Ref<OrbBasic> get(const rt::ClassInfo* type) const;
    rt::Ref<OrbBasic> remove(rt::Ref<OrbBasic> plugin);
    // Removes every instance of the class or a subclass, walking from the end; true when any went.
    bool removeAllByType(const rt::ClassInfo* type);
    bool removeType(const rt::ClassInfo* type) { return removeAllByType(type); }
    void update(double elapsed);
    void draw();
};
