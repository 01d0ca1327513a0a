#pragma once

#include "orb/group/OrbGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"

// The objects a state draws, found from its members down: groups and sprite groups are opened,
// and each object is given with the group or sprite group holding it. Bounded in depth, for
// groups a script made hold each other; broken groups (without members) are passed, not opened.
// `fn` may change the groups it is given.
class DisplayTree {
public:
    // fn(OrbBasic& object, OrbBasic* container) for every object below `root`.
    template <class F>
    static void each(OrbGroup& root, F&& fn) {
        walk(root, root, fn, 0);
    }

private:
    static constexpr int kMaxDepth = 64;

    template <class F>
    static void walk(OrbGroup& group, OrbBasic& container, F& fn, int depth) {
        if (!group.members || depth > kMaxDepth) return;
        const rt::Ref<rt::Array> members = group.members;
        for (int32_t i = 0; i < members->length(); ++i) {
            const rt::Ref<OrbBasic> object(members->get(i).as<OrbBasic>());
            if (!object) continue;
            fn(*object, &container);
            if (auto* sprites = dynamic_cast<OrbTypedSpriteGroup*>(object.get())) {
                const rt::Ref<OrbTypedGroup<OrbSprite>> inner = sprites->group;
                if (inner) walk(*inner, *sprites, fn, depth + 1);
            } else if (auto* inner = dynamic_cast<OrbGroup*>(object.get())) {
                walk(*inner, *inner, fn, depth + 1);
            }
        }
    }
};
