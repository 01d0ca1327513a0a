#pragma once

#include <optional>
#include <string>

#include "platform/display/BlendMode.h"
#include "platform/display/BoundsAccumulator.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/Renderer.h"
#include "runtime/Array.h"
#include "runtime/MadeBy.h"
#include "runtime/Reflect.h"
#include "runtime/Value.h"

namespace platform {

class DisplayObjectContainer;
class Stage;
class Transform;

// A node of the display list: position, scale, rotation (degrees), colour transform, blend mode,
// scroll rectangle and filters, under a parent container and, once joined, a stage.
//
// `alpha` is the colour transform's alpha multiplier, so setting one changes the other.
// `scrollRect` shows only that rectangle of the object's content, moved to the object's origin.
class DisplayObject : public EventDispatcher {
    RT_CLASS(DisplayObject);

public:
    // What a parent hands down while drawing: the concatenated transform to stage pixels, colour
    // transform, blend mode and clip.
    struct RenderState {
        Matrix matrix;
        ColorTransform color;
        BlendMode blend = BlendMode::NORMAL;
        bool clipped = false;
        Rectangle clip;  // stage pixels, when clipped

        Renderer::DrawState drawState() const { return {matrix, color, blend, clipped ? &clip : nullptr}; }
    };

    DisplayObject() { noticeChanges(); }

    // Whom its draw is for: the script that changed it lately, else the one that made it. Once
    // that script is stopped the object is drawn no more.
    rt::MadeBy madeBy;
    rt::MadeBy* madeByRecord() noexcept override { return &madeBy; }

    std::string name;
    double x = 0, y = 0;
    double scaleX = 1, scaleY = 1;
    double rotation = 0;
    bool visible = true;
    ColorTransform colorTransform;
    BlendMode blendMode = BlendMode::NORMAL;
    std::optional<Rectangle> scrollRect;
    rt::Value filters;

    double alpha() const { return colorTransform.alphaMultiplier; }
    // Clamped to 0..1.
    void setAlpha(double value);

    DisplayObjectContainer* parent() const { return parent_; }
    Stage* stage() const { return stage_; }

    // Local coordinates to the parent's.
    Matrix matrix() const;
    // Local coordinates to the stage's.
    Matrix concatenatedMatrix() const;
    // Reads and writes the colour transform; reads the matrices.
    rt::Ref<Transform> transform();
    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;
    // The pointer in local coordinates (0 off the stage).
    double mouseX() const;
    double mouseY() const;

    // Bounds of the content in the coordinates of `targetSpace` (null: this object's own).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    // Size in the parent's coordinates; setting it scales the object.
    double width() const;
    double height() const;
    void setWidth(double value);
    void setHeight(double value);

    // Draws this object and its content under the parent's state, on the account of whom the
    // draw is for (madeBy).
    void render(Renderer& renderer, const RenderState& parentState);

    // What the pointer at a stage point meets in this subtree: nothing, content that takes no
    // pointer events itself (a bitmap, a shape), or an object that does, stored in `target`.
    enum class PointerHit : uint8_t { NONE, CONTENT, TARGET };
    virtual PointerHit pointerHit(const Point& stagePoint, DisplayObject*& target);

protected:
    EventDispatcher* eventParent() const override;
    // Draws the object's own content (graphics, bitmap, children) with its final state.
    virtual void drawContent(Renderer&, const RenderState&) {}
    // Adds the content's points, mapped by `toTarget`, to `bounds`.
    virtual void addContentBounds(const Matrix&, BoundsAccumulator&) const {}

    // Stage membership of the children, following their parent's (see joinStage).
    virtual void childrenJoinStage(Stage*) {}
    virtual void childrenLeaveStage() {}
    // Clears the stage pointer of this subtree without events (its stage or owner is going away).
    virtual void forgetStage() { stage_ = nullptr; }
    // Local coordinates to the parent's, for the content: the scroll rectangle's offset, then
    // the object's own matrix.
    Matrix contentMatrix() const;

private:
    // render's work, once the object is known to be drawn.
    void drawWithin(Renderer& renderer, const RenderState& parentState);

    friend class DisplayObjectContainer;
    friend class Stage;

    // Stage membership is set on a whole subtree as it joins or leaves, parents first, with
    // "addedToStage" and "removedFromStage" sent to every object of it; while "removedFromStage"
    // runs, `stage()` still answers the stage being left.
    void joinStage(Stage* stage);
    void leaveStage();

    // Bounds of this object's content and descendants (or of its scroll rectangle), mapped by
    // `toTarget`.
    void addBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const;
    Rectangle boundsUnder(const Matrix& toTarget) const;
    // Draws the content into an offscreen image as large as its bounds grown by the filters'
    // reach, runs the filters over it (see BitmapFilter) and composites the result with the
    // object's colour transform and blend mode. `toStage` maps local coordinates to stage pixels.
    void drawFiltered(Renderer& renderer, const RenderState& state, const Matrix& toStage,
                      const RenderState& parentState, const rt::Array& filters);

    DisplayObjectContainer* parent_ = nullptr;
    Stage* stage_ = nullptr;
};

}  // namespace platform
