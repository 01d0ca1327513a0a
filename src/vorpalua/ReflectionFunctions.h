#pragma once

#include <string>

#include "runtime/Array.h"

#include "runtime/ClassInfo.h"

class GroobaLua;

// The Lua functions that read and write the game by property path: fields of the play state and
// of what is reachable from it, of the script-variables map, of class statics and of the
// elements of groups and lists.
class ReflectionFunctions {
public:
    ReflectionFunctions() = delete;

    static void implement(GroobaLua& script);

    // The marker that starts an instance argument: marker "::" path, optionally "::" class name.
    static std::string instanceStr;
    // Instance arguments, in a value or at any depth of its lists and records (a table of options),
    // replaced by the objects they name; a container holding none is given as it is.
    static rt::Value parseInstances(const rt::Value& value);
    // The object an instance argument names (from the play state, or from the class's statics
    // when a class is given); any other value unchanged. Only text that begins with the marker
    // and "::" is an instance argument.
    static rt::Value parseSingleInstance(const rt::Value& value);
    // Walks a dotted path from the object to a method and calls it; null when nothing is found.
    static rt::Value callMethodFromObject(const rt::Value& object, const std::string& methodPath,
                                          const rt::Value& args);
    // A class scripts may reach by its dotted name; null for unknown names and for the program's
    // shell (start-up, crash handler) and the presence client's connection.
    static const rt::ClassInfo* scriptClass(const std::string& name);
};
