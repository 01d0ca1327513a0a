/*
 * Turns mouse presses into a selection of game objects. While the tool is active, `update` opens a
 * rectangle on a press, stretches it to the pointer each turn, and on release asks the window for
 * the objects it covers. `updateSelectedItems` then merges the result into the window's shared
 * selection according to the keys held. `draw` shows the rectangle while it is open. Points and
 * rectangle are in world coordinates until they are drawn.
 */
#include "orb/system/debug/interaction/tools/Pointer.h"

#include <algorithm>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/system/debug/interaction/Interaction.h"
#include "orb/system/debug/interaction/tools/GraphicCursorCross.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/Error.h"

rt::Ref<Tool> Pointer::init(const rt::Ref<Interaction>& brain) {
    Tool::init(brain);
    _name = "Pointer";
    setButton(rt::Value(GraphicCursorCross::staticClass()));
    setCursor(rt::make<GraphicCursorCross>());
    return rt::Ref<Tool>(this);
}

void Pointer::update() {
    if (!isActive()) return;
    Interaction& b = brain();
    if (b.pointerJustPressed && !_selectionHappening) startSelection();
    // Also runs on the turn of the press, so the end point left from an earlier selection is
    // replaced at once.
    if (_selectionHappening) {
        const OrbBasePoint& at = rt::deref(b.orbPointer);
        rt::deref(_selectionEndPoint).set(at.x, at.y);
        calculateSelectionArea();
    }
    if (!b.pointerJustReleased || !_selectionHappening) return;
    // Must be worked out before the next call, which resets the area to 0. A drag straight along
    // one axis still counts as a rectangle, since one side is not 0.
    const bool rectangle = rt::deref(_selectionArea).width != 0 || rt::deref(_selectionArea).height != 0;
    updateSelectedItems(stopSelectionAndFindItems(), rectangle);
}

void Pointer::draw() {
    const rt::Ref<platform::Graphics> gfx = brain().getDebugGraphics();
    if (!gfx) return;
    if (_selectionHappening) {
        const OrbBasePoint& scroll = rt::deref(rt::deref(OrbG::camera).scroll);
        const OrbRect& area = rt::deref(_selectionArea);
        rt::deref(gfx).lineStyle(0.9, 0xBB0000);
        // The area is in world units; subtracting the camera's scroll gives screen coordinates.
        rt::deref(gfx).drawRect(area.x - scroll.x, area.y - scroll.y, area.width, area.height);
    }
    // With blit rendering, the debug graphics are drawn into the camera's buffer.
    if (OrbG::renderBlit) rt::deref(rt::deref(OrbG::camera).buffer).draw(*gfx);
}

void Pointer::startSelection() {
    _selectionHappening = true;
    const OrbBasePoint& at = rt::deref(brain().orbPointer);
    rt::deref(_selectionStartPoint).set(at.x, at.y);
}

void Pointer::stopSelection() {
    _selectionHappening = false;
    OrbRect& area = rt::deref(_selectionArea);
    area.x = area.y = area.width = area.height = 0;
}

// Called by `Mover` when a drag takes over the press. The objects already selected stay selected.
void Pointer::cancelSelection() {
    if (_selectionHappening) stopSelection();
}

// Allows dragging in any direction: from (50, 80) to (20, 100) gives x 20, y 80, width 30 and
// height 20, never a negative size.
void Pointer::calculateSelectionArea() {
    const OrbBasePoint& s = rt::deref(_selectionStartPoint);
    const OrbBasePoint& e = rt::deref(_selectionEndPoint);
    OrbRect& area = rt::deref(_selectionArea);
    area.x = std::min(s.x, e.x);
    area.y = std::min(s.y, e.y);
    area.width = std::max(s.x, e.x) - area.x;
    area.height = std::max(s.y, e.y) - area.y;
}

rt::Ref<rt::Array> Pointer::stopSelectionAndFindItems() {
    // The caller must check `_selectionHappening` first; a call with no open selection raises an
    // error.
    if (!_selectionHappening) throw rt::Error(rt::Value("stopSelectionAndFindItems called when not selecting"));
    Interaction& b = brain();
    const OrbBasePoint& at = rt::deref(b.orbPointer);
    rt::deref(_selectionEndPoint).set(at.x, at.y);
    calculateSelectionArea();
    rt::Ref<rt::Array> result;
    // A click leaves a rectangle of size 0 at the pointer, which is used to look for a single
    // topmost object instead of a list.
    if (rt::deref(_selectionArea).width != 0 || rt::deref(_selectionArea).height != 0) {
        result = b.getItemsWithinState(OrbG::get_state(), _selectionArea);
    } else if (rt::Ref<OrbObject> top = b.getTopItemWithinState(OrbG::get_state(), _selectionArea)) {
        result = rt::make<rt::Array>();
        rt::deref(result).push(rt::Value(top));
    }
    updateConsoleSelection(result);
    // Comes after the searches, because they read the same rectangle that this call resets.
    stopSelection();
    return result;
}

void Pointer::updateSelectedItems(const rt::Ref<rt::Array>& items, bool rectangle) {
    Interaction& b = brain();
    const bool adding = b.keyPressed(OrbKey::SHIFT);
    // SHIFT wins when both keys are held.
    const bool removing = !adding && b.keyPressed(OrbKey::ALT);
    // Done before the empty check, so a plain click on empty space deselects everything, while
    // with SHIFT or ALT it changes nothing.
    if (!adding && !removing) b.clearSelection();
    if (!items || rt::deref(items).length() == 0) return;
    OrbTypedGroup<OrbObject>& selection = rt::deref(b.selectedItems);
    auto objectAt = [&](int32_t i) { return rt::deref(items).get(i).as<OrbBasic>(); };
    // Only a SHIFT click toggles. A SHIFT rectangle that happens to hold one object falls through
    // to the loop and adds it.
    if (adding && !rectangle && rt::deref(items).length() == 1) {
        OrbBasic* object = objectAt(0);
        const bool member = std::any_of(selection.members->items.begin(), selection.members->items.end(),
                                        [&](const rt::Value& v) { return v.as<OrbBasic>() == object; });
        // The qualified call runs the base group's version directly, without virtual dispatch, and
        // takes the `OrbBasic` pointer that `objectAt` returns.
        if (member) selection.OrbGroup::remove(object, true);
        else selection.OrbGroup::add(object);
        return;
    }
    for (int32_t i = 0; i < rt::deref(items).length(); ++i) {
        if (removing) selection.OrbGroup::remove(objectAt(i), true);
        else selection.OrbGroup::add(objectAt(i));
    }
}

RT_REFLECT(Pointer, "orb.system.debug.interaction.tools.Pointer", Tool) {
    r.construct([](rt::Args) { return rt::make<Pointer>(); });
    r.field("_selectionStartPoint", &Pointer::_selectionStartPoint);
    r.field("_selectionEndPoint", &Pointer::_selectionEndPoint);
    r.field("_selectionHappening", &Pointer::_selectionHappening);
    r.field("_selectionArea", &Pointer::_selectionArea);
    r.method("init", &Pointer::init);
    r.method("update", &Pointer::update);
    r.method("draw", &Pointer::draw);
    r.method("startSelection", &Pointer::startSelection);
    r.method("stopSelection", &Pointer::stopSelection);
    r.method("cancelSelection", &Pointer::cancelSelection);
    r.method("calculateSelectionArea", &Pointer::calculateSelectionArea);
    r.method("stopSelectionAndFindItems", &Pointer::stopSelectionAndFindItems);
    r.method("updateSelectedItems", &Pointer::updateSelectedItems);
    r.method("updateConsoleSelection", &Pointer::updateConsoleSelection);
}
