#pragma once

#include <cstdint>

#include "runtime/Reflect.h"

class OrbCamera;

// One batch of a camera's draw stack; the stack is a chain through `next` in the order the
// batches were started.
class OrbDrawBaseItem : public rt::Object {
    RT_CLASS(OrbDrawBaseItem);

public:
    // The batched drawing calls of the current frame; the game object zeroes it at each draw.
    static int32_t drawCalls;

    rt::Ref<OrbDrawBaseItem> next;

    // Turns the batch into one drawing call on the camera's canvas.
    virtual void render(OrbCamera* camera);
};
