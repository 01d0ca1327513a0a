#pragma once

#include <cstdint>

#include "orb/OrbObject.h"
#include "orb/util/IOrbDestroyable.h"
#include "runtime/Reflect.h"

// One node of a singly linked list of objects, as the quad tree keeps them. Nodes go back to a
// shared cache when destroyed and are reused, so warm overlap tests make no nodes. A list is a
// head and a tail node; an empty list is one node without an object.
class OrbLinkedList : public rt::Object, public IOrbDestroyable {
    RT_CLASS(OrbLinkedList);

public:
    // The first cached node; cached nodes are chained through `next`.
    static rt::Ref<OrbLinkedList> _cachedListsHead;
    static int32_t _NUM_CACHED_ORB_LIST;

    // A node from the cache, else a new one.
    static rt::Ref<OrbLinkedList> recycle();
    static void clearCache();

    rt::Ref<OrbObject> object;
    rt::Ref<OrbLinkedList> next;
    // False while the node sits in the cache.
    bool exists = true;

    // Returns this node and every node after it to the cache, in list order.
    void destroy() override;
};
