#pragma once

#include <optional>
#include <string>

#include "orb/system/ui/OrbSystemButton.h"
#include "orb/util/IOrbDestroyable.h"
#include "orb/util/OwnerLink.h"
#include "platform/display/Sprite.h"

class Interaction;

// The base of the interaction window's tools: a name, an optional tool-bar button with a
// tooltip, an optional cursor and the window it belongs to (its brain). The window calls
// `init` when it adds the tool, `update` and `draw` every active frame, and `activate` and
// `deactivate` as the tool is switched on and off.
class Tool : public platform::Sprite, public IOrbDestroyable {
    RT_CLASS(Tool);

public:
    Tool() = default;
    ~Tool() override { toolLink_->target = nullptr; }

    rt::Ref<OrbSystemButton> button;
    rt::Ref<platform::BitmapData> cursor;
    // The registered cursor to show; empty: the tool's own.
    std::string cursorInUse;
    std::string _name = "(Unknown tool)";
    std::optional<std::string> _shortcut;
    // The interaction that holds this tool; not owned back.
    rt::Weak<Interaction> _brain;

    virtual rt::Ref<Tool> init(const rt::Ref<Interaction>& brain);
    virtual void update() {}
    virtual void draw() {}
    virtual void activate() {}
    virtual void deactivate() {}
    // Lets go of the brain, which holds its tools: a destroyed tool is no longer part of one.
    void destroy() override { _brain = nullptr; }

    // The brain's active tool is this one and the brain is visible.
    bool isActive();
    // A toggling button with an icon of the class, made with the arguments 0 and 0, and a
    // tooltip of the name and shortcut.
    void setButton(const rt::Value& iconClass);
    void setCursor(const rt::Ref<platform::BitmapData>& icon);
    void setCursorInUse(const std::string& name) { cursorInUse = name; }
    void useDefaultCursor() { cursorInUse.clear(); }
    void onButtonClicked();
    std::string getName() const { return _name; }

protected:
    // The brain the tool was initialised with; raises the null-reference error before `init`.
    Interaction& brain() const;

    // What the button's handler and the tools' listeners reach the tool through, cut when it is
    // freed: they do not keep it alive.
    rt::Ref<OwnerLink<Tool>> toolLink_ = rt::make<OwnerLink<Tool>>(this);
};
