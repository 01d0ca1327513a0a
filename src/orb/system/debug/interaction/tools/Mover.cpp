/*
 * Moves the selected objects along with the mouse. Each update compares the window's world pointer
 * with the position stored at the end of the previous one and adds the difference to every
 * selected object. A drag starts on one update and moves objects from the next. It reads the
 * selection that the `Pointer` tool fills, and cancels that tool's rectangle when a drag begins.
 */
#include "orb/system/debug/interaction/tools/Mover.h"

#include "orb/OrbObject.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/interaction/tools/GraphicMoverTool.h"
#include "orb/system/debug/interaction/tools/Pointer.h"
#include "runtime/Error.h"

rt::Ref<Tool> Mover::init(const rt::Ref<Interaction>& brain) {
    Tool::init(brain);
    const OrbBasePoint& at = rt::deref(this->brain().orbPointer);
    // A copy, not a shared reference: the window's point changes as the mouse moves, and the
    // difference would then be 0.
    _lastCursorPosition = rt::make<OrbBasePoint>(at.x, at.y);
    _name = "Mover";
    // Set before `setButton`, which builds the tooltip text from the name and the shortcut.
    _shortcut = this->brain().macKeyboard ? "\u2318" : "Ctrl";
    setButton(rt::Value(GraphicMoverTool::staticClass()));
    setCursor(rt::make<GraphicMoverTool>());
    return rt::Ref<Tool>(this);
}

void Mover::update() {
    Interaction& b = brain();
    const int32_t modifier = b.macKeyboard ? OrbKey::WINDOWS : OrbKey::CONTROL;
    // `_dragging` keeps a drag going after the modifier key is let go.
    if (!isActive() && !b.keyPressed(modifier) && !_dragging) return;
    if (b.pointerPressed && !_dragging) startDragging();
    else if (b.pointerPressed && _dragging) doDragging();
    else if (b.pointerJustReleased) stopDragging();
    const OrbBasePoint& at = rt::deref(b.orbPointer);
    // Stored after the drag step, which needs the old value. Pressed at x = 100 and at 104 on the
    // next update, the objects move by 4.
    rt::deref(_lastCursorPosition).set(at.x, at.y);
}

void Mover::startDragging() {
    if (_dragging) return;
    _dragging = true;
    Interaction& b = brain();
    // With the modifier held, `Pointer` can be active and see the same press, so its rectangle is
    // dropped.
    if (b.activeTool.get() != this)
        if (auto* pointer = dynamic_cast<Pointer*>(b.activeTool.get())) rt::deref(pointer).cancelSelection();
}

void Mover::doDragging() {
    Interaction& b = brain();
    const OrbBasePoint& at = rt::deref(b.orbPointer);
    const OrbBasePoint& last = rt::deref(_lastCursorPosition);
    const double dx = at.x - last.x, dy = at.y - last.y;
    const rt::Ref<rt::Array> members = rt::deref(b.selectedItems).members;
    for (int32_t i = 0; i < rt::deref(members).length(); ++i) {
        auto* object = rt::deref(members).get(i).as<OrbObject>();
        if (!object) continue;
        rt::deref(object).set_x(rt::deref(object).x + dx);
        rt::deref(object).set_y(rt::deref(object).y + dy);
    }
}

RT_REFLECT(Mover, "orb.system.debug.interaction.tools.Mover", Tool) {
    r.construct([](rt::Args) { return rt::make<Mover>(); });
    r.field("_dragging", &Mover::_dragging);
    r.field("_lastCursorPosition", &Mover::_lastCursorPosition);
    r.method("init", &Mover::init);
    r.method("update", &Mover::update);
    r.method("startDragging", &Mover::startDragging);
    r.method("doDragging", &Mover::doDragging);
    r.method("stopDragging", &Mover::stopDragging);
}
