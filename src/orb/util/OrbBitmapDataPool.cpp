/*
 * Keeps spare bitmaps in a doubly linked list from newest at the head to oldest at the tail, all
 * in static state. A bitmap enters at the head through put and leaves either from wherever get
 * finds a fit or from the tail by eviction. Both ways out go through unlink, which keeps the
 * links, the count and the chain of reusable nodes in step.
 */
#include "orb/util/OrbBitmapDataPool.h"

#include "orb/util/OrbPool.h"
#include "runtime/Error.h"

int32_t OrbBitmapDataPool::maxLength = 8;
int32_t OrbBitmapDataPool::length = 0;
OrbBitmapDataPool::Node* OrbBitmapDataPool::_head = nullptr;
OrbBitmapDataPool::Node* OrbBitmapDataPool::_tail = nullptr;
OrbBitmapDataPool::Node* OrbBitmapDataPool::_spare = nullptr;
platform::Rectangle OrbBitmapDataPool::_rect;

// Clearing the node's reference is what lets go of the bitmap, so callers must dispose or copy it
// first. The ends are corrected before the node's own links are overwritten.
void OrbBitmapDataPool::unlink(Node* node) {
    if (node->prev) node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    if (node == _head) _head = node->next;
    if (node == _tail) _tail = node->prev;
    node->bmd = nullptr;
    node->prev = nullptr;
    node->next = _spare;
    _spare = node;
    --length;
}

// Needs a non-empty list; callers test the tail first.
void OrbBitmapDataPool::evictTail() {
    _tail->bmd->dispose();
    unlink(_tail);
}

OrbBitmapDataPool::BitmapRef OrbBitmapDataPool::get(int32_t width, int32_t height, bool transparent,
                                                    std::optional<uint32_t> fillColor, bool exactSize) {
    for (Node* node = _head; node; node = node->next) {
        const platform::BitmapData& b = *node->bmd;
        if (b.transparent() != transparent || b.width() < width || b.height() < height) continue;
        if (exactSize && (b.width() != width || b.height() != height)) continue;
        // Takes a reference of its own, because unlink clears the node's.
        BitmapRef bitmap = node->bmd;
        unlink(node);
        OrbPool::takenUp(*bitmap, *staticClass());
        if (fillColor) {
            // Only the requested area is filled: a 64 by 64 spare taken for 32 by 32 keeps its old
            // pixels outside that corner, and without a fill colour it keeps them all.
            _rect = {0, 0, double(width), double(height)};
            bitmap->fillRect(_rect, *fillColor);
        }
        return bitmap;
    }
    return rt::make<platform::BitmapData>(width, height, transparent, fillColor.value_or(0xFFFFFFFF));
}

void OrbBitmapDataPool::put(const BitmapRef& bitmap) {
    platform::BitmapData& b = rt::deref(bitmap);
    // A script's bitmap is no spare of the game's: kept, its pixels would stay the script's, and
    // charged to the scripts' memory, long after the script ended.
    if (maxLength <= 0 || b.madeByScriptWork()) return b.dispose();
    if (length >= maxLength && _tail) evictTail();
    Node* node = _spare ? _spare : new Node();
    // A new node has a null next, so this also leaves the spare chain empty when it was empty.
    _spare = node->next;
    *node = {bitmap, nullptr, _head};
    if (_head) _head->prev = node;
    else _tail = node;
    _head = node;
    ++length;
}

void OrbBitmapDataPool::clear() {
    while (_tail) evictTail();
}

int32_t OrbBitmapDataPool::set_maxLength(int32_t value) {
    // Lowering the maximum from 8 to 3 with 5 pooled evicts two. The tail test ends the loop for a
    // negative maximum, which the length can never go below.
    if (value != maxLength)
        while (_tail && length > value) evictTail();
    return maxLength = value;
}

RT_REFLECT(OrbBitmapDataPool, "orb.util.OrbBitmapDataPool", rt::Object) {
    r.staticProperty("maxLength", [] { return OrbBitmapDataPool::maxLength; }, &OrbBitmapDataPool::set_maxLength);
    r.staticProperty("length", [] { return OrbBitmapDataPool::length; });
    r.staticMethod("get",
                   [](int32_t width, int32_t height, bool transparent, const rt::Value& fillColor, bool exactSize) {
                       return OrbBitmapDataPool::get(
                           width, height, transparent,
                           fillColor.isNull() ? std::nullopt : std::optional<uint32_t>(uint32_t(fillColor.toInt())),
                           exactSize);
                   },
                   {true, rt::Value(), false});
    r.staticMethod("put", &OrbBitmapDataPool::put);
    r.staticMethod("clear", &OrbBitmapDataPool::clear);
    r.staticMethod("set_maxLength", &OrbBitmapDataPool::set_maxLength);
}
