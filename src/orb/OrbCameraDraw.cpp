#include "orb/OrbCamera.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/util/OrbColorTransformUtil.h"
#include "runtime/Error.h"

namespace {

bool hasRGBMultipliers(const platform::ColorTransform* t) { return t && OrbColorTransformUtil::hasRGBMultipliers(*t); }
bool hasRGBAOffsets(const platform::ColorTransform* t) { return t && OrbColorTransformUtil::hasRGBAOffsets(*t); }

// What a batch is keyed on: the draws it takes share all of it.
struct BatchKey {
    OrbGraphic* graphic;
    bool smoothing;
    bool colored;
    bool hasColorOffsets;
    std::optional<platform::BlendMode> blend;
    const rt::Ref<OrbGraphicsShader>& shader;
};

// Whether the camera's batch started last is `head`, with the key. Only that one item is looked
// at, so draws keep their exact order.
template <class Item>
bool continues(const OrbCamera& camera, const rt::Ref<Item>& head, const BatchKey& key) {
    return head && !camera.drawItems.empty() && camera.drawItems.back() == head && head->graphics.get() == key.graphic &&
           head->antialiasing == key.smoothing && head->colored == key.colored &&
           head->hasColorOffsets == key.hasColorOffsets && head->blending == OrbDrawBaseItem::blendToInt(key.blend) &&
           head->blend == key.blend && head->shader == key.shader;
}

template <class Item>
rt::Ref<Item> nextOf(const Item& item) {
    return rt::Ref<Item>(static_cast<Item*>(item.nextTyped.get()));
}

// Unlinks from the reuse list the first item that last batched the graphic: a graphic's batch
// tends to keep its size from frame to frame, so the item's arrays need not grow. Without one
// among the first items looked at, the last of those, the least recently used. Null when the
// list holds none. The list ends at the first item not stored in it (a link a script wrote, or
// a head a repair put back after the item was taken).
template <class Item>
rt::Ref<Item> takeStored(rt::Ref<Item>& storage, const OrbGraphic* graphic) {
    constexpr int32_t kLookedAt = 512;
    Item* chosen = nullptr;
    Item* beforeChosen = nullptr;
    Item* before = nullptr;
    int32_t looked = 0;
    for (Item* item = storage.get(); item && looked < kLookedAt; before = item, item = static_cast<Item*>(item->nextTyped.get()), ++looked) {
        if (!item->stored) {
            if (before) before->nextTyped = nullptr;
            else storage = nullptr;
            break;
        }
        chosen = item;
        beforeChosen = before;
        if (item->lastGraphic == graphic) break;
    }
    if (!chosen) return nullptr;
    rt::Ref<Item> taken(chosen);
    if (beforeChosen) beforeChosen->nextTyped = chosen->nextTyped;
    else storage = nextOf(*chosen);
    taken->stored = false;
    return taken;
}

// Fills the reuse list with as many new items as were made before, so that the number of items
// doubles as a vector's capacity does and a frame busier than any before seldom makes one.
template <class Item>
void refill(rt::Ref<Item>& storage) {
    static int32_t made = 0;
    const int32_t count = std::max(made, 1);
    for (int32_t i = 0; i < count; ++i) {
        auto item = rt::make<Item>();
        item->stored = true;
        item->nextTyped = storage;
        storage = item;
    }
    made += count;
}

// Takes an item from the reuse list (reset), refilled when it holds none, keys it, and links it
// at the end of the stack as the newest of its kind.
template <class Item>
rt::Ref<Item> startItem(OrbCamera& camera, rt::Ref<Item>& storage, rt::Ref<Item>& head, const BatchKey& key) {
    rt::Ref<Item> item = takeStored(storage, key.graphic);
    if (!item) {
        refill(storage);
        item = takeStored(storage, key.graphic);
    }
    item->reset();
    item->lastGraphic = key.graphic;
    item->graphics = rt::Ref<OrbGraphic>(key.graphic);
    item->antialiasing = key.smoothing;
    item->colored = key.colored;
    item->hasColorOffsets = key.hasColorOffsets;
    item->blending = OrbDrawBaseItem::blendToInt(key.blend);
    item->blend = key.blend;
    item->shader = key.shader;

    item->nextTyped = head;
    head = item;
    if (!camera._headOfDrawStack) camera._headOfDrawStack = item;
    if (!camera.drawItems.empty()) camera.drawItems.back()->next = item;
    camera._currentDrawItem = item;
    camera.drawItems.push_back(item);
    return item;
}

// The camera's quad batch for the key: the one started last when it matches, else a new one.
// The camera's chain holds it. Inline: every quad a camera draws asks it.
inline OrbDrawQuadsItem& quadBatch(OrbCamera& camera, const BatchKey& key) {
    if (continues(camera, camera._headTiles, key)) [[likely]]
        return *camera._headTiles;
    return *startItem(camera, OrbCamera::_storageTilesHead, camera._headTiles, key);
}

// Moves a batch the camera holds to the front of its kind's reuse list, its graphic let go of.
template <class Item>
void giveBack(Item& item, rt::Ref<Item>& storage) {
    // A head the list does not hold (a script's) would link the list into what holds it.
    if (storage && !storage->stored) storage = nullptr;
    item.reset();
    item.stored = true;
    item.nextTyped = storage;
    storage = rt::Ref<Item>(&item);
}

}  // namespace

void OrbCamera::drawPixels(const OrbFrame* frame, const platform::BitmapData* pixels, const platform::Matrix& matrix,
                           const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                           bool smoothing, const rt::Ref<OrbGraphicsShader>& shader) {
    if (OrbG::renderBlit) return blitPixels(pixels, matrix, blend, smoothing);
    const bool offsets = hasRGBAOffsets(transform);
    quadBatch(*this, {frame->parent, smoothing, hasRGBMultipliers(transform), offsets, blend, shader})
        .addQuad(*frame, matrix, transform, offsets);
}

void OrbCamera::copyPixels(const OrbFrame* frame, const platform::BitmapData* pixels,
                           const platform::Rectangle* sourceRect, const platform::Point& destPoint,
                           const platform::ColorTransform* transform, std::optional<platform::BlendMode> blend,
                           bool smoothing, const rt::Ref<OrbGraphicsShader>& shader) {
    if (OrbG::renderBlit) return blitCopy(frame, pixels, sourceRect, destPoint, smoothing);
    _helperMatrix->identity();
    _helperMatrix->translate(destPoint.x + frame->offset->x, destPoint.y + frame->offset->y);
    const bool offsets = hasRGBAOffsets(transform);
    quadBatch(*this, {frame->parent, smoothing, hasRGBMultipliers(transform), offsets, blend, shader})
        .addQuad(*frame, *_helperMatrix, transform, offsets);
}

rt::Ref<OrbDrawQuadsItem> OrbCamera::startQuadBatch(const rt::Ref<OrbGraphic>& graphic, bool colored,
                                                    bool hasColorOffsets, std::optional<platform::BlendMode> blend,
                                                    bool smoothing, const rt::Ref<OrbGraphicsShader>& shader) {
    return rt::Ref<OrbDrawQuadsItem>(&quadBatch(*this, {graphic.get(), smoothing, colored, hasColorOffsets, blend, shader}));
}

void OrbCamera::drawTriangles(const rt::Ref<OrbGraphic>& graphic, std::span<const double> vertices,
                              std::span<const int32_t> indices, std::span<const double> uvtData,
                              std::span<const int32_t> colors, OrbBasePoint* position,
                              std::optional<platform::BlendMode> blend, bool repeat, bool smoothing,
                              const platform::ColorTransform* transform, const rt::Ref<OrbGraphicsShader>& shader) {
    if (!graphic) rt::throwNullReference();  // a batch without a graphic could not render
    if (OrbG::renderBlit) return blitTriangles(*graphic, vertices, indices, uvtData, position, repeat, smoothing);
    _bounds->set(0, 0, width, height);
    const bool colored = !colors.empty() || hasRGBMultipliers(transform);
    auto item = startTrianglesBatch(graphic, smoothing, colored, blend, hasRGBAOffsets(transform), shader);
    item->addTriangles(vertices, indices, uvtData, colors, position, _bounds.get(), transform);
}

rt::Ref<OrbDrawTrianglesItem> OrbCamera::startTrianglesBatch(const rt::Ref<OrbGraphic>& graphic, bool smoothing,
                                                             bool colored, std::optional<platform::BlendMode> blend,
                                                             bool hasColorOffsets,
                                                             const rt::Ref<OrbGraphicsShader>& shader) {
    // Triangle batches key on the blend mode as quad batches do, so a mesh keeps its own.
    const BatchKey key{graphic.get(), smoothing, colored, hasColorOffsets, blend, shader};
    if (continues(*this, _headTriangles, key)) return _headTriangles;
    return startItem(*this, _storageTrianglesHead, _headTriangles, key);
}

rt::Ref<OrbDrawTrianglesItem> OrbCamera::getNewDrawTrianglesItem(const rt::Ref<OrbGraphic>& graphic, bool smoothing,
                                                                 bool colored,
                                                                 std::optional<platform::BlendMode> blend,
                                                                 bool hasColorOffsets,
                                                                 const rt::Ref<OrbGraphicsShader>& shader) {
    return startItem(*this, _storageTrianglesHead, _headTriangles,
                     BatchKey{graphic.get(), smoothing, colored, hasColorOffsets, blend, shader});
}

void OrbCamera::clearDrawStack() {
    // Taken out first: letting go of a graphic could come back here.
    std::vector<rt::Ref<OrbDrawBaseItem>> items = std::exchange(drawItems, {});
    // Newest first, so the oldest batch is at the front of its list.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (auto* quads = dynamic_cast<OrbDrawQuadsItem*>(item->get())) giveBack(*quads, _storageTilesHead);
        else giveBack(static_cast<OrbDrawTrianglesItem&>(**item), _storageTrianglesHead);
    }
    items.clear();
    // The room is kept for the next frame's batches.
    if (drawItems.empty()) drawItems.swap(items);
    _headTiles = nullptr;
    _headTriangles = nullptr;
    _headOfDrawStack = nullptr;
    _currentDrawItem = nullptr;
}

void OrbCamera::render() {
    // By index, each held while it renders: a render that clears the stack ends the walk.
    for (size_t i = 0; i < drawItems.size(); ++i) rt::Ref<OrbDrawBaseItem>(drawItems[i])->render(this);
}
