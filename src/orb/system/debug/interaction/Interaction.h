#pragma once

#include <cstdint>
#include <string>

#include "orb/group/OrbTypedGroup.h"
#include "orb/input/OrbPointer.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/system/debug/Window.h"
#include "orb/system/debug/interaction/tools/Tool.h"
#include "runtime/Maps.h"

class OrbObject;
class OrbState;

// The debugger window titled "Tools": a grid of tool buttons and the tools' shared context. It
// follows the mouse in stage and world coordinates, records keys per update turn, holds the
// active tool and the selected objects, keeps a layer of cursor images, and finds the objects
// of the running state inside a rectangle. It acts while `OrbG.debugger.visible` and its own
// `visible` are both set: then `update` runs every tool's update and, after each frame is
// drawn, every tool's draw. Needs the tooltip container (`Tooltip.init`) first.
class Interaction : public Window {
    RT_CLASS(Interaction);

public:
    static constexpr int32_t BUTTONS_PER_LINE = 2;
    static constexpr int32_t SPACING = 25;
    static constexpr int32_t PADDING = 10;

    explicit Interaction(const rt::Ref<platform::Sprite>& container);

    rt::Ref<Tool> activeTool;
    rt::Ref<OrbTypedGroup<OrbObject>> selectedItems;
    // The mouse in the main camera's world, plus the cursor's offset.
    rt::Ref<OrbBasePoint> orbPointer;
    bool pointerJustPressed = false;
    bool pointerJustReleased = false;
    bool pointerPressed = false;
    bool shouldDrawItemsSelection = true;
    bool macKeyboard = false;
    rt::Ref<platform::Sprite> _container;
    rt::Ref<platform::Sprite> _customCursor;
    rt::Ref<rt::Array> _tools;
    int32_t _turn = 2;
    rt::Ref<rt::IntMap> _keysDown;
    // The turn during which each key was last released.
    rt::Ref<rt::IntMap> _keysUp;
    bool _wasMouseVisible = false;
    bool _wasUsingSystemCursor = false;
    // The mouse is over the container.
    bool _debuggerInteraction = false;
    rt::Ref<OrbPointer> _orbPointer;

    ~Interaction() override;
    void destroy() override;
    void updateMouse(const rt::Value& event);
    void handleMouseClick(const rt::Value& event);
    void handleKeyEvent(const rt::Value& event);
    void handleMouseInDebugger(const rt::Value& event);
    void postDraw();
    void handleDebuggerVisibilityChanged();
    void update() override;
    void toggleVisible() override;
    bool isActive();
    bool isInUse();
    void addTool(const rt::Ref<Tool>& tool);
    void removeTool(const rt::Ref<Tool>& tool);
    rt::Ref<Tool> getTool(const rt::Value& toolClass);
    void setActiveTool(const rt::Ref<Tool>& tool);
    int32_t countToolsWithUIButton();
    void autoResize();
    void resizeByTotal(int32_t total);
    bool keyPressed(int32_t key);
    bool keyJustPressed(int32_t key);
    rt::Ref<platform::Graphics> getDebugGraphics();
    void registerCustomCursor(const std::string& name, const rt::Ref<platform::BitmapData>& icon);
    void updateCustomCursors();
    void saveSystemCursorInfo();
    void restoreSystemCursor();
    void setSystemCursorVisibility(bool status);
    void setToolsCursorVisibility(bool status);
    void clearSelection();
    void addItemsWithinArea(const rt::Ref<rt::Array>& items, const rt::Ref<rt::Array>& members, const rt::Ref<OrbRect>& area);
    void addItemsWithinState(const rt::Ref<rt::Array>& items, const rt::Ref<OrbState>& state, const rt::Ref<OrbRect>& area);
    rt::Ref<rt::Array> getItemsWithinState(const rt::Ref<OrbState>& state, const rt::Ref<OrbRect>& area);
    rt::Ref<OrbObject> getTopItemWithinArea(const rt::Ref<rt::Array>& members, const rt::Ref<OrbRect>& area);
    rt::Ref<OrbObject> getTopItemWithinState(const rt::Ref<OrbState>& state, const rt::Ref<OrbRect>& area);
    void drawItemsSelection();
    // Whether the object or one of its ancestors is a debugger root.
    static bool belongsToDebugger(platform::DisplayObject* object);

private:
    // The tools in `_tools`, each checked to be one.
    Tool& toolAt(int32_t index) const;
    // Whether the hitbox of the member (not a group) overlaps the area.
    bool hits(OrbObject& object, const OrbRect& area);

    // Heard on the stage, the debugger's container and the game's signals; they reach the window
    // through `interactionLink_`, cut when it is freed.
    rt::Ref<platform::EventListener> mouseMove_, mouseClick_, keyEvent_, mouseInDebugger_;
    rt::Value postDraw_, visibilityChanged_;
    rt::Ref<OwnerLink<Interaction>> interactionLink_ = rt::make<OwnerLink<Interaction>>(this);
    rt::Ref<OrbRect> hitbox_ = rt::make<OrbRect>();  // scratch of the hit search
};
