/*
 * Finds which registered objects lie under the mouse or a touch in each step and calls their
 * callbacks. The registry `_list` is searched in order, and the hits of one pass become
 * `_overList`, against which the next pass finds what was entered or left. `_downList` carries
 * records from the left button's press to its release, and `_clickList` carries a first click to a
 * possible second. Callbacks may add, remove or clear records in the middle of a pass, so the code
 * holds references to the lists and records it walks and tests a record again before calling it.
 */
#include "orb/input/mouse/OrbMouseEventManager.h"

#include <algorithm>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/group/OrbGroup.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "runtime/BoundedSort.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Weak.h"

namespace {
// Null when the entry is not a mouse event record; callers test for that because scripts can reach
// the lists.
OrbMouseEvent* recordAt(const rt::Array& list, size_t i) { return list.items[i].as<OrbMouseEvent>(); }

// The object of the record when it exists and is visible.
OrbObject* usable(const OrbMouseEvent& event) {
    // `alive` is not asked here, only in the hit search: an object killed by a callback that still
    // exists and shows gets its remaining callbacks of this pass.
    OrbObject* object = event.object.get();
    return object && object->exists && object->visible ? object : nullptr;
}

// Compares objects, not records, so an object that was removed and registered again still counts
// as the same one. A null list or object gives false.
bool hasRecordOf(const rt::Array* list, const OrbObject* object) {
    if (!list || !object) return false;
    for (const rt::Value& entry : list->items)
        if (const auto* event = entry.as<OrbMouseEvent>(); event && event->object.get() == object) return true;
    return false;
}

// Reads the callback just before the call: an earlier callback may have removed the record.
void callBack(OrbMouseEvent& event, rt::Value OrbMouseEvent::*callback) {
    // The local copy keeps the function while it runs, even if it removes its own record and so
    // clears the field.
    const rt::Value fn = event.*callback;
    if (!fn.isNull() && event.object) rt::callValue(fn, rt::Value(event.object));
}

// How many of the record's buttons are in the state.
int32_t buttonsIn(const OrbMouseEvent& event, int32_t state) {
    // With ids -1 and -3 listed and both buttons in the state, the count is 2. Null ids, unknown
    // ids and a null list add nothing.
    int32_t count = 0;
    if (event.mouseButtons)
        for (const rt::Value& id : event.mouseButtons->items)
            if (const auto button = OrbMouseButton::getByID(id.toInt()); !id.isNull() && button && button->current == state)
                ++count;
    return count;
}
}  // namespace

OrbMouseEventManager::OrbMouseEventManager() {
    // Reaches the manager weakly: the destructor takes it off the signal, but a copy of it held
    // elsewhere (by a script, or a copied list of the signal's handlers) may outlive the manager,
    // and is then called for nothing.
    removeAllListener_ = rt::makeFunction("removeAll", 0, [manager = rt::Weak(this)](std::span<const rt::Value>) {
        if (OrbMouseEventManager* live = manager.get()) live->removeAll();
        return rt::Value();
    });
    // The signal is kept in a member so that it can be left later even if `OrbG::signals` has
    // changed. Without a signal front end the manager works, but its records are not removed on a
    // state switch.
    if (OrbG::signals && (stateSwitching_ = OrbG::signals->preStateSwitch))
        stateSwitching_->add(rt::Value(removeAllListener_));
}

OrbMouseEventManager::~OrbMouseEventManager() {
    if (stateSwitching_) stateSwitching_->remove(rt::Value(removeAllListener_));
}

// Adds a record without looking for an existing one, so adding an object twice gives it two
// records, and both can call back.
rt::Ref<OrbObject> OrbMouseEventManager::add(const rt::Ref<OrbObject>& object, const rt::Value& onMouseDown,
                                             const rt::Value& onMouseUp, const rt::Value& onMouseOver,
                                             const rt::Value& onMouseOut, bool mouseChildren, bool mouseEnabled,
                                             bool pixelPerfect, const rt::Ref<rt::Array>& mouseButtons) {
    addEvent(rt::make<OrbMouseEvent>(rt::Value(object), onMouseDown, onMouseUp, onMouseOver, onMouseOut, mouseChildren,
                                     mouseEnabled, pixelPerfect, mouseButtons));
    return object;
}

// A record with `mouseChildren` goes in front of the first listed one that has it too; any other
// goes to the end. From [A false, B true], adding C true gives A, C, B, while adding D false gives
// A, B, D. The place matters because the hit search stops at the first hit without
// `mouseChildren`.
rt::Ref<OrbMouseEvent> OrbMouseEventManager::addEvent(const rt::Ref<OrbMouseEvent>& event) {
    rt::Array& list = rt::deref(_list);
    size_t at = list.items.size();
    if (rt::deref(event).mouseChildren)
        for (size_t i = 0; i < list.items.size(); ++i)
            if (const OrbMouseEvent* listed = recordAt(list, i); listed && listed->mouseChildren) {
                at = i;
                break;
            }
    list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), rt::Value(event));
    return event;
}

rt::Ref<OrbObject> OrbMouseEventManager::remove(const rt::Ref<OrbObject>& object) {
    rt::Array& list = rt::deref(_list);
    // Runs backwards so that an erase does not shift entries still to be visited; every record of
    // the object goes, not just the first.
    for (size_t i = list.items.size(); i-- > 0;) {
        OrbMouseEvent* event = recordAt(list, i);
        if (event && event->object == object) {
            // The list may own the last reference, so the record is held until `destroy` has run.
            const rt::Ref<OrbMouseEvent> held(event);
            list.items.erase(list.items.begin() + static_cast<std::ptrdiff_t>(i));
            held->destroy();
        }
    }
    return object;
}

void OrbMouseEventManager::removeAll() {
    if (_list) {
        // The records are taken out first, so the registry is already empty while they are
        // destroyed.
        const std::vector<rt::Value> records = std::move(_list->items);
        _list->items.clear();
        for (const rt::Value& entry : records)
            if (auto* event = entry.as<OrbMouseEvent>()) event->destroy();
    }
    // New lists instead of emptied ones: a pass that is walking an old list keeps it unchanged,
    // and the destroyed records in it no longer call back.
    _overList = rt::make<rt::Array>();
    _downList = rt::make<rt::Array>();
    _clickList = rt::make<rt::Array>();
}

// Collects the registered objects of a group tree, depth first in member order. A member that is
// both group and object is listed after its own members, so the reversal in `reorder` puts it
// before them.
void OrbMouseEventManager::traverseOrbGroup(OrbGroup* group, const rt::Ref<rt::Array>& list) const {
    const rt::Ref<rt::Array> members = rt::deref(group).members;
    for (int32_t i = 0; i < members->length(); ++i) {
        auto* member = members->items[static_cast<size_t>(i)].as<OrbBasic>();
        if (!member) continue;
        if (OrbGroup* inner = OrbGroup::resolveGroup(member)) traverseOrbGroup(inner, list);
        if (auto* object = dynamic_cast<OrbObject*>(member))
            if (const rt::Ref<OrbMouseEvent> event = get(rt::Ref<OrbObject>(object))) list->push(rt::Value(event));
    }
}

// Orders false before true: (false, true) gives -1, (true, false) gives 1 and equal flags give 0.
int32_t OrbMouseEventManager::sortByMouseChildren(const rt::Ref<OrbMouseEvent>& a, const rt::Ref<OrbMouseEvent>& b) {
    const bool ca = rt::deref(a).mouseChildren, cb = rt::deref(b).mouseChildren;
    return ca == cb ? 0 : (ca ? 1 : -1);
}

// Rebuilds the registry from the current state's group tree. Records of objects outside that tree
// are dropped without being destroyed, and an object with several records keeps only the first,
// since `get` returns that one.
void OrbMouseEventManager::reorder() {
    auto ordered = rt::make<rt::Array>();
    traverseOrbGroup(OrbG::get_state().get(), ordered);
    // Members that come later in their group are searched first after this.
    std::reverse(ordered->items.begin(), ordered->items.end());
    rt::boundedSort(ordered->items, [](const rt::Value& a, const rt::Value& b) {
        return sortByMouseChildren(rt::Ref<OrbMouseEvent>(a.as<OrbMouseEvent>()),
                                   rt::Ref<OrbMouseEvent>(b.as<OrbMouseEvent>())) < 0;
    });
    // Assigned last because the traversal looks records up in the old `_list`.
    _list = ordered;
}

// Without a list the registry is searched. The first match wins, so with two records for an object
// the setters change only the earlier one.
rt::Ref<OrbMouseEvent> OrbMouseEventManager::get(const rt::Ref<OrbObject>& object, const rt::Ref<rt::Array>& list) const {
    const rt::Array& searched = rt::deref(list ? list : _list);
    for (size_t i = 0; i < searched.items.size(); ++i)
        if (OrbMouseEvent* event = recordAt(searched, i); event && event->object == object) return rt::Ref(event);
    return nullptr;
}

// The setters' common path: the record is held while it changes, and an object without one is
// silently skipped. The template is defined here, so only code in this source can use it.
template <class Setter>
void OrbMouseEventManager::withRecord(const rt::Ref<OrbObject>& object, Setter set) {
    if (const rt::Ref<OrbMouseEvent> event = get(object)) set(*event);
}

// A null value switches the callback off, here and in the setters below.
void OrbMouseEventManager::setMouseDownCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseDown = c; });
}
void OrbMouseEventManager::setMouseUpCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseUp = c; });
}
void OrbMouseEventManager::setMouseClickCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseClick = c; });
}
void OrbMouseEventManager::setMouseDoubleClickCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseDoubleClick = c; });
}
void OrbMouseEventManager::setMouseOverCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseOver = c; });
}
void OrbMouseEventManager::setMouseOutCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseOut = c; });
}
void OrbMouseEventManager::setMouseMoveCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseMove = c; });
}
void OrbMouseEventManager::setMouseWheelCallback(const rt::Ref<OrbObject>& o, const rt::Value& c) {
    withRecord(o, [&](OrbMouseEvent& e) { e.onMouseWheel = c; });
}
// Hits already found in the current pass stay. Disabling an object under the pointer leaves it out
// of the next pass's hits, which brings its out callback.
void OrbMouseEventManager::setObjectMouseEnabled(const rt::Ref<OrbObject>& o, bool value) {
    withRecord(o, [&](OrbMouseEvent& e) { e.mouseEnabled = value; });
}
// With a null list `buttonsIn` counts zero, so presses and releases no longer call back.
void OrbMouseEventManager::setObjectMouseButtons(const rt::Ref<OrbObject>& o, const rt::Ref<rt::Array>& buttons) {
    withRecord(o, [&](OrbMouseEvent& e) { e.mouseButtons = buttons; });
}

// The flag decides the place in the registry, so the record is taken out and inserted again by the
// rule of `addEvent`. The local reference keeps it alive in between.
void OrbMouseEventManager::setObjectMouseChildren(const rt::Ref<OrbObject>& object, bool value) {
    const rt::Ref<OrbMouseEvent> event = get(object);
    if (!event) return;
    event->mouseChildren = value;
    auto& items = _list->items;
    // Matches the record itself, not its object, which may have other records. The search always
    // succeeds, as `get` has just found the record in this list.
    items.erase(std::find_if(items.begin(), items.end(), [&](const rt::Value& v) { return v.rawObject() == event.get(); }));
    addEvent(event);
}

bool OrbMouseEventManager::isObjectMouseEnabled(const rt::Ref<OrbObject>& object) const {
    const rt::Ref<OrbMouseEvent> event = get(object);
    return event && event->mouseEnabled;
}

// Throws for an unregistered object instead of answering false, unlike `isObjectMouseEnabled`.
bool OrbMouseEventManager::isObjectMouseChildren(const rt::Ref<OrbObject>& object) const {
    const rt::Ref<OrbMouseEvent> event = get(object);
    if (!event) throw rt::Error(rt::Value("OrbMouseEventManager , isObjectMouseChildren() : object not found"));
    return event->mouseChildren;
}

bool OrbMouseEventManager::pointerHits(const OrbMouseEvent& event, const OrbPointer& pointer,
                                       const rt::Ref<OrbCamera>& camera) {
    // `_point` is scratch space used twice: first for the position in the camera's view, then for
    // the world position. The first test keeps a pointer outside the camera's view from hitting
    // through that camera.
    pointer.getPositionInCameraView(camera, _point);
    if (!camera->containsPoint(_point)) return false;
    pointer.getWorldPosition(camera, _point);
    return hitsPoint(event, *_point, camera);
}

// One hit through one of the object's cameras is enough. Touches count like the mouse, so a touch
// alone can cause an over callback, while down, up and click still depend on the mouse buttons.
bool OrbMouseEventManager::checkOverlap(const rt::Ref<OrbMouseEvent>& event) {
    const rt::Ref<rt::Array> cameras = rt::deref(rt::deref(event).object).get_cameras();
    if (!cameras) return false;
    for (int32_t c = 0; c < cameras->length(); ++c) {
        const rt::Ref<OrbCamera> camera(cameras->items[static_cast<size_t>(c)].as<OrbCamera>());
        if (!camera) continue;
        if (OrbG::mouse && pointerHits(*event, *OrbG::mouse, camera)) return true;
        if (OrbG::touches && OrbG::touches->list)
            for (const rt::Value& entry : OrbG::touches->list->items)
                if (const auto* touch = entry.as<OrbTouch>(); touch && pointerHits(*event, *touch, camera)) return true;
    }
    return false;
}

// Leaves out the camera view test of `pointerHits`; the point is expected in world coordinates, as
// that method passes it.
bool OrbMouseEventManager::checkOverlapWithPoint(const rt::Ref<OrbMouseEvent>& event,
                                                 const rt::Ref<OrbBasePoint>& point, const rt::Ref<OrbCamera>& camera) {
    return hitsPoint(rt::deref(event), rt::deref(point), camera);
}

// A sprite's pixel counts when not fully transparent (tolerance 1); other objects use the box
// in the camera's screen space.
bool OrbMouseEventManager::hitsPoint(const OrbMouseEvent& event, OrbBasePoint& point, const rt::Ref<OrbCamera>& camera) {
    const rt::Ref<OrbBasePoint> held(&point);
    // With `pixelPerfect` false a sprite uses the box test as well.
    if (event.pixelPerfect && event.sprite) return event.sprite->pixelsOverlapPoint(held, 1, camera);
    return rt::deref(event.object).overlapsPoint(held, true, camera);
}

// The order of the steps is out, over, move, down, up, click and double click, then wheel. Out and
// over run even while the mouse is disabled; the others do not.
void OrbMouseEventManager::update(double elapsed) {
    OrbBasic::update(elapsed);
    const OrbMouse& mouse = rt::deref(OrbG::mouse);

    // Hits, in registry order, up to the first that covers the rest. With nothing registered
    // there are none, and the last pass's empty list serves again: an idle frame allocates nothing.
    const rt::Ref<rt::Array> registry = _list;
    // The old over list must be empty too: otherwise its records still need their out callbacks,
    // and reusing it would make them look hit.
    const bool idle = registry->items.empty() && _overList && _overList->length() == 0;
    const rt::Ref<rt::Array> hits = idle ? _overList : rt::make<rt::Array>();
    for (size_t i = 0; i < registry->items.size(); ++i) {
        const rt::Ref<OrbMouseEvent> event(recordAt(*registry, i));
        const OrbObject* object = event ? event->object.get() : nullptr;
        // The cheap tests come before the overlap test, which goes through cameras, touches and
        // possibly pixels.
        if (!object || !object->alive || !object->exists || !object->visible || !event->mouseEnabled) continue;
        if (!checkOverlap(event)) continue;
        hits->push(rt::Value(event));
        // If A lets the search through and B does not, hits on A, B and C give the list A, B; C is
        // never tested.
        if (!event->mouseChildren) break;
    }

    // Each step walks the list object it finds, whatever lists the callbacks put in its place, and
    // the records it held when the step began: one a callback adds is called at the next pass.
    const auto each = [](rt::Ref<rt::Array> list, auto&& fn) {
        if (!list) return;
        const int32_t present = list->length();
        // The second bound covers a callback that shortens the list during the walk.
        for (int32_t i = 0; i < present && i < list->length(); ++i)
            if (const rt::Ref<OrbMouseEvent> event(list->items[static_cast<size_t>(i)].as<OrbMouseEvent>()); event)
                fn(*event);
    };
    // Asks for callback and visibility just before each call, since an earlier callback may have
    // cleared the one or hidden the object.
    const auto eachUsableHit = [&](rt::Value OrbMouseEvent::*callback, auto&& fn) {
        each(hits, [&](OrbMouseEvent& e) {
            if (!(e.*callback).isNull() && usable(e)) fn(e);
        });
    };

    // Out callbacks run before over callbacks, so the object being left hears of it before the one
    // being entered. An object that was hidden counts as left even if the pointer has not moved.
    each(_overList, [&](OrbMouseEvent& e) {
        if (!e.onMouseOut.isNull() && !(usable(e) && hasRecordOf(hits.get(), e.object.get()))) callBack(e, &OrbMouseEvent::onMouseOut);
    });
    // Held locally so that a callback that replaces `_overList` does not change which objects
    // count as already entered.
    const rt::Ref<rt::Array> over = _overList;
    eachUsableHit(&OrbMouseEvent::onMouseOver, [&](OrbMouseEvent& e) {
        if (!hasRecordOf(over.get(), e.object.get())) callBack(e, &OrbMouseEvent::onMouseOver);
    });

    if (mouse.enabled) {
        if (mouse.get_justMoved()) eachUsableHit(&OrbMouseEvent::onMouseMove, [](OrbMouseEvent& e) { callBack(e, &OrbMouseEvent::onMouseMove); });
        eachUsableHit(&OrbMouseEvent::onMouseDown, [](OrbMouseEvent& e) {
            // One call per listed button just pressed, so two buttons in the same step call twice.
            for (int32_t n = buttonsIn(e, OrbInput::JUST_PRESSED); n > 0; --n) callBack(e, &OrbMouseEvent::onMouseDown);
        });
        // Clicks belong to the left button whatever `mouseButtons` says. Records are noted at the
        // press because a click needs press and release on the same object.
        if (mouse.get_justPressed())
            each(hits, [&](OrbMouseEvent& e) {
                if ((!e.onMouseClick.isNull() || !e.onMouseDoubleClick.isNull()) && usable(e)) _downList->push(rt::Value(&e));
            });
        // Needs no earlier press on the object: releasing over it is enough.
        eachUsableHit(&OrbMouseEvent::onMouseUp, [](OrbMouseEvent& e) {
            for (int32_t n = buttonsIn(e, OrbInput::JUST_RELEASED); n > 0; --n) callBack(e, &OrbMouseEvent::onMouseUp);
        });
        const int32_t ticks = rt::deref(OrbG::game).ticks;
        // Runs before the release is handled, so a late second click starts a new pair. With a
        // delay of 300, a release at tick 1000 can pair with one at 1300 but not at 1301. The
        // wrapping difference stays right when the tick counter overflows.
        if (_clickList->length() > 0 && rt::wrapSub(ticks, mouseClickedTime) > maxDoubleClickDelay)
            _clickList = rt::make<rt::Array>();
        if (mouse.get_justReleased()) {
            // Set at every left release, even one that clicks nothing. Such a release also
            // replaces the click list below and so breaks a pair in progress.
            mouseClickedTime = ticks;
            // A fresh list always: a record that joins it in this pass must not count as the
            // first click of a pair completed in the same pass.
            const rt::Ref<rt::Array> previousClicks = _clickList;
            _clickList = rt::make<rt::Array>();
            each(_downList, [&](OrbMouseEvent& e) {
                // Dragging off the object before the release cancels the click.
                if (!usable(e) || !hasRecordOf(hits.get(), e.object.get())) return;
                callBack(e, &OrbMouseEvent::onMouseClick);
                if (e.onMouseDoubleClick.isNull()) return;
                // A completed pair is not noted as a new first click, so four quick clicks give
                // double clicks at the second and the fourth.
                if (hasRecordOf(previousClicks.get(), e.object.get())) callBack(e, &OrbMouseEvent::onMouseDoubleClick);
                else _clickList->push(rt::Value(&e));
            });
        }
        // Also drops presses whose release happened while the mouse was disabled, so they cannot
        // become clicks later.
        if (_downList->length() > 0 && !mouse.get_pressed()) _downList = rt::make<rt::Array>();
        // One call per record whatever the size of the delta; a callback reads the amount from
        // `OrbG.mouse`.
        if (mouse.wheel != 0) eachUsableHit(&OrbMouseEvent::onMouseWheel, [](OrbMouseEvent& e) { callBack(e, &OrbMouseEvent::onMouseWheel); });
    }
    // Also while the mouse is disabled, so over and out callbacks are not repeated every frame.
    _overList = hits;
}

// Unlike `removeAll` this leaves the lists null, not empty, so adding or looking up records
// afterwards is a null-reference error. It serves the teardown in `destroy`.
void OrbMouseEventManager::clearRegistry() {
    _overList = _downList = _clickList = nullptr;
    if (_list)
        for (const rt::Value& entry : _list->items)
            if (auto* event = entry.as<OrbMouseEvent>()) event->destroy();
    _list = nullptr;
}

void OrbMouseEventManager::destroy() {
    clearRegistry();
    if (_point) _point->put();
    _point = nullptr;
    // The destructor leaves the signal as well, for a manager that is dropped without `destroy`.
    if (stateSwitching_) stateSwitching_->remove(rt::Value(removeAllListener_));
    OrbBasic::destroy();
}

RT_REFLECT(OrbMouseEventManager, "orb.input.mouse.OrbMouseEventManager", OrbBasic) {
    r.construct([](rt::Args) { return rt::make<OrbMouseEventManager>(); });
    r.field("_list", &OrbMouseEventManager::_list);
    r.field("_overList", &OrbMouseEventManager::_overList);
    r.field("_downList", &OrbMouseEventManager::_downList);
    r.field("_clickList", &OrbMouseEventManager::_clickList);
    r.field("mouseClickedTime", &OrbMouseEventManager::mouseClickedTime);
    r.field("_point", &OrbMouseEventManager::_point);
    r.field("maxDoubleClickDelay", &OrbMouseEventManager::maxDoubleClickDelay);
    // The same defaults as the static `add` of OrbMouseEvent; the two have to be changed together.
    r.method("add", &OrbMouseEventManager::add,
             {rt::Value(), rt::Value(), rt::Value(), rt::Value(), false, true, true, rt::Value()});
    r.method("addEvent", &OrbMouseEventManager::addEvent);
    r.method("remove", &OrbMouseEventManager::remove);
    r.method("removeAll", &OrbMouseEventManager::removeAll);
    r.method("reorder", &OrbMouseEventManager::reorder);
    // The default null makes a script's one-argument call search the registry.
    r.method("get", &OrbMouseEventManager::get, {rt::Value()});
    r.method("setMouseDownCallback", &OrbMouseEventManager::setMouseDownCallback);
    r.method("setMouseUpCallback", &OrbMouseEventManager::setMouseUpCallback);
    r.method("setMouseClickCallback", &OrbMouseEventManager::setMouseClickCallback);
    r.method("setMouseDoubleClickCallback", &OrbMouseEventManager::setMouseDoubleClickCallback);
    r.method("setMouseOverCallback", &OrbMouseEventManager::setMouseOverCallback);
    r.method("setMouseOutCallback", &OrbMouseEventManager::setMouseOutCallback);
    r.method("setMouseMoveCallback", &OrbMouseEventManager::setMouseMoveCallback);
    r.method("setMouseWheelCallback", &OrbMouseEventManager::setMouseWheelCallback);
    r.method("setObjectMouseEnabled", &OrbMouseEventManager::setObjectMouseEnabled);
    r.method("setObjectMouseButtons", &OrbMouseEventManager::setObjectMouseButtons);
    r.method("setObjectMouseChildren", &OrbMouseEventManager::setObjectMouseChildren);
    r.method("isObjectMouseEnabled", &OrbMouseEventManager::isObjectMouseEnabled);
    r.method("isObjectMouseChildren", &OrbMouseEventManager::isObjectMouseChildren);
    r.method("checkOverlap", &OrbMouseEventManager::checkOverlap);
    r.method("checkOverlapWithPoint", &OrbMouseEventManager::checkOverlapWithPoint);
    r.method("traverseOrbGroup", &OrbMouseEventManager::traverseOrbGroup);
    r.sharedMethod("sortByMouseChildren", &OrbMouseEventManager::sortByMouseChildren);
    r.method("clearRegistry", &OrbMouseEventManager::clearRegistry);
    r.method("update", &OrbMouseEventManager::update);
    r.method("destroy", &OrbMouseEventManager::destroy);
}
