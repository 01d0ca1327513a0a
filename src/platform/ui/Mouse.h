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

    // From keepUntilFirstFrame until the application's first frame is shown, what show and hide
    // last asked for is kept and made then (firstFrameShown, which the application calls): a
    // program whose first frame hides the pointer need not make SDL's blank pointer (through X)
    // before that frame. The pointer stays as the window opened it until then.
    static void keepUntilFirstFrame();
    static void firstFrameShown();
};

}  // namespace platform
