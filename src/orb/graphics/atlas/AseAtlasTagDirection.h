#pragma once

#include <string>

#include "runtime/Reflect.h"

// The play direction of an Aseprite animation tag.
class AseAtlasTagDirection : public rt::Object {
    RT_CLASS(AseAtlasTagDirection);

public:
    static std::string FORWARD;
    static std::string REVERSE;
    static std::string PINGPONG;
    static std::string PINGPONG_REVERSE;

    static bool isForward(const std::string& text) { return text == FORWARD || text == PINGPONG; }
    // Every text that is not forward, unknown ones included.
    static bool isReverse(const std::string& text) { return !isForward(text); }
    static bool isPingPong(const std::string& text) { return text == PINGPONG || text == PINGPONG_REVERSE; }
};
