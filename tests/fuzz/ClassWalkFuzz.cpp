// The class walk (tests/walk/ClassWalk.h) driven by the input: two bytes pick a registered class,
// a byte seeds the hostile values, and every further byte is one operation on a member of that
// class (a write and read of a field, or a call), on an instance made by name (its statics when
// the byte is odd), which is destroyed when the byte is 0xFF and at the end. The instance is
// among the hostile values, so its fields are cleared at the end to free the cycles the walk
// made through it. A running game in a small offscreen window stands behind it, made once.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "../orb/ManualWindow.h"
#include "../walk/ClassWalk.h"
#include "FuzzTarget.h"
#include "orb/OrbGame.h"
#include "runtime/Function.h"
#include "runtime/Log.h"

namespace {

// Kept to the end of the process and never torn down: the engine's statics go in no fixed order
// with these at exit.
void makeGame() {
    static platform::Application* app = nullptr;
    static OrbGame* game = nullptr;
    if (game) return;
    rt::Log::trace() = rt::Value(rt::makeFunction("silent", 2, [](std::span<const rt::Value>) { return rt::Value(); }));
    app = manualWindow(64, 48).release();
    game = rt::make<OrbGame>(64, 48, rt::Value(), 60, 60, true).detach();
    app->root().addChild(game);
    game->onEnterFrame();
}

const std::vector<rt::ClassInfo*>& classes() {
    static const std::vector<rt::ClassInfo*> sorted = [] {
        std::vector<rt::ClassInfo*> all = rt::ClassInfo::all();
        std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
        return all;
    }();
    return sorted;
}

}  // namespace

FUZZ_TARGET(class_walk) {
    if (input.size() < 3) return;
    makeGame();
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(input[i]); };
    const rt::ClassInfo& c = *classes()[(byte(0) << 8 | byte(1)) % classes().size()];
    if (walk::excluded(c.name(), "*")) return;
    walk::ClassWalk walker(byte(2));
    const rt::Value instance = walk::excluded(c.name(), "new") ? rt::Value() : walker.construct(c);
    walker.setSelf(instance);
    const std::vector<const rt::Member*> statics = walk::ClassWalk::membersOf(c, true);
    const std::vector<const rt::Member*> members = walk::ClassWalk::membersOf(c, false);
    for (size_t i = 3; i < input.size(); ++i) {
        const bool onStatics = (byte(i) & 1) || !instance.rawObject();
        const auto& list = onStatics ? statics : members;
        if (list.empty()) continue;
        const rt::Member& m = *list[(byte(i) >> 1) % list.size()];
        // Statics stay as they were, so that the next input meets the same game.
        const bool field = m.kind != rt::Member::Kind::Method;
        if (onStatics && field) continue;
        walker.poke(c, onStatics ? rt::Value(&c) : instance, m);
        if (byte(i) == 0xFF && instance.rawObject()) instance.rawObject()->destroy();
    }
    // Not even a script error may come out of `destroy`.
    if (instance.rawObject()) {
        instance.rawObject()->destroy();
        walker.clearFields(c, instance);
    }
    fuzz::expect(walker.failures.empty(), walker.failures.empty() ? "" : walker.failures.front());
}
