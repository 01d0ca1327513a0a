#pragma once

#include <string>

#include "orb/input/IOrbInputManager.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// The ordered list of input managers, updated once per step and reset, focused and destroyed
// together. Walks read the length anew before each entry, so managers appended during a walk are
// reached in it.
class InputFrontEnd : public rt::Object {
    RT_CLASS(InputFrontEnd);

public:
    rt::Ref<rt::Array> list = rt::make<rt::Array>();
    bool resetOnStateSwitch = true;

    // Appends the manager unless one of the same simple class name is listed; returns it either way.
    template <class T>
    rt::Ref<T> add(rt::Ref<T> manager) {
        if (!hasSameType(manager.get())) list->push(rt::Value(manager));
        return manager;
    }
    // Puts the new manager in the old one's place; null when the old one is not listed.
    template <class T>
    rt::Ref<T> replace(const rt::Ref<T>& oldManager, rt::Ref<T> newManager) {
        return replaceEntry(oldManager.get(), newManager) ? newManager : nullptr;
    }

    void reset();
    void update();
    void onFocus();
    void onFocusLost();
    void onStateSwitch();
    void destroy() override;

    // The class name without its package, as the add and plugin checks compare it.
    static std::string simpleClassName(const rt::Object& object);

private:
    bool hasSameType(const rt::Object* manager) const;
    bool replaceEntry(const rt::Object* oldManager, const rt::Ref<rt::Object>& newManager);
    template <class F>
    void forEach(F call);
};
