#pragma once

class GroobaLua;

// The Lua functions of the camera and the mouse: the play state's camera target and follow
// point, the default camera's scroll, shakes, flashes and fades of a named camera, and the mouse
// buttons and position.
class CameraFunctions {
public:
    CameraFunctions() = delete;

    static void implement(GroobaLua& script);
};
