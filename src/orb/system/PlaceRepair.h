#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "orb/system/FieldPlace.h"
#include "runtime/Weak.h"

// What places (a holder's fields) held when last remembered, and the mending of what a script
// took away or broke of them since:
//  - a field a script emptied (null, or a value of another kind) gets back what it held;
//  - an object a script broke, held or remembered, is made again in its place: a group (destroyed,
//    its member array taken) empty, another object by the repair's user (`Remake`) where it can be.
// What works stays, whoever put it there (a list of a script's own), and an object killed since it
// was remembered was done with. Each thing done is a line: the place's name, then what was done.
class PlaceRepair {
public:
    // A new object in the broken one's place, or the broken one made whole again; null when none
    // can be made. Without one a group is made again, empty.
    using Remake = std::function<rt::Value(const FieldPlace& place, const rt::Value& broken)>;
    // What a place holding nothing usable when remembered keeps: nothing (it is the game's to
    // fill until remembered again), or what it held before.
    enum class WhenEmpty : uint8_t { TheGamesToFill, KeepsTheLast };

    // How what is remembered is held: kept alive, or let go with the rest of the game (a memory
    // kept for long, which must not keep what the game replaced since).
    enum class Holding : uint8_t { Strongly, Weakly };

    // `owner` holds the repair: a place holding it is remembered without a reference, which would
    // be a cycle.
    explicit PlaceRepair(rt::Object* owner = nullptr, WhenEmpty whenEmpty = WhenEmpty::TheGamesToFill,
                         Holding holding = Holding::Strongly)
        : owner_(owner), whenEmpty_(whenEmpty), holding_(holding) {}

    // Remembers what each place holds now.
    void remember(const std::vector<FieldPlace>& places);
    // Remembers what places not remembered before hold now, keeping what the others held.
    void add(const std::vector<FieldPlace>& places);
    // Mends each place against what it held when last remembered; a line for each thing done.
    void mend(const std::vector<FieldPlace>& places, std::vector<std::string>& said, const Remake& remake = {});
    // What the place held when last remembered; null for nothing.
    rt::Value kept(const FieldPlace& place) const;
    // `fresh` took `old`'s place: it is what the places that held `old` keep.
    void replaced(const rt::Object* old, const rt::Value& fresh);

    // Whether a value is a group of game objects (no state), which a repair makes again empty.
    static bool isGroup(const rt::Value& value);
    // Makes the group again, empty.
    static void renew(const rt::Value& group);

private:
    struct Kept {
        // The holder, held so that no other object takes its address, or watched so that one that
        // went is known; a static's has none.
        rt::Value holder;
        rt::Weak<rt::Object> watchedHolder;
        // What the place held: a plain value, an object held, or an object watched.
        rt::Value value;
        rt::Weak<rt::Object> watchedValue;
        bool heldOwner = false;
    };
    using Key = std::pair<const rt::Object*, const rt::Member*>;

    rt::Object* owner_;
    WhenEmpty whenEmpty_;
    Holding holding_;
    std::map<Key, Kept> kept_;

    static Key keyOf(const FieldPlace& place) { return {place.owner(), place.field}; }
    void mend(const FieldPlace& place, std::vector<std::string>& said, const Remake& remake);
    static rt::Value remade(const FieldPlace& place, const rt::Value& broken, const Remake& remake);
    Kept keep(const FieldPlace& place, const rt::Value& value) const;
    // What the kept place held, if its holder is still the one remembered; null for nothing.
    rt::Value valueOf(const Kept& kept, const FieldPlace& place) const;
};
