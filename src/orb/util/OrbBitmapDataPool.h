#pragma once

#include <cstdint>
#include <optional>

#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

// A static pool of spare bitmaps, most recently returned first, so that code needing a scratch
// bitmap reuses one instead of allocating. A bitmap taken by `get` belongs to the caller; one
// given to `put` belongs to the pool, which disposes it when it is evicted (oldest first, once
// `maxLength` is reached), when the maximum is lowered or on `clear`. With a maximum of 0 or less
// the pool keeps nothing: `put` disposes the bitmap at once, as it does a bitmap a script's work
// made. A spare taken by `get` is made anew by whoever's work takes it (OrbPool::takenUp). Main
// thread only.
class OrbBitmapDataPool : public rt::Object {
    RT_CLASS(OrbBitmapDataPool);

public:
    using BitmapRef = rt::Ref<platform::BitmapData>;

    static int32_t maxLength;
    static int32_t length;

    // The most recent pooled bitmap with the same transparency that is at least width × height
    // (exactly that size with `exactSize`), with the requested area filled with `fillColor` when
    // given; otherwise a new bitmap filled with `fillColor` or opaque white.
    static BitmapRef get(int32_t width, int32_t height, bool transparent = true,
                         std::optional<uint32_t> fillColor = std::nullopt, bool exactSize = false);
    static void put(const BitmapRef& bitmap);
    // Disposes every pooled bitmap.
    static void clear();
    // Evicts the oldest bitmaps beyond the new maximum; returns it.
    static int32_t set_maxLength(int32_t value);

private:
    struct Node {
        BitmapRef bmd;
        Node* prev = nullptr;  // more recent
        Node* next = nullptr;  // older
    };
    static void unlink(Node* node);
    static void evictTail();

    static Node* _head;
    static Node* _tail;
    static Node* _spare;  // unlinked nodes kept for reuse, chained through `next`
    static platform::Rectangle _rect;
};
