#pragma once

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "runtime/Reflect.h"

namespace platform {

// A container with its own vector drawing, drawn below its children.
class Sprite : public DisplayObjectContainer {
    RT_CLASS(Sprite);

public:
    Sprite();

    const rt::Ref<Graphics>& graphics() const { return graphics_; }

protected:
    bool ownContentHit(const Point& stagePoint) const override;
    void drawContent(Renderer& renderer, const RenderState& state) override;
    void addContentBounds(const Matrix& toTarget, BoundsAccumulator& bounds) const override;

private:
    rt::Ref<Graphics> graphics_;
};

}  // namespace platform
