#pragma once

#include <cstdint>
#include <optional>

#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/tile/OrbDrawItemType.h"
#include "platform/display/BlendMode.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "runtime/Reflect.h"

class OrbCamera;
class OrbFrame;

// One batch of a camera's draw stack: draws that share a graphic, colour use, blend mode,
// smoothing and shader. The stack is a chain through `next` in the order the batches were
// started; `nextTyped` chains the batches of one kind (newest first) or a reuse list.
class OrbDrawBaseItem : public rt::Object {
    RT_CLASS(OrbDrawBaseItem);

public:
    // The batched drawing calls of the current frame; the game object zeroes it at each draw.
    static int32_t drawCalls;
    // The blend mode's number; every mode counts as 0, the mode itself is kept in `blend`.
    static int32_t blendToInt(std::optional<platform::BlendMode>) { return 0; }

    ~OrbDrawBaseItem() override;

    rt::Ref<OrbDrawBaseItem> nextTyped;
    rt::Ref<OrbDrawBaseItem> next;
    rt::Ref<OrbGraphic> graphics;
    bool antialiasing = false;
    bool colored = false;
    bool hasColorOffsets = false;
    int32_t blending = 0;
    std::optional<platform::BlendMode> blend;
    std::optional<OrbDrawItemType> type;
    // The graphic of the item's last batch, kept through `reset` and never dereferenced: a stored
    // item goes back to a batch of the same graphic, whose size its arrays are likely to fit.
    const OrbGraphic* lastGraphic = nullptr;
    // Whether the item waits in its kind's reuse list, out of scripts' reach: the list's links are
    // fields a script can write, so the list hands out only items waiting in it.
    bool stored = false;

    // Drops the graphic, smoothing and links; the rest is overwritten when the item restarts.
    virtual void reset();
    virtual void dispose();
    // Counts one drawing call; subclasses call it after theirs.
    virtual void render(OrbCamera* camera);
    // Whether the batch's graphic is there to draw from: a script may have destroyed it since the
    // batch began, and then its quads draw nothing.
    bool graphicDrawable() const { return graphics && !graphics->get_isDestroyed(); }
    virtual void addQuad(const OrbFrame& frame, const platform::Matrix& matrix, const platform::ColorTransform* transform);
    virtual int32_t get_numVertices() const { return 0; }
    virtual int32_t get_numTriangles() const { return 0; }
};
