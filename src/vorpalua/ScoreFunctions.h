#pragma once

class GroobaLua;

// The Lua functions of the running song's gameplay values: score, misses, hits, health and the
// rating texts, the score line, the characters' groups and dances, and the bars' colours. Each
// reaches the play state's members by name.
class ScoreFunctions {
public:
    ScoreFunctions() = delete;

    static void implement(GroobaLua& script);
};
