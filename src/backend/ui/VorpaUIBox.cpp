/*
 * Runs a movable panel with a row of tabs, of which at most one is selected. Panel and tabs are
 * members of the sprite group, while the selected tab's menu is updated and drawn by the box
 * itself. A frame handles dragging first, then the tabs if the mouse did something, then the menu,
 * then a press outside the panel. Every selection change goes through set_selectedTab, which keeps
 * tab, name and index in step. Event receivers may destroy the box in the middle of an update, so
 * the update checks `group` after sending.
 */
#include "backend/ui/VorpaUIBox.h"

#include <algorithm>
#include <cmath>

#include "backend/ui/VorpaUIEventHandler.h"
#include "backend/ui/VorpaUIMouse.h"
#include "backend/ui/VorpaUIStyle.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Numbers.h"

std::string VorpaUIBox::CLICK_EVENT = "uibox_click";
std::string VorpaUIBox::MINIMIZE_EVENT = "uibox_minimize";
std::string VorpaUIBox::DRAG_EVENT = "uibox_drag";
std::string VorpaUIBox::DROP_EVENT = "uibox_drop";

namespace {
// True for empty text as well, since nothing other than whitespace is found.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}
}  // namespace

VorpaUIBox::VorpaUIBox(double x, double y, int32_t width, int32_t height, const rt::Ref<rt::Array>& tabs)
    : OrbTypedSpriteGroup(x, y) {
    selectedStyle = VorpaUIStyle::make(0xFFFFFFFF, 0xFF000000, 1.0);
    hoverStyle = VorpaUIStyle::make(0xFFFFFFFF, 0xFF000000, 0.6);
    unselectedStyle = VorpaUIStyle::make(0xFF000000, 0xFFFFFFFF, 0.6);
    this->tabs = rt::make<rt::Array>();

    bg = rt::make<OrbSprite>();
    // A graphic of one pixel makes the scale equal to the size in pixels, which set_isMinimized
    // relies on when it writes a height into scale y. Added first, the panel is drawn behind the
    // tabs.
    bg->makeGraphic(1, 1, 0xFFFFFFFF);
    bg->set_color(0xFF000000);
    bg->set_alpha(0.6);
    add(bg.get());

    if (tabs) {
        // Goes over a copy, so a change to the caller's list during the loop cannot upset it.
        for (const rt::Value& name : std::vector<rt::Value>(tabs->items)) {
            auto tab = rt::make<VorpaUITab>(name.isNull() ? std::nullopt : std::optional<std::string>(name.toString()));
            this->tabs->push(rt::Value(tab));
            add(tab.get());
        }
    }
    resize(width, height);
    // Without tabs the index is clamped to -1 and nothing is selected.
    set_selectedIndex(0);
    // Makes the first update style the tabs even if the mouse has not moved.
    forceCheckNext = true;
}

// Null for an index outside the list and once destroy has let go of the list, so callers test the
// result.
VorpaUITab* VorpaUIBox::tabAt(int32_t index) const {
    return tabs && index >= 0 && index < tabs->length() ? tabs->items[static_cast<size_t>(index)].as<VorpaUITab>()
                                                         : nullptr;
}

void VorpaUIBox::send(const std::string& id) {
    if (broadcastBoxEvents) VorpaUIEventHandler::event(id, rt::Value(this));
}

// The existing tabs shrink to make room. The new tab is selected only when no other is.
VorpaUITab* VorpaUIBox::addTab(const std::optional<std::string>& name) {
    auto tab = rt::make<VorpaUITab>(name);
    if (!tabs) tabs = rt::make<rt::Array>();
    tabs->push(rt::Value(tab));
    add(tab.get());
    updateTabs();
    if (!selectedTab) set_selectedTab(tab);
    return tab.get();
}

// The first match wins among tabs of the same name; a null name finds a tab that has none.
VorpaUITab* VorpaUIBox::getTab(const std::optional<std::string>& name) {
    for (int32_t i = 0; i < tabCount(); ++i)
        if (VorpaUITab* tab = tabAt(i); tab && tab->name == name) return tab;
    return nullptr;
}

void VorpaUIBox::resize(int32_t width, int32_t height) {
    // Kept apart from the panel's scale, which minimising overwrites, so that restoring knows the
    // full height.
    _originalHeight = height;
    OrbSprite& panel = rt::deref(bg);
    panel.setGraphicSize(width, height);
    panel.updateHitbox();
    updateTabs();
}

void VorpaUIBox::updateTabs() {
    const int32_t count = tabCount();
    // Also keeps the division below from dividing by zero.
    if (count == 0) return;
    // Whole pixels only: a panel 200 wide with 3 tabs gives tabs of 66 at x, x + 66 and x + 132,
    // and the last 2 pixels stay bare.
    const double tabWidth = std::trunc(rt::deref(bg).get_width() / count);
    const rt::Ref<rt::Array> cameras = get_cameras();
    for (int32_t i = 0; i < count; ++i) {
        VorpaUITab* tab = tabAt(i);
        if (!tab) continue;
        tab->set_x(x + tabWidth * i);
        tab->resize(rt::toInt32(tabWidth), tabHeight);
        tab->set_cameras(cameras);
    }
}

// Name and index follow from the tab. A tab that is not in the list can still be selected, with
// index -1; null clears all three.
rt::Ref<VorpaUITab> VorpaUIBox::set_selectedTab(rt::Ref<VorpaUITab> tab) {
    if (tab) {
        selectedName = tab->name;
        selectedIndex = -1;
        for (int32_t i = 0; i < tabCount(); ++i)
            if (tabAt(i) == tab.get()) {
                selectedIndex = i;
                break;
            }
    } else {
        selectedName = std::nullopt;
        selectedIndex = -1;
    }
    return selectedTab = std::move(tab);
}

int32_t VorpaUIBox::set_selectedIndex(int32_t index) {
    // With 3 tabs, 7 becomes 2 and -5 becomes -1, which deselects.
    const int32_t clamped = std::clamp(index, -1, std::max(-1, tabCount() - 1));
    set_selectedTab(rt::Ref<VorpaUITab>(tabAt(clamped)));
    return clamped;
}

// A null or blank name first drops the selection; any other name that no tab has leaves it as it
// was. The result is null when no tab matched.
std::optional<std::string> VorpaUIBox::set_selectedName(const std::optional<std::string>& name) {
    if (!name || isBlank(*name)) set_selectedTab(nullptr);
    for (int32_t i = 0; i < tabCount(); ++i)
        if (VorpaUITab* tab = tabAt(i); tab && name && tab->name == name) {
            set_selectedTab(rt::Ref<VorpaUITab>(tab));
            return name;
        }
    return std::nullopt;
}

bool VorpaUIBox::set_canMinimize(bool value) {
    // Restores the full height first, so that turning minimising off does not leave the box
    // collapsed.
    set_isMinimized(false);
    return canMinimize = value;
}

bool VorpaUIBox::set_isMinimized(bool value) {
    OrbSprite& panel = rt::deref(bg);
    // The scale is the height in pixels here: with a tabHeight of 20 a minimised panel is 40 high.
    rt::deref(panel.scale).set_y(value ? tabHeight + 20.0 : static_cast<double>(_originalHeight));
    panel.updateHitbox();
    // With nothing selected, a press on any tab counts as a change of tab in checkTabs, and that
    // is what opens the box again. Restoring does not bring back the earlier selection.
    if (value) set_selectedTab(nullptr);
    return isMinimized = value;
}

void VorpaUIBox::shareScrollFactor(VorpaUIBox& box, OrbObject& object) {
    const OrbBasePoint& from = rt::deref(box.scrollFactor);
    OrbBasePoint& to = rt::deref(object.scrollFactor);
    // Writes only when the factors differ, so an unchanged point is not set again every frame.
    if (to.x != from.x || to.y != from.y) to.set(from.x, from.y);
}

void VorpaUIBox::updateDrag() {
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    if ((mouse.get_pressed() || mouse.get_justPressed()) && _draggingBox && canMove && _draggingPos && _draggingPoint) {
        const OrbBasePoint& pointer = VorpaUIMouse::inView(get_camera());
        // Start position plus pointer travel: a box at 100 grabbed at 130 stands at 120 when the
        // pointer reaches 150. Measuring from the start keeps rounding from adding up over frames.
        setPosition(_draggingPos->x + (pointer.x - _draggingPoint->x), _draggingPos->y + (pointer.y - _draggingPoint->y));
        return;
    }
    // Reached when the button is up, but also when canMove is cleared during a drag. The state is
    // reset before the event goes out, so the receiver sees a finished drag.
    const bool wasDragging = _draggingBox;
    _draggingPos = nullptr;
    _draggingPoint = nullptr;
    _draggingBox = false;
    if (VorpaUIMouse::leftUp()) {
        // The release may leave tabs in a style that no longer fits; this asks for another check
        // in the same update.
        if (_pressedBox) forceCheckNext = true;
        _pressedBox = false;
    }
    if (wasDragging) send(DROP_EVENT);
}

// Styles the tabs and handles clicks and the start of a drag. Returns true when a quick click
// toggled the box or a press went to a tab that was not selected; update then sends MINIMIZE_EVENT
// and leaves out the menu for that frame.
bool VorpaUIBox::checkTabs() {
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    bool minimised = false;
    const rt::Ref<OrbCamera> camera = get_camera();
    // The receivers of the events below may change the tabs or the box itself.
    const rt::Ref<rt::Array> list = tabs;
    for (int32_t i = 0; list && i < list->length(); ++i) {
        const rt::Ref<VorpaUITab> tab(list->items[static_cast<size_t>(i)].as<VorpaUITab>());
        if (!tab) continue;
        if (mouse.overlaps(tab.get(), camera)) {
            VorpaUIStyle::apply(hoverStyle.get(), tab.get(), tab->text.get());
            if (mouse.get_justPressed()) _pressedBox = true;
            // A drag needs a press that began on a tab and a pointer move of more than one pixel
            // in this frame, so a plain click with a still hand does not move the box.
            if (!_draggingBox && canMove && _pressedBox && (mouse.get_pressed() || mouse.get_justPressed()) &&
                (std::abs(mouse.get_deltaScreenX()) > 1 || std::abs(mouse.get_deltaScreenY()) > 1)) {
                _draggingPos = rt::make<OrbBasePoint>(x, y);
                const OrbBasePoint& pointer = VorpaUIMouse::inView(camera);
                _draggingPoint = rt::make<OrbBasePoint>(pointer.x, pointer.y);
                _draggingBox = true;
                send(DRAG_EVENT);
            }
            // The press resets _lastClick, so this measures how long the button was held. _lastTab
            // is the selection from before that press: the click that first selects a tab
            // therefore never minimises, while a quick click on the tab already selected does.
            if (mouse.get_justReleased() && canMinimize && _lastClick < QUICK_CLICK && tab == selectedTab &&
                selectedTab == _lastTab) {
                set_isMinimized(!isMinimized);
                _lastClick = 0;
                minimised = true;
            }
            if (mouse.get_justPressed()) {
                if (tab != selectedTab) {
                    set_isMinimized(false);
                    minimised = true;
                }
                // Must come before the selection changes, since the release compares the two.
                _lastTab = selectedTab;
                set_selectedTab(tab);
                _lastClick = 0;
                send(CLICK_EVENT);
            } else if (tab != selectedTab) {
                // Keeps the hover style, which the lines below would replace with the unselected
                // one. The selected tab goes on and gets its own style.
                continue;
            }
        }
        VorpaUIStyle::apply(tab == selectedTab ? selectedStyle.get() : unselectedStyle.get(), tab.get(),
                            tab->text.get());
    }
    return minimised;
}

void VorpaUIBox::update(double elapsed) {
    // A receiver may drop the last reference to the box; this one keeps the object valid until the
    // update returns.
    const rt::Ref<VorpaUIBox> self(this);
    OrbTypedSpriteGroup::update(elapsed);
    _lastClick += elapsed;
    updateDrag();
    if (!group) return;  // destroyed by the receiver of the drop

    for (int32_t i = 0; i < tabCount(); ++i)
        if (VorpaUITab* tab = tabAt(i)) {
            shareScrollFactor(*this, *tab);
            if (tab->menu) shareScrollFactor(*this, *tab->menu);
        }

    OrbMouse& mouse = rt::deref(OrbG::mouse);
    bool minimised = false;
    // Tab styles and clicks can change only with the mouse, so other frames skip the check unless
    // one was asked for.
    if (forceCheckNext || mouse.get_justMoved() || mouse.get_justPressed() || mouse.get_justReleased()) {
        forceCheckNext = false;
        minimised = checkTabs();
        if (!group) return;
        if (minimised) send(MINIMIZE_EVENT);
        if (!group) return;
    }
    // Left out in a frame where checkTabs reported a change, so the press that picked a tab does
    // not also reach that tab's menu.
    if (!minimised && selectedTab && !isMinimized) {
        const rt::Ref<VorpaUITab> tab = selectedTab;
        tab->updateMenu(this, elapsed);
        if (!group) return;
    }
    // A press on the panel or its tabs lies within `bg` and does not count as outside.
    if (minimizeOnFocusLost && mouse.get_justPressed() && !isMinimized && !mouse.overlaps(bg.get(), get_camera())) {
        set_isMinimized(true);
        send(MINIMIZE_EVENT);
    }
}

void VorpaUIBox::draw() {
    OrbTypedSpriteGroup::draw();
    if (selectedTab && !isMinimized) {
        // Holds the tab while its menu draws; coming after the group, the menu appears over panel
        // and tabs.
        const rt::Ref<VorpaUITab> tab = selectedTab;
        tab->drawMenu(this);
    }
}

// Only the box's own references are dropped here; the sprites are still group members and are left
// to the base class.
void VorpaUIBox::destroy() {
    tabs = nullptr;
    set_selectedTab(nullptr);
    _lastTab = nullptr;
    OrbTypedSpriteGroup::destroy();
}

// The tabs are served first because the return statement moves the reference away; set_cameras
// follows the same order.
rt::Ref<OrbCamera> VorpaUIBox::set_camera(rt::Ref<OrbCamera> camera) {
    for (int32_t i = 0; i < tabCount(); ++i)
        if (VorpaUITab* tab = tabAt(i)) tab->set_camera(camera);
    return OrbTypedSpriteGroup::set_camera(std::move(camera));
}

rt::Ref<rt::Array> VorpaUIBox::set_cameras(rt::Ref<rt::Array> cameras) {
    for (int32_t i = 0; i < tabCount(); ++i)
        if (VorpaUITab* tab = tabAt(i)) tab->set_cameras(cameras);
    return OrbTypedSpriteGroup::set_cameras(std::move(cameras));
}

RT_REFLECT(VorpaUIBox, "backend.ui.VorpaUIBox", OrbTypedSpriteGroup) {
    using C = VorpaUIBox;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.integer(2), a.integer(3), rt::Ref<rt::Array>(a.object<rt::Array>(4)));
    });
    r.field("tabs", &C::tabs);
    // The selection and minimise entries are registered with their setters, so a write by name
    // updates the dependent state just as a C++ call does.
    r.property("selectedTab", &C::selectedTab, nullptr, &C::set_selectedTab);
    r.property("selectedIndex", &C::selectedIndex, nullptr, &C::set_selectedIndex);
    r.property("selectedName", &C::selectedName, nullptr, &C::set_selectedName);
    r.field("bg", &C::bg);
    r.field("selectedStyle", &C::selectedStyle);
    r.field("hoverStyle", &C::hoverStyle);
    r.field("unselectedStyle", &C::unselectedStyle);
    r.field("canMove", &C::canMove);
    r.property("canMinimize", &C::canMinimize, nullptr, &C::set_canMinimize);
    r.property("isMinimized", &C::isMinimized, nullptr, &C::set_isMinimized);
    r.field("minimizeOnFocusLost", &C::minimizeOnFocusLost);
    r.field("_draggingPos", &C::_draggingPos);
    r.field("_draggingPoint", &C::_draggingPoint);
    r.field("_pressedBox", &C::_pressedBox);
    r.field("_draggingBox", &C::_draggingBox);
    r.field("_lastTab", &C::_lastTab);
    r.field("_lastClick", &C::_lastClick);
    r.field("forceCheckNext", &C::forceCheckNext);
    r.field("broadcastBoxEvents", &C::broadcastBoxEvents);
    r.field("tabHeight", &C::tabHeight);
    r.field("_originalHeight", &C::_originalHeight);
    r.staticField("CLICK_EVENT", &C::CLICK_EVENT);
    r.staticField("MINIMIZE_EVENT", &C::MINIMIZE_EVENT);
    r.staticField("DRAG_EVENT", &C::DRAG_EVENT);
    r.staticField("DROP_EVENT", &C::DROP_EVENT);
    r.method("addTab", &C::addTab);
    r.method("getTab", &C::getTab);
    r.method("resize", &C::resize);
    r.method("updateTabs", &C::updateTabs);
    r.method("update", &C::update);
    r.method("draw", &C::draw);
    r.method("destroy", &C::destroy);
}
