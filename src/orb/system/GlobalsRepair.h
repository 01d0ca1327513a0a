#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"

// What the globals held, so that what a script took away or broke of them can be given back: the
// static fields of every class reachable by name, and the fields of the engine's parts (what
// OrbG's static fields hold: its front ends, managers, signals, plugins, sound lists, cameras)
// two levels down, through their fields and the lists those hold.
//  - A field a script emptied (null, or a value of another kind) gets back what it held.
//  - A group a script broke (destroyed, its member array taken) is made again, empty.
//  - A field that the game itself left empty when it was remembered is the game's to fill, and
//    a value that works (a list of a script's own) stays.
// States are left out, each mending its own objects, and so are scripts, tweens and timers.
class GlobalsRepair {
public:
    // `owner` holds the repair: it is held by no Ref of the repair's, which would be a cycle.
    explicit GlobalsRepair(rt::Object* owner = nullptr) : owner_(owner) {}

    // One field looked after: a static field (`holder` null) or a part's field.
    struct Place {
        rt::Value holder;
        const rt::Member* field;
        // As scripts name it: "orb.OrbG.sound", "orb.OrbG.sound.list", "orb.OrbG.cameras.list[0].scroll".
        std::string name;

        rt::Value read() const { return field->plainRead(*field, holder.rawObject()); }
        void write(const rt::Value& value) const { field->plainWrite(*field, holder.rawObject(), value); }
    };

    // Every place there is now.
    static std::vector<Place> places();

    // Remembers what each place holds now; a place holding nothing usable now is the game's
    // to fill until it is remembered again.
    void remember();
    // Mends every place against what it held when last remembered; a line for each thing done.
    std::vector<std::string> mend();

private:
    // What a place held; the holder is held too, so that no other object takes its address.
    struct Kept {
        rt::Value holder;
        rt::Value value;
        bool mayBeEmpty = false;
        bool heldOwner = false;
    };
    using Key = std::pair<const rt::Object*, const rt::Member*>;

    rt::Object* owner_;
    std::map<Key, Kept> kept_;

    // The value, or null for the owner.
    rt::Value unlessOwner(const rt::Value& value) const { return value.rawObject() == owner_ ? rt::Value() : value; }
    rt::Value keptValue(const Kept& kept) const;

    void mend(const Place& place, std::vector<std::string>& said);
};
