#pragma once

#include "runtime/Reflect.h"

namespace platform {

// The system's own mouse pointer over the window. Only statics; an Object so that scripts find
// it by name.
class Mouse final : public rt::Object {
    RT_CLASS(Mouse);

public:
    Mouse() = delete;

    static void show();
    static void hide();
};

}  // namespace platform
