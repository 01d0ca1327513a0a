#pragma once

class GroobaLua;

// Functions of old scripts kept working under their old names, mostly with their narrower
// lookups (the script-variables map by exact tag); each warns that it is deprecated and names
// the function to use instead.
class DeprecatedFunctions {
public:
    DeprecatedFunctions() = delete;

    static void implement(GroobaLua& script);
};
