#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"

namespace platform {

// A display object with an ordered list of children, drawn first to last (the last on top).
//
// Adding a child that has another parent removes it there first. Adding sends "added" (bubbling)
// to the child and, when this container is on a stage, "addedToStage" to the child's whole
// subtree; removing sends "removed" and "removedFromStage" before the child leaves. Bad indices
// and non-children raise errors. A change of the children while a script's work runs is one of
// the script's (ScriptChanges), whoever made it.
class DisplayObjectContainer : public DisplayObject {
    RT_CLASS(DisplayObjectContainer);

public:
    ~DisplayObjectContainer() override;

    int32_t numChildren() const { return static_cast<int32_t>(children_.size()); }

    DisplayObject* addChild(const rt::Ref<DisplayObject>& child);
    DisplayObject* addChildAt(const rt::Ref<DisplayObject>& child, int32_t index);
    rt::Ref<DisplayObject> removeChild(DisplayObject* child);
    rt::Ref<DisplayObject> removeChildAt(int32_t index);
    DisplayObject* getChildAt(int32_t index) const;
    int32_t getChildIndex(const DisplayObject* child) const;
    void setChildIndex(DisplayObject* child, int32_t index);
    // True for this container itself and for every descendant.
    bool contains(const DisplayObject* object) const;

    // Whether the container itself can be the target of pointer events, and whether its children
    // can (when not, a hit on a child targets the container).
    bool mouseEnabled = true;
    bool mouseChildren = true;

    // The children are searched from the top one down; a hit on content that takes no pointer
    // events targets this container when it is mouse-enabled, else the search goes on below.
    PointerHit pointerHit(const Point& stagePoint, DisplayObject*& target) override;

protected:
    // Whether the container's own drawing, below its children, lies under the stage point.
    virtual bool ownContentHit(const Point&) const { return false; }
    void drawContent(Renderer& renderer, const RenderState& state) override;
    void addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const override;
    void childrenJoinStage(Stage* stage) override;
    void childrenLeaveStage() override;
    void forgetStage() override;

private:
    int32_t indexOf(const DisplayObject* child) const;

    std::vector<rt::Ref<DisplayObject>> children_;
};

}  // namespace platform
