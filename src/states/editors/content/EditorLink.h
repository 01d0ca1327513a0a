#pragma once

#include <string>
#include <utility>

#include "orb/util/OwnerLink.h"
#include "states/MenuFx.h"

// An editor's widget callbacks reach the editor through an OwnerLink: a script may keep a widget
// after the editor is gone, and a callback run after that raises a script error.

// A callable value (its arguments ignored) running `fn` on the linked editor.
template <class T, class F>
rt::Value linkedAction(const rt::Ref<OwnerLink<T>>& link, std::string name, F fn) {
    return menufx::action(std::move(name), [link, fn] { fn(link->get()); });
}
