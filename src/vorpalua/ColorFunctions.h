#pragma once

class GroobaLua;

// The Lua functions that read colour text ("#" or "0x" with six or eight hexadecimal digits, or
// a colour name) into a colour value; nil for text that is no colour.
class ColorFunctions {
public:
    ColorFunctions() = delete;

    static void implement(GroobaLua& script);
};
