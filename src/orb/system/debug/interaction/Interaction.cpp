/*
 * Runs the debugger's tool window: it lays out the tool buttons, keeps at most one tool active,
 * swaps the system cursor for that tool's own, and gathers the mouse and key state. Stage events
 * only record that state as they arrive. `update` then lets the tools act on it, clears the
 * one-turn pointer flags and advances the turn counter, and `postDraw` lets the tools and the
 * selection outlines draw. The searches at the end find objects in a state's tree of members that
 * overlap an area. `destroy` unhooks the listeners before it drops what they use.
 */
#include "orb/system/debug/interaction/Interaction.h"

#include <algorithm>
#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/debug/GraphicInteractive.h"
#include "orb/system/debug/OrbDebugger.h"
#include "orb/system/debug/Tooltip.h"
#include "orb/system/debug/interaction/tools/Eraser.h"
#include "orb/system/debug/interaction/tools/Mover.h"
#include "orb/system/debug/interaction/tools/Pointer.h"
#include "orb/system/debug/interaction/tools/Transform.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbSpriteUtil.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

// Null while there is no root sprite, so callers test the result before they add or remove
// listeners.
platform::Stage* rootStage() {
    platform::Sprite* root = platform::Lib::current();
    return root ? rt::deref(root).stage() : nullptr;
}

// The window needs its container and the tooltip container, which the tools' buttons use; both
// are checked before anything is built, so a failed construction leaves nothing half-made.
const std::string& checkedTitle(const rt::Ref<platform::Sprite>& container) {
    static const std::string title = "Tools";
    if (!container || !Tooltip::_container) rt::throwNullReference();
    return title;
}

const char* const kStageEvents[] = {"mouseMove", "mouseDown", "mouseUp", "keyDown", "keyUp"};

}  // namespace

Interaction::Interaction(const rt::Ref<platform::Sprite>& container)
    : Window(checkedTitle(container), rt::make<GraphicInteractive>(), 40, 25, false) {
    // These must exist before the tools are added below: `addTool` pushes into `_tools` and hands
    // this window to the tool's `init`.
    _orbPointer = rt::make<OrbPointer>();
    _keysUp = rt::make<rt::IntMap>();
    _keysDown = rt::make<rt::IntMap>();
    _tools = rt::make<rt::Array>();
    orbPointer = rt::make<OrbBasePoint>();
    selectedItems = rt::make<OrbTypedGroup<OrbObject>>();
    reposition(2, 100);

    _container = container;
    _customCursor = rt::make<platform::Sprite>();
    rt::deref(_customCursor).mouseEnabled = false;
    rt::deref(_container).addChild(_customCursor);

    // The order of these calls is the order of the buttons and the order in which tools update and
    // draw.
    addTool(rt::make<Pointer>());
    addTool(rt::make<Mover>());
    addTool(rt::make<Eraser>());
    addTool(rt::make<Transform>());

    // The listeners stay until `destroy` removes them, without keeping the window alive.
    const rt::Ref<OwnerLink<Interaction>> link = interactionLink_;
    // The function values are kept in fields because `destroy` has to pass the same ones to
    // `remove`.
    postDraw_ = rt::Value(rt::makeFunction("postDraw", 0, [link](std::span<const rt::Value>) {
        if (const rt::Ref<Interaction> self = link->hold()) self->postDraw();
        return rt::Value();
    }));
    visibilityChanged_ = rt::Value(rt::makeFunction("handleDebuggerVisibilityChanged", 0, [link](std::span<const rt::Value>) {
        if (const rt::Ref<Interaction> self = link->hold()) self->handleDebuggerVisibilityChanged();
        return rt::Value();
    }));
    rt::deref(OrbG::signals).postDraw->add(postDraw_);
    rt::deref(OrbG::debugger).visibilityChanged->add(visibilityChanged_);

    // Wraps a member function as an event listener. The reference taken from the link lasts for
    // the whole call, so a handler cannot lose its window halfway through; once the link is cut
    // the event is ignored.
    const auto listener = [link](void (Interaction::*handler)(const rt::Value&)) {
        return platform::EventListener::make([link, handler](platform::Event& e) {
            if (const rt::Ref<Interaction> self = link->hold()) (self.get()->*handler)(rt::Value(&e));
        });
    };
    mouseMove_ = listener(&Interaction::updateMouse);
    // Press and release share one handler, as do key down and key up; each handler tells the two
    // apart by the event's type.
    mouseClick_ = listener(&Interaction::handleMouseClick);
    keyEvent_ = listener(&Interaction::handleKeyEvent);
    mouseInDebugger_ = listener(&Interaction::handleMouseInDebugger);
    if (platform::Stage* stage = rootStage()) {
        rt::deref(stage).addEventListener("mouseMove", mouseMove_);
        rt::deref(stage).addEventListener("mouseDown", mouseClick_);
        rt::deref(stage).addEventListener("mouseUp", mouseClick_);
        rt::deref(stage).addEventListener("keyDown", keyEvent_);
        rt::deref(stage).addEventListener("keyUp", keyEvent_);
    }
    rt::deref(_container).addEventListener("mouseOver", mouseInDebugger_);
    rt::deref(_container).addEventListener("mouseOut", mouseInDebugger_);
}

// Cuts the link, so a listener that is still registered finds no window instead of a freed one.
Interaction::~Interaction() { interactionLink_->target = nullptr; }

// Listeners go first, since the handlers use `_tools`, `_customCursor` and the key maps that are
// dropped further down. The signals, the debugger and the stage are each tested because any of
// them may already be gone.
void Interaction::destroy() {
    if (OrbG::signals) OrbG::signals->postDraw->remove(postDraw_);
    if (OrbG::debugger) OrbG::debugger->visibilityChanged->remove(visibilityChanged_);
    if (platform::Stage* stage = rootStage()) {
        rt::deref(stage).removeEventListener("mouseMove", mouseMove_);
        rt::deref(stage).removeEventListener("mouseDown", mouseClick_);
        rt::deref(stage).removeEventListener("mouseUp", mouseClick_);
        rt::deref(stage).removeEventListener("keyDown", keyEvent_);
        rt::deref(stage).removeEventListener("keyUp", keyEvent_);
    }
    if (_container) {
        rt::deref(_container).removeEventListener("mouseOver", mouseInDebugger_);
        rt::deref(_container).removeEventListener("mouseOut", mouseInDebugger_);
    }
    _container = nullptr;  // it holds the debugger that holds this window
    if (_customCursor) {
        if (platform::DisplayObjectContainer* parent = rt::deref(_customCursor).parent()) rt::deref(parent).removeChild(_customCursor.get());
        _customCursor = nullptr;
    }
    // Destroys the tools themselves, not just the array. `activeTool` is only a second reference
    // to one of them, so it is simply cleared.
    if (_tools) OrbDestroyUtil::destroyArray(&rt::deref(_tools).items);
    _tools = nullptr;
    activeTool = nullptr;
    selectedItems = OrbDestroyUtil::destroy(selectedItems);
    orbPointer = OrbDestroyUtil::destroy(orbPointer);
    _keysDown = _keysUp = nullptr;
}

// Places the cursor layer in stage pixels and the pointer in game pixels, which are stage pixels
// divided by the scale. At scale 2, stageX 301 gives 150.5, cut to 150. A missing scale mode or a
// zero scale counts as 1, which keeps the divisions valid.
void Interaction::updateMouse(const rt::Value& event) {
    const auto& e = rt::deref(event.as<platform::MouseEvent>());
    double offsetX = 0, offsetY = 0;
    const OrbBasePoint* scale = OrbG::scaleMode ? OrbG::scaleMode->scale.get() : nullptr;
    const double scaleX = scale && rt::deref(scale).x != 0 ? rt::deref(scale).x : 1, scaleY = scale && rt::deref(scale).y != 0 ? rt::deref(scale).y : 1;
    if (activeTool && rt::deref(activeTool).cursor) {
        // Half the cursor's size in game pixels: a cursor 32 wide at scale 2 gives an offset of 8.
        // Without a cursor the offset stays 0.
        offsetX = rt::deref(activeTool).cursor->width() / scaleX / 2;
        offsetY = rt::deref(activeTool).cursor->height() / scaleY / 2;
    }
    rt::deref(_customCursor).x = e.stageX + offsetX;
    rt::deref(_customCursor).y = e.stageY + offsetY;
    OrbPointer& pointer = rt::deref(_orbPointer);
    pointer._globalScreenX = rt::Value(std::trunc(e.stageX / scaleX)).toInt();
    pointer._globalScreenY = rt::Value(std::trunc(e.stageY / scaleY)).toInt();
    // Has to run after the screen position is set and before x and y are read below.
    pointer.updatePositions();
    rt::deref(orbPointer).x = pointer.x + offsetX;
    rt::deref(orbPointer).y = pointer.y + offsetY;
}

void Interaction::handleMouseClick(const rt::Value& event) {
    const auto& e = rt::deref(event.as<platform::MouseEvent>());
    const bool down = e.type() == platform::MouseEvent::MOUSE_DOWN;
    // Only presses on the debugger's own display tree are dropped. Releases pass from anywhere, so
    // a press begun in the game still ends when the button is let go over a debugger window. A
    // target that is not a display object casts to null and counts as outside.
    if (down && belongsToDebugger(dynamic_cast<platform::DisplayObject*>(e.target()))) return;
    pointerJustPressed = down;
    pointerJustReleased = e.type() == platform::MouseEvent::MOUSE_UP;
    if (pointerJustPressed) pointerPressed = true;
    else if (pointerJustReleased) pointerPressed = false;
}

// Key down marks the key as held. Key up clears that mark and also stores the current turn, which
// `keyJustPressed` compares with later turns. Keys are recorded even while the window is inactive,
// though `_turn` advances only while it is active.
void Interaction::handleKeyEvent(const rt::Value& event) {
    const auto& e = rt::deref(event.as<platform::KeyboardEvent>());
    if (e.type() == platform::KeyboardEvent::KEY_DOWN) {
        rt::deref(_keysDown).set(e.keyCode, rt::Value(true));
    } else if (e.type() == platform::KeyboardEvent::KEY_UP) {
        rt::deref(_keysDown).set(e.keyCode, rt::Value(false));
        rt::deref(_keysUp).set(e.keyCode, rt::Value(_turn));
    }
}

// Tracks whether the mouse is over the debugger, which makes `updateCustomCursors` fall back to
// the system cursor. While the window is inactive the flag keeps its last value and the event
// travels on; otherwise it stops here.
void Interaction::handleMouseInDebugger(const rt::Value& event) {
    auto& e = rt::deref(event.as<platform::MouseEvent>());
    if (!isActive()) return;
    if (e.type() == platform::MouseEvent::MOUSE_OVER) _debuggerInteraction = true;
    else if (e.type() == platform::MouseEvent::MOUSE_OUT) _debuggerInteraction = false;
    e.stopPropagation();
}

// Tools draw in list order and the selection outlines come last.
void Interaction::postDraw() {
    if (!isActive()) return;
    for (int32_t i = 0; i < rt::deref(_tools).length(); ++i) toolAt(i).draw();
    if (shouldDrawItemsSelection) drawItemsSelection();
}

// Showing the debugger records the mouse settings before a tool can change them; hiding it puts
// them back. The signal carries no value, so the debugger's `visible` flag decides which of the
// two happens.
void Interaction::handleDebuggerVisibilityChanged() {
    if (rt::deref(OrbG::debugger).visible) saveSystemCursorInfo();
    else restoreSystemCursor();
}

void Interaction::update() {
    if (!isActive()) return;
    updateCustomCursors();
    for (int32_t i = 0; i < rt::deref(_tools).length(); ++i) toolAt(i).update();
    // Cleared only after every tool has updated, so all of them see the same press or release, and
    // each lasts for one active update.
    pointerJustPressed = pointerJustReleased = false;
    // Advances last: a release recorded between two updates bears the number of the coming one.
    ++_turn;
}

// The base class flips `visible` first, so the code below runs only when the window has just been
// hidden. Dropping the tool turns the system cursor on, so the saved settings must be restored
// after it, not before.
void Interaction::toggleVisible() {
    Window::toggleVisible();
    if (visible) return;
    setActiveTool(nullptr);
    restoreSystemCursor();
}

// Needs both the whole debugger and this window to be visible; input flags, drawing and updates
// hang on it.
bool Interaction::isActive() { return OrbG::debugger && OrbG::debugger->visible && visible; }

bool Interaction::isInUse() { return isActive() && activeTool; }

void Interaction::addTool(const rt::Ref<Tool>& tool) {
    // `init` comes before the button test, so a tool may create its button there. A tool without
    // one is still updated and drawn but takes no place in the window.
    rt::deref(tool).init(rt::Ref<Interaction>(this));
    rt::deref(_tools).push(rt::Value(tool));
    if (!rt::deref(tool).button) return;
    // The new tool is already in the list, so n includes it. Lines count from 1 and columns from
    // 0: if a line held 2 buttons, the third would get line (3 + 1) / 2 = 2 and column 2 % 2 = 0.
    const int32_t n = countToolsWithUIButton();
    const int32_t line = (n + BUTTONS_PER_LINE - 1) / BUTTONS_PER_LINE;
    const int32_t column = (n - 1) % BUTTONS_PER_LINE;
    rt::deref(tool).button->x = PADDING + column * SPACING;
    rt::deref(tool).button->y = 20 * line;
    addChild(rt::deref(tool).button);
    resizeByTotal(n);
}

// Does nothing for null or for a tool that is not in the list. A tool without a button is just
// erased, since the layout does not change.
void Interaction::removeTool(const rt::Ref<Tool>& tool) {
    auto& items = rt::deref(_tools).items;
    const auto it = std::find_if(items.begin(), items.end(), [&](const rt::Value& v) { return v.as<Tool>() == tool.get(); });
    if (it == items.end() || !tool) return;
    if (!rt::deref(tool).button) {
        items.erase(it);
        return;
    }
    const size_t index = size_t(it - items.begin());
    // x and y hold the free place. Each later button takes it and leaves its own for the next:
    // with A, B, C, D and B removed, C moves to B's place and D to C's.
    double x = rt::deref(tool).button->x, y = rt::deref(tool).button->y;
    items.erase(it);
    // The button is detached only if this window is still its parent.
    if (rt::deref(tool).button->parent() == this) removeChild(rt::deref(tool).button.get());
    for (size_t i = index; i < items.size(); ++i) {
        Tool& next = toolAt(int32_t(i));
        if (!next.button) continue;
        std::swap(x, next.button->x);
        std::swap(y, next.button->y);
    }
    autoResize();
}

// Returns the first tool, in the order added, whose class is the given one or derives from it;
// null when none fits or the value is not a class.
rt::Ref<Tool> Interaction::getTool(const rt::Value& toolClass) {
    const rt::ClassInfo* c = toolClass.asClass();
    if (!c) return nullptr;
    for (const rt::Value& v : rt::deref(_tools).items)
        if (Tool* t = v.as<Tool>(); t && rt::deref(t).classInfo()->isSubclassOf(c)) return rt::Ref<Tool>(t);
    return nullptr;
}

// Makes a tool active, or none for null. Passing the tool that is already active switches it off,
// so a second request for the same tool ends its use. An active tool must have a button, because
// its toggled state is set without a test.
void Interaction::setActiveTool(const rt::Ref<Tool>& tool) {
    // A copy, because it may be cleared below and because `tool` may refer to `activeTool` itself,
    // which is reassigned.
    rt::Ref<Tool> value = tool;
    if (activeTool) {
        rt::deref(activeTool).deactivate();
        rt::deref(rt::deref(activeTool).button).set_toggled(true);
    }
    if (value == activeTool) value = nullptr;
    activeTool = value;
    if (activeTool) {
        // Shows the cursor layer first; `updateCustomCursors` then picks the sprite in it, or
        // returns to the system cursor if the tool has none.
        setToolsCursorVisibility(true);
        rt::deref(rt::deref(activeTool).button).set_toggled(false);
        rt::deref(activeTool).activate();
        updateCustomCursors();
    } else {
        setSystemCursorVisibility(true);
    }
    // Comes last because `isInUse` reads the new `activeTool`. The game's mouse is off while a
    // tool is in use, and on again without a tool or with the window hidden.
    if (OrbG::mouse) OrbG::mouse->enabled = !isInUse();
}

int32_t Interaction::countToolsWithUIButton() {
    int32_t count = 0;
    for (int32_t i = 0; i < rt::deref(_tools).length(); ++i)
        if (toolAt(i).button) ++count;
    return count;
}

void Interaction::autoResize() { resizeByTotal(countToolsWithUIButton()); }

// Sizes the window for a number of buttons. The width stops growing at one full line, and the
// lines are rounded up so a partly filled one gets its full height. With no buttons only the
// padding remains.
void Interaction::resizeByTotal(int32_t total) {
    const int32_t columns = std::min(total, BUTTONS_PER_LINE);
    const int32_t lines = total > 0 ? (total + BUTTONS_PER_LINE - 1) / BUTTONS_PER_LINE : 0;
    resize(columns * SPACING + PADDING, lines * SPACING + PADDING);
}

bool Interaction::keyPressed(int32_t key) { return rt::deref(_keysDown).get(key).toBool(); }

// True during the turn after the one in which the key's release was recorded. A release stored at
// turn 7 gives 0 in update 7, 1 in update 8 and 2 in update 9, so only update 8 sees it.
bool Interaction::keyJustPressed(int32_t key) { return _turn - rt::deref(_keysUp).get(key).toInt() == 1; }

// Returns the shared drawing surface, emptied, or null when the renderer does not blit. Each call
// wipes the previous drawing, so a caller must copy its result to a buffer before anyone asks
// again.
rt::Ref<platform::Graphics> Interaction::getDebugGraphics() {
    if (!OrbG::renderBlit) return nullptr;
    rt::deref(OrbSpriteUtil::flashGfx).clear();
    return OrbSpriteUtil::flashGfx;
}

// Adds a hidden sprite to the cursor layer. `updateCustomCursors` finds it by name, so the name
// must equal the tool's name or a value the tool puts in `cursorInUse`. A null icon is ignored.
void Interaction::registerCustomCursor(const std::string& name, const rt::Ref<platform::BitmapData>& icon) {
    if (!icon) return;
    auto sprite = rt::make<platform::Sprite>();
    rt::deref(sprite).visible = false;
    rt::deref(sprite).name = name;
    rt::deref(sprite).addChild(rt::make<platform::Bitmap>(icon));
    rt::deref(_customCursor).addChild(sprite);
}

void Interaction::updateCustomCursors() {
    OrbMouse* mouse = OrbG::mouse.get();
    // The system cursor serves when no tool is active, when the mouse is over the debugger, or
    // when the active tool has no cursor of its own.
    if (!activeTool || _debuggerInteraction || !rt::deref(activeTool).cursor) {
        if (mouse) rt::deref(mouse).set_useSystemCursor(true);
        return;
    }
    // `cursorInUse` lets a tool switch between several registered cursors; while it is not set,
    // the tool's name picks the sprite.
    const std::string wanted = rt::deref(activeTool).cursorInUse.empty() ? rt::deref(activeTool).getName() : rt::deref(activeTool).cursorInUse;
    platform::Sprite& layer = rt::deref(_customCursor);
    for (int32_t i = 0; i < layer.numChildren(); ++i) {
        platform::DisplayObject* child = layer.getChildAt(i);
        // Every child is set, not just the match, so the cursor shown before is hidden in the same
        // pass. If no name matches, none is shown.
        rt::deref(child).visible = rt::deref(child).name == wanted;
    }
    if (mouse && rt::deref(mouse).visible) rt::deref(mouse).set_visible(false);
}

// Stores the two settings that `restoreSystemCursor` writes back. Both functions need the mouse to
// exist, unlike the two cursor setters below, which test for it.
void Interaction::saveSystemCursorInfo() {
    const OrbMouse& mouse = rt::deref(OrbG::mouse);
    _wasMouseVisible = mouse.visible;
    _wasUsingSystemCursor = mouse.useSystemCursor;
}

void Interaction::restoreSystemCursor() {
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    mouse.set_useSystemCursor(_wasUsingSystemCursor);
    mouse.set_visible(_wasMouseVisible);
    rt::deref(_customCursor).visible = false;
}

// Keeps the system cursor and the tool cursor layer opposite: turning one on turns the other off.
void Interaction::setSystemCursorVisibility(bool status) {
    if (OrbG::mouse) OrbG::mouse->set_useSystemCursor(status);
    rt::deref(_customCursor).visible = !status;
}

// Turns the system cursor off for either value. Hiding also hides each sprite, so showing the
// layer again brings up no stale cursor until `updateCustomCursors` chooses one.
void Interaction::setToolsCursorVisibility(bool status) {
    if (OrbG::mouse) OrbG::mouse->set_useSystemCursor(false);
    platform::Sprite& layer = rt::deref(_customCursor);
    layer.visible = status;
    if (status) return;
    for (int32_t i = 0; i < layer.numChildren(); ++i) layer.getChildAt(i)->visible = false;
}

void Interaction::clearSelection() { rt::deref(selectedItems).clear(); }

// True when the object's hitbox and the area overlap. The comparisons are strict, so touching
// edges do not count: a box from 0 to 10 misses an area starting at 10. An area of zero size
// strictly inside the box still hits. `hitbox_` is refilled by each call.
bool Interaction::hits(OrbObject& object, const OrbRect& area) {
    object.getHitbox(hitbox_);
    const OrbRect& h = *hitbox_;
    return h.x + h.width > area.x && h.x < area.x + area.width && h.y + h.height > area.y && h.y < area.y + area.height;
}

// Appends the objects that overlap the area, from the last member to the first. Groups are
// searched in place and never added themselves, and an invisible or non-existing group hides all
// its members from the search.
void Interaction::addItemsWithinArea(const rt::Ref<rt::Array>& items, const rt::Ref<rt::Array>& members,
                                     const rt::Ref<OrbRect>& area) {
    rt::Array& found = rt::deref(items);
    const OrbRect& rect = rt::deref(area);
    const rt::Array& list = rt::deref(members);
    for (int32_t i = list.length(); i-- > 0;) {
        OrbBasic* member = list.get(i).as<OrbBasic>();
        if (!member || !rt::deref(member).visible || !rt::deref(member).exists) continue;
        if (OrbGroup* group = OrbGroup::resolveGroup(member)) addItemsWithinArea(items, rt::deref(group).members, area);
        else if (auto* object = dynamic_cast<OrbObject*>(member); object && hits(*object, rect)) found.push(rt::Value(object));
    }
}

// Collects from the state itself first and then from its chain of substates, all into the same
// array.
void Interaction::addItemsWithinState(const rt::Ref<rt::Array>& items, const rt::Ref<OrbState>& state,
                                      const rt::Ref<OrbRect>& area) {
    addItemsWithinArea(items, rt::deref(state).members, area);
    if (rt::deref(state).subState) addItemsWithinState(items, rt::deref(state).subState, area);
}

rt::Ref<rt::Array> Interaction::getItemsWithinState(const rt::Ref<OrbState>& state, const rt::Ref<OrbRect>& area) {
    auto items = rt::make<rt::Array>();
    addItemsWithinState(items, state, area);
    return items;
}

// Searches from the last member backwards, and the first object that overlaps the area ends the
// search.
rt::Ref<OrbObject> Interaction::getTopItemWithinArea(const rt::Ref<rt::Array>& members, const rt::Ref<OrbRect>& area) {
    const OrbRect& rect = rt::deref(area);
    const rt::Array& list = rt::deref(members);
    for (int32_t i = list.length(); i-- > 0;) {
        OrbBasic* member = list.get(i).as<OrbBasic>();
        if (!member || !rt::deref(member).visible || !rt::deref(member).exists) continue;
        if (OrbGroup* group = OrbGroup::resolveGroup(member)) return getTopItemWithinArea(rt::deref(group).members, area);
        if (auto* object = dynamic_cast<OrbObject*>(member); object && hits(*object, rect)) return rt::Ref<OrbObject>(object);
    }
    return nullptr;
}

// Goes straight to the innermost substate and searches only there, whereas `addItemsWithinState`
// gathers from every level.
rt::Ref<OrbObject> Interaction::getTopItemWithinState(const rt::Ref<OrbState>& state, const rt::Ref<OrbRect>& area) {
    if (rt::deref(state).subState) return getTopItemWithinState(rt::deref(state).subState, area);
    return getTopItemWithinArea(rt::deref(state).members, area);
}

void Interaction::drawItemsSelection() {
    const rt::Ref<platform::Graphics> gfx = getDebugGraphics();
    if (!gfx) return;
    const OrbCamera& camera = rt::deref(OrbG::camera);
    rt::deref(selectedItems).forEachMember([&](OrbObject* member) {
        // Members that are off the screen get no outline.
        if (!rt::deref(member).scrollFactor || !rt::deref(member).isOnScreen()) return;
        rt::deref(gfx).lineStyle(0.9, 0xFF0000);
        // Subtracting the scroll turns a world position into a position on the camera: x 500 with
        // a scroll of 420 is drawn at 80.
        rt::deref(gfx).drawRect(rt::deref(member).x - camera.scroll->x, rt::deref(member).y - camera.scroll->y, rt::deref(member).width, rt::deref(member).height);
    });
    // The outlines show up only once they are copied into the camera's buffer.
    if (OrbG::renderBlit) rt::deref(camera.buffer).draw(*gfx);
}

// Climbs from the object through its parents, the object itself included, until it meets the
// debugger. Null gives false.
bool Interaction::belongsToDebugger(platform::DisplayObject* object) {
    for (; object; object = rt::deref(object).parent())
        if (dynamic_cast<OrbDebugger*>(object)) return true;
    return false;
}

// The index must lie within `_tools`; callers loop up to its length.
Tool& Interaction::toolAt(int32_t index) const { return rt::deref(rt::deref(_tools).get(index).as<Tool>()); }

RT_REFLECT(Interaction, "orb.system.debug.interaction.Interaction", Window) {
    r.construct([](rt::Args a) { return rt::make<Interaction>(rt::Ref<platform::Sprite>(a.object<platform::Sprite>(0))); });
    r.opaqueStatic("BUTTONS_PER_LINE");
    r.opaqueStatic("SPACING");
    r.opaqueStatic("PADDING");
    r.field("activeTool", &Interaction::activeTool);
    r.field("selectedItems", &Interaction::selectedItems);
    r.field("orbPointer", &Interaction::orbPointer);
    r.field("pointerJustPressed", &Interaction::pointerJustPressed);
    r.field("pointerJustReleased", &Interaction::pointerJustReleased);
    r.field("pointerPressed", &Interaction::pointerPressed);
    r.field("shouldDrawItemsSelection", &Interaction::shouldDrawItemsSelection);
    r.field("macKeyboard", &Interaction::macKeyboard);
    r.field("_container", &Interaction::_container);
    r.field("_customCursor", &Interaction::_customCursor);
    r.field("_tools", &Interaction::_tools);
    r.field("_turn", &Interaction::_turn);
    r.field("_keysDown", &Interaction::_keysDown);
    r.field("_keysUp", &Interaction::_keysUp);
    r.field("_wasMouseVisible", &Interaction::_wasMouseVisible);
    r.field("_wasUsingSystemCursor", &Interaction::_wasUsingSystemCursor);
    r.field("_debuggerInteraction", &Interaction::_debuggerInteraction);
    r.field("_orbPointer", &Interaction::_orbPointer);
    r.method("destroy", &Interaction::destroy);
    r.method("updateMouse", &Interaction::updateMouse);
    r.method("handleMouseClick", &Interaction::handleMouseClick);
    r.method("handleKeyEvent", &Interaction::handleKeyEvent);
    r.method("handleMouseInDebugger", &Interaction::handleMouseInDebugger);
    r.method("postDraw", &Interaction::postDraw);
    r.method("handleDebuggerVisibilityChanged", &Interaction::handleDebuggerVisibilityChanged);
    r.method("update", &Interaction::update);
    r.method("toggleVisible", &Interaction::toggleVisible);
    r.method("isActive", &Interaction::isActive);
    r.method("isInUse", &Interaction::isInUse);
    r.method("addTool", &Interaction::addTool);
    r.method("removeTool", &Interaction::removeTool);
    r.method("getTool", &Interaction::getTool);
    r.method("setActiveTool", &Interaction::setActiveTool);
    r.method("countToolsWithUIButton", &Interaction::countToolsWithUIButton);
    r.method("autoResize", &Interaction::autoResize);
    r.method("resizeByTotal", &Interaction::resizeByTotal);
    r.method("keyPressed", &Interaction::keyPressed);
    r.method("keyJustPressed", &Interaction::keyJustPressed);
    r.method("getDebugGraphics", &Interaction::getDebugGraphics);
    r.method("registerCustomCursor", &Interaction::registerCustomCursor);
    r.method("updateCustomCursors", &Interaction::updateCustomCursors);
    r.method("saveSystemCursorInfo", &Interaction::saveSystemCursorInfo);
    r.method("restoreSystemCursor", &Interaction::restoreSystemCursor);
    r.method("setSystemCursorVisibility", &Interaction::setSystemCursorVisibility);
    r.method("setToolsCursorVisibility", &Interaction::setToolsCursorVisibility);
    r.method("clearSelection", &Interaction::clearSelection);
    r.method("addItemsWithinArea", &Interaction::addItemsWithinArea);
    // A second name for the same method; like `findItemsWithinState` below, it appends to the
    // array it is given.
    r.method("findItemsWithinArea", &Interaction::addItemsWithinArea);
    r.method("addItemsWithinState", &Interaction::addItemsWithinState);
    r.method("findItemsWithinState", &Interaction::addItemsWithinState);
    r.method("getItemsWithinState", &Interaction::getItemsWithinState);
    r.method("getTopItemWithinArea", &Interaction::getTopItemWithinArea);
    r.method("getTopItemWithinState", &Interaction::getTopItemWithinState);
    r.method("drawItemsSelection", &Interaction::drawItemsSelection);
    r.sharedMethod("belongsToDebugger", &Interaction::belongsToDebugger);
}
