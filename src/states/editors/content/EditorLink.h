#pragma once

#include <string>
#include <utility>

#include "runtime/Error.h"
#include "runtime/Object.h"
#include "states/MenuFx.h"

// What an editor's widget callbacks reach the editor through. The widgets live inside the
// editor, so holding the editor itself would make a reference cycle, and a script may keep a
// widget after the editor is gone: the editor cuts the link when it is destroyed, and a callback
// run after that raises a script error instead of touching freed memory.
template <class T>
struct EditorLink : rt::Object {
    explicit EditorLink(T* target) : target(target) {}

    T* target;

    T& get() const { return rt::deref(target); }
};

// A callable value (its arguments ignored) running `fn` on the linked editor.
template <class T, class F>
rt::Value linkedAction(const rt::Ref<EditorLink<T>>& link, std::string name, F fn) {
    return menufx::action(std::move(name), [link, fn] { fn(link->get()); });
}
