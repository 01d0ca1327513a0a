/*
 * Connects a tool to its window, its tool-bar button and its cursor. A derived `init` calls
 * `Tool::init` first, sets the name and any shortcut, and only then calls `setButton` and
 * `setCursor`, which read them. A click on the button comes back through `onButtonClicked`, which
 * asks the window to make this tool the active one.
 */
#include "orb/system/debug/interaction/tools/Tool.h"

#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

rt::Ref<Tool> Tool::init(const rt::Ref<Interaction>& brain) {
    // A weak reference: the window holds its tools, so a strong one back would form a cycle.
    _brain = brain;
    return rt::Ref<Tool>(this);
}

Interaction& Tool::brain() const { return rt::deref(_brain); }

bool Tool::isActive() { return brain().activeTool.get() == this && brain().visible; }

void Tool::setButton(const rt::Value& iconClass) {
    rt::Ref<platform::BitmapData> icon;
    // A value that is not a class leaves the icon null, and the button is made without one.
    if (const rt::ClassInfo* c = iconClass.asClass()) {
        const rt::Value args[] = {rt::Value(0), rt::Value(0)};
        icon = rt::Ref<platform::BitmapData>(rt::deref(c).construct(args).as<platform::BitmapData>());
    }
    auto handler = rt::makeFunction("onButtonClicked", 0, [link = toolLink_](std::span<const rt::Value>) {
        // The handler holds only the link, so the button can outlive the tool; `hold` then gives
        // null and the click does nothing.
        if (const rt::Ref<Tool> self = link->hold()) self->onButtonClicked();
        return rt::Value();
    });
    button = rt::make<OrbSystemButton>(icon, rt::Value(handler), true);
    rt::deref(button).set_toggled(true);
    // With a shortcut the text is like "Mover (Ctrl)", without one just "Pointer".
    Tooltip::add(button, _shortcut ? _name + " (" + *_shortcut + ")" : _name);
}

void Tool::setCursor(const rt::Ref<platform::BitmapData>& icon) {
    cursor = icon;
    // Registered under `_name`, so the name must already be set; otherwise the cursor is stored
    // under the default name.
    brain().registerCustomCursor(_name, icon);
}

void Tool::onButtonClicked() { brain().setActiveTool(rt::Ref<Tool>(this)); }

RT_REFLECT(Tool, "orb.system.debug.interaction.tools.Tool", platform::Sprite) {
    r.construct([](rt::Args) { return rt::make<Tool>(); });
    r.field("button", &Tool::button);
    r.field("cursor", &Tool::cursor);
    r.field("cursorInUse", &Tool::cursorInUse);
    r.field("_name", &Tool::_name);
    r.field("_shortcut", &Tool::_shortcut);
    r.field("_brain", &Tool::_brain);
    r.method("init", &Tool::init);
    r.method("update", &Tool::update);
    r.method("draw", &Tool::draw);
    r.method("activate", &Tool::activate);
    r.method("deactivate", &Tool::deactivate);
    r.method("destroy", &Tool::destroy);
    r.method("isActive", &Tool::isActive);
    r.method("setButton", &Tool::setButton);
    r.method("setCursor", &Tool::setCursor);
    r.method("setCursorInUse", &Tool::setCursorInUse);
    r.method("useDefaultCursor", &Tool::useDefaultCursor);
    r.method("onButtonClicked", &Tool::onButtonClicked);
    r.method("getName", &Tool::getName);
}
