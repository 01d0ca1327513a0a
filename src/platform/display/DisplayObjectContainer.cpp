/*
 * Keeps an ordered list of children and carries drawing, bounds, pointer tests and stage
 * membership down to them. Children draw from first to last, so later ones lie in front, and
 * pointer tests run in reverse. A child's parent_ and its place in children_ are changed together.
 * Adding and removing send events midway whose listeners may change the same lists, so the code
 * holds references to children and checks their state again after each dispatch.
 */
#include "platform/display/DisplayObjectContainer.h"

#include <algorithm>

#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "runtime/Error.h"
#include "runtime/ScriptChanges.h"

namespace platform {

namespace {

[[noreturn]] void throwOutOfBounds() { throw rt::Error("The supplied index is out of bounds."); }
[[noreturn]] void throwNotAChild() { throw rt::Error("The supplied DisplayObject must be a child of the caller."); }

}  // namespace

// Children can outlive their container (scripts and caches hold them): they must not keep pointing
// at it, nor at the stage when the container is the stage itself.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (const auto& child : children_) {
        child->parent_ = nullptr;
        if (child->stage_ == this) child->forgetStage();
    }
}

void DisplayObjectContainer::forgetStage() {
    DisplayObject::forgetStage();
    for (const auto& child : children_) child->forgetStage();
}

int32_t DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    const auto it = std::find(children_.begin(), children_.end(), child);
    return it == children_.end() ? -1 : static_cast<int32_t>(it - children_.begin());
}

DisplayObject* DisplayObjectContainer::addChild(const rt::Ref<DisplayObject>& child) {
    // Adding a child that is already here moves it to the front without growing the list: of three
    // children, index 2 is the last for it, but 3 for a newcomer. A null child passes through to
    // addChildAt, which throws.
    const int32_t end = child && child->parent_ == this ? numChildren() - 1 : numChildren();
    return addChildAt(child, end);
}

DisplayObject* DisplayObjectContainer::addChildAt(const rt::Ref<DisplayObject>& child, int32_t index) {
    if (!child) rt::throwNullReference();
    const rt::ScriptChanges::Change change(this, nullptr);
    if (child->stage_ == child.get()) throw rt::Error("The stage cannot be added as a child.");
    // A cycle would make the walks along parent_ endless. The walk starts at this container, so
    // adding it to itself is refused too.
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o == child.get()) throw rt::Error("An object cannot be added as a child of itself or one of its children.");
    if (child->parent_ == this) {
        // Only reorders, without added or removed events. In [A, B, C], adding A at 3 is lowered
        // to 2 and gives [B, C, A]; a negative index still throws in setChildIndex.
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return child.get();
    }
    if (index < 0 || index > numChildren()) throwOutOfBounds();
    if (child->parent_) {
        // The child leaves its old parent first, so it is not listed in two containers; its
        // removal events run before the insertion here.
        child->parent_->removeChild(child.get());
        index = std::min(index, numChildren());  // listeners of the removal may have changed this list
    }
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->dispatchEvent(rt::make<Event>(Event::ADDED, true));
    // Listeners of "added" may have removed the child or already brought it onto the stage; the
    // tests keep it from joining wrongly or being told twice.
    if (stage() && child->parent_ == this && child->stage_ != stage()) child->joinStage(stage());
    return child.get();
}

rt::Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    const int32_t index = indexOf(child);
    if (index < 0) throwNotAChild();
    return removeChildAt(index);
}

rt::Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int32_t index) {
    if (index < 0 || index >= numChildren()) throwOutOfBounds();
    const rt::ScriptChanges::Change change(this, nullptr);
    // Keeps the child alive once it is erased from the list, and is handed to the caller. The
    // events go out while the child is still listed, so listeners can see the parent it is
    // leaving.
    rt::Ref<DisplayObject> child = children_[static_cast<size_t>(index)];
    child->dispatchEvent(rt::make<Event>(Event::REMOVED, true));
    if (child->stage_) child->leaveStage();
    // Listeners may have moved the child meanwhile; it leaves wherever it still is in this list.
    if (const int32_t now = indexOf(child.get()); now >= 0) {
        // The parent is cleared only when the child was still here; if a listener moved it to
        // another container, parent_ already belongs to that one.
        children_.erase(children_.begin() + now);
        child->parent_ = nullptr;
    }
    return child;
}

DisplayObject* DisplayObjectContainer::getChildAt(int32_t index) const {
    if (index < 0 || index >= numChildren()) throwOutOfBounds();
    return children_[static_cast<size_t>(index)].get();
}

int32_t DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    const int32_t index = indexOf(child);
    if (index < 0) throwNotAChild();
    return index;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int32_t index) {
    const int32_t from = getChildIndex(child);
    if (index < 0 || index >= numChildren()) throwOutOfBounds();
    const rt::ScriptChanges::Change change(this, nullptr);
    rt::Ref<DisplayObject> keep = children_[static_cast<size_t>(from)];
    children_.erase(children_.begin() + from);
    // The index counts places after the erase, so it is the child's final position: in [A, B, C,
    // D], moving B to 2 passes through [A, C, D] and ends as [A, C, B, D].
    children_.insert(children_.begin() + index, std::move(keep));
}

// An object contains itself; null is contained nowhere.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

void DisplayObjectContainer::drawContent(Renderer& renderer, const RenderState& state) {
    for (const auto& child : children_) child->render(renderer, state);
}

DisplayObject::PointerHit DisplayObjectContainer::pointerHit(const Point& stagePoint, DisplayObject*& target) {
    if (!visible) return PointerHit::NONE;
    PointerHit hit = PointerHit::NONE;
    // Front to back, ending at the first child that is hit, so what lies behind it is not asked.
    for (size_t i = children_.size(); i-- > 0 && hit == PointerHit::NONE;) {
        DisplayObject* found = nullptr;
        hit = children_[i]->pointerHit(stagePoint, found);
        if (hit == PointerHit::TARGET) {
            if (mouseChildren) {
                target = found;
                return hit;
            }
            // With mouseChildren off, a descendant's hit counts as this container's own content,
            // and the container becomes the target below.
            hit = PointerHit::CONTENT;
        }
    }
    if (hit == PointerHit::NONE && ownContentHit(stagePoint)) hit = PointerHit::CONTENT;
    // With mouseEnabled off, hits on plain content are reported as nothing, which lets a parent go
    // on to siblings further back. Descendants that take events themselves were already returned
    // above.
    if (hit == PointerHit::NONE || !mouseEnabled) return PointerHit::NONE;
    target = this;
    return PointerHit::TARGET;
}

void DisplayObjectContainer::addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const {
    for (const auto& child : children_) {
        // Uses matrix(), not contentMatrix(), because addBounds handles the child's scroll
        // rectangle itself. Invisible children count towards the bounds as well.
        Matrix m = child->matrix();
        m.concat(toTarget);
        child->addBounds(m, bounds);
    }
}

void DisplayObjectContainer::childrenJoinStage(Stage* stage) {
    // Goes by index and reads the size anew, since listeners may add or remove children and would
    // invalidate an iterator. The reference keeps the child alive during its events, and the stage
    // test skips one that has already joined.
    for (size_t i = 0; i < children_.size(); ++i) {
        const rt::Ref<DisplayObject> child = children_[i];
        if (child->stage_ != stage) child->joinStage(stage);
    }
}

void DisplayObjectContainer::childrenLeaveStage() {
    for (size_t i = 0; i < children_.size(); ++i) {
        const rt::Ref<DisplayObject> child = children_[i];
        // A child that is already off the stage is skipped, so it does not get "removedFromStage"
        // again.
        if (child->stage_) child->leaveStage();
    }
}


RT_REFLECT(DisplayObjectContainer, "openfl.display.DisplayObjectContainer", DisplayObject) {
    r.property("numChildren", &DisplayObjectContainer::numChildren);
    r.method("addChild", &DisplayObjectContainer::addChild);
    r.method("addChildAt", &DisplayObjectContainer::addChildAt);
    r.method("removeChild", &DisplayObjectContainer::removeChild);
    r.method("removeChildAt", &DisplayObjectContainer::removeChildAt);
    r.method("getChildAt", &DisplayObjectContainer::getChildAt);
    r.method("getChildIndex", &DisplayObjectContainer::getChildIndex);
    r.method("setChildIndex", &DisplayObjectContainer::setChildIndex);
    r.method("contains", &DisplayObjectContainer::contains);
    r.field("mouseEnabled", &DisplayObjectContainer::mouseEnabled);
    r.field("mouseChildren", &DisplayObjectContainer::mouseChildren);
}

}  // namespace platform
