#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "backend/ui/VorpaUITab.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "runtime/Array.h"
#include "runtime/Record.h"

// The editors' panel: a translucent rectangle with a row of tabs along its top, each tab
// owning a page of widgets of which only the selected one is updated and drawn. Pressing a tab
// selects it ("uibox_click"); dragging the tab row moves the box ("uibox_drag", "uibox_drop");
// a quick click on the selected tab minimises the box to its tab row or restores it
// ("uibox_minimize"). The tabs are tested against the pointer only on updates where the mouse
// moved, was pressed or released, or after a forced check.
class VorpaUIBox : public OrbTypedSpriteGroup {
    RT_CLASS(VorpaUIBox);

public:
    static std::string CLICK_EVENT;
    static std::string MINIMIZE_EVENT;
    static std::string DRAG_EVENT;
    static std::string DROP_EVENT;

    // A press and release on the selected tab within this many seconds toggles minimising.
    static constexpr double QUICK_CLICK = 0.15;

    VorpaUIBox(double x, double y, int32_t width, int32_t height, const rt::Ref<rt::Array>& tabs = nullptr);

    // Of VorpaUITab, left to right.
    rt::Ref<rt::Array> tabs;
    rt::Ref<VorpaUITab> selectedTab;
    int32_t selectedIndex = -1;
    std::optional<std::string> selectedName;
    rt::Ref<OrbSprite> bg;
    rt::Ref<rt::Record> selectedStyle;
    rt::Ref<rt::Record> hoverStyle;
    rt::Ref<rt::Record> unselectedStyle;
    bool canMove = true;
    bool canMinimize = true;
    bool isMinimized = false;
    bool minimizeOnFocusLost = false;
    rt::Ref<OrbBasePoint> _draggingPos;
    rt::Ref<OrbBasePoint> _draggingPoint;
    bool _pressedBox = false;
    bool _draggingBox = false;
    rt::Ref<VorpaUITab> _lastTab;
    double _lastClick = 0;
    bool forceCheckNext = false;
    bool broadcastBoxEvents = true;
    int32_t tabHeight = 20;
    int32_t _originalHeight = 0;

    VorpaUITab* addTab(const std::optional<std::string>& name);
    // The first tab of exactly that name, or null.
    VorpaUITab* getTab(const std::optional<std::string>& name);
    // Keeps `height` for restoring; does not look at `isMinimized`.
    void resize(int32_t width, int32_t height);
    // Spreads the tabs over the panel's width in equal whole-pixel parts.
    void updateTabs();

    rt::Ref<VorpaUITab> set_selectedTab(rt::Ref<VorpaUITab> tab);
    // Clamped to −1 .. number of tabs − 1.
    int32_t set_selectedIndex(int32_t index);
    // Selects the first tab of that name; a blank name clears the selection first; a name no
    // tab has gives null and leaves the selection.
    std::optional<std::string> set_selectedName(const std::optional<std::string>& name);
    bool set_canMinimize(bool value);
    bool set_isMinimized(bool value);

    void destroy() override;
    void update(double elapsed) override;
    // The panel and the tabs, then the selected page.
    void draw() override;
    rt::Ref<OrbCamera> set_camera(rt::Ref<OrbCamera> camera) override;
    rt::Ref<rt::Array> set_cameras(rt::Ref<rt::Array> cameras) override;

    // The object takes the box's scroll factor, when it differs.
    static void shareScrollFactor(VorpaUIBox& box, OrbObject& object);

private:
    VorpaUITab* tabAt(int32_t index) const;
    int32_t tabCount() const { return tabs ? tabs->length() : 0; }
    void send(const std::string& id);
    // Step of `update`: the drag in progress, or its end.
    void updateDrag();
    // Step of `update`: the tabs under the pointer; true when the box minimised or restored
    // itself, or another tab was pressed.
    bool checkTabs();
};
