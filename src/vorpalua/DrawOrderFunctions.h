#pragma once

class GroobaLua;

// The Lua functions that read and change an object's place in a member list, test overlaps,
// read a pixel of a sprite's image, and give midpoints and screen positions.
class DrawOrderFunctions {
public:
    DrawOrderFunctions() = delete;

    static void implement(GroobaLua& script);
};
