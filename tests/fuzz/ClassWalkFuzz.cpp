// The class walk (tests/walk/ClassWalk.h) driven by the input: two bytes pick a registered class,
// a byte seeds the hostile values, and every further byte is one operation on a member of that
// class (a write and read of a field, or a call), on an instance made by name (its statics when
// the byte is odd), which is destroyed when the byte is 0xFF. A field of the instance that holds
// an object then also gets a fresh object of its class, let go of at once, and the instance is
// updated and drawn (ClassWalk::dropFresh). At the end the walk lets go of
// every object it made, handed out or got back (ClassWalk::letGo), the instance among them, and
// the game switches to a new state, which lets go of what the input left in the game (its
// sounds, tweens, timers and graphics) as a game does between states, so that nothing piles up
// over many inputs. A running game in a small offscreen window stands behind it, made once.

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "../walk/ClassWalk.h"
#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "runtime/Error.h"

FUZZ_TARGET(class_walk) {
    if (input.size() < 3) return;
    fuzz::game();
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(input[i]); };
    const rt::ClassInfo& c = *fuzz::classes()[(byte(0) << 8 | byte(1)) % fuzz::classes().size()];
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
        if (!onStatics && m.objectField != rt::Member::ObjectField::None) walker.dropFresh(c, instance, m, std::span(&instance, 1));
        if (byte(i) == 0xFF && instance.rawObject()) instance.rawObject()->destroy();
    }
    walker.letGo();
    fuzz::switchToNewState();
    fuzz::expect(walker.failures.empty(), walker.failures.empty() ? "" : walker.failures.front());
}
