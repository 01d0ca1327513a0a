#pragma once

#include <string>

#include "runtime/ClassInfo.h"

class GroobaLua;

// The Lua functions that read and write the game by property path: fields of the play state and
// of what is reachable from it, of the script-variables map, of class statics and of the
// elements of groups and lists.
class ReflectionFunctions {
public:
    ReflectionFunctions() = delete;

    static void implement(GroobaLua& script);
    // A class scripts may reach by its dotted name; null for unknown names and for the program's
    // shell (start-up, crash handler) and the presence client's connection.
    static const rt::ClassInfo* scriptClass(const std::string& name);
};
