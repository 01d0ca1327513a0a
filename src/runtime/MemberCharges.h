#pragma once

namespace rt {

class Object;
struct Member;

// What the fields of a game object hold besides themselves (Member::held: its texts and lists),
// charged to the scripts' memory as the object's for as long as it holds them, once a script's
// write or call by name left them so: each charges what the field holds now and gives back what
// it held when last charged, so the charge follows the field however the game changed it
// meanwhile. One that takes the scripts past the bound is counted and raises the memory error to
// the script.
class MemberCharges {
public:
    MemberCharges() = delete;

    // `m` of `self` (null for a static) was written during a script's work.
    static void written(const Member& m, Object* self);
    // A method or setter of `self` ran during a script's work: every field of its class that
    // holds memory (ClassInfo::heldMembers) is charged as it is now.
    static void touched(Object& self);
    // The object goes: what its fields were charged is given back.
    static void release(const Object* self) noexcept;
};

}  // namespace rt
