/*
 * Turns asset keys, classes, bitmaps, frames and rectangles into graphics shared through the cache
 * `OrbG::bitmap`, and manages their life afterwards. The factories for these sources settle a
 * final key with `generateKey`, hand back the graphic already filed under it, and otherwise go
 * through `createGraphic`, which clones the pixels if asked and files the result. Graphics from
 * assets and classes also remember their source, which `getBitmapFromSystem` reads when pixels
 * must be loaded again. The use count governs the end: `checkUseCount` asks the cache to remove an
 * unused graphic.
 */
#include "orb/graphics/OrbGraphic.h"

#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"

bool OrbGraphic::defaultPersist = false;

// `defaultPersist` is read once here, so changing it later leaves existing graphics as they are. A
// null bitmap is accepted and leaves the size at 0 by 0. The shader is made in either case, since
// `get_isDestroyed` takes a missing shader as the sign of a destroyed graphic.
OrbGraphic::OrbGraphic(std::optional<std::string> key, rt::Ref<platform::BitmapData> bitmap,
                       std::optional<bool> persist)
    : key(std::move(key)), persist(persist.value_or(defaultPersist)) {
    set_bitmap(std::move(bitmap));
    shader = rt::make<OrbGraphicsShader>();
}

// `width` and `height` are copies of the bitmap's size, so bitmaps should be swapped through here
// to keep them in step. The argument is returned even when it was null and ignored, so the result
// can differ from `bitmap`.
rt::Ref<platform::BitmapData> OrbGraphic::set_bitmap(rt::Ref<platform::BitmapData> value) {
    if (value) {
        bitmap = value;
        width = value->width();
        height = value->height();
    }
    return value;
}

// The field is written first because the check reads it. Switching it on for a graphic with a use
// count of 0 that is not persistent removes the graphic at once.
bool OrbGraphic::set_destroyOnNoUse(bool value) {
    destroyOnNoUse = value;
    checkUseCount();
    return value;
}

// The size comes from the bitmap itself, and a graphic without one raises the null-reference error
// before anything is stored.
rt::Ref<OrbImageFrame> OrbGraphic::get_imageFrame() {
    if (!imageFrame_) {
        const platform::BitmapData& pixels = rt::deref(bitmap);
        imageFrame_ = OrbImageFrame::fromGraphic(rt::Ref<OrbGraphic>(this), OrbRect::get(0, 0, pixels.width(), pixels.height()));
    }
    return imageFrame_;
}

rt::Ref<OrbImageFrame> OrbGraphic::set_imageFrame(rt::Ref<OrbImageFrame> value) { return imageFrame_ = std::move(value); }

rt::Ref<OrbAtlasFrames> OrbGraphic::get_atlasFrames() { return OrbAtlasFrames::findFrame(rt::Ref<OrbGraphic>(this)); }

// The map and its lists are built anew on each read, so adding to them does not change the
// graphic; the collections inside are the shared objects.
rt::Ref<rt::ObjectMap> OrbGraphic::get_frameCollections() const {
    auto map = rt::make<rt::ObjectMap>();
    for (const auto& [type, collections] : frameCollections) {
        auto list = rt::make<rt::Array>();
        for (const auto& collection : collections) list->push(rt::Value(collection));
        map->set(rt::Ref<rt::Object>(rt::Convert<OrbFrameCollectionType>::toValue(type).rawObject()), rt::Value(list));
    }
    return map;
}

// The wanted size is copied before `putWeak`, because a point that has gone back to its pool may
// be reused with other values.
rt::Ref<OrbFrame> OrbGraphic::getEmptyFrame(const rt::Ref<OrbBasePoint>& size) {
    auto frame = rt::make<OrbFrame>(rt::Ref<OrbGraphic>(this));
    frame->type = OrbFrame::TYPE_EMPTY;
    frame->set_frame(OrbRect::get());
    const OrbBasePoint& wanted = rt::deref(size);
    frame->sourceSize->set(wanted.x, wanted.y);
    size->putWeak();
    return frame;
}

// The count may fall below zero, and each further call checks again, which is why the check tests
// for `<= 0` and not for exactly 0.
void OrbGraphic::decrementUseCount() {
    useCount = rt::saturatingAdd(useCount, -1);
    checkUseCount();
}

// The temporary reference keeps this graphic alive during the removal. It may be the last one, so
// callers should not touch members after this returns.
void OrbGraphic::checkUseCount() {
    if (useCount <= 0 && destroyOnNoUse && !persist) OrbG::bitmap->remove(rt::Ref<OrbGraphic>(this));
}

// When the source yields nothing, the old pixels stay, but the flag is cleared all the same.
void OrbGraphic::undump() {
    if (auto fresh = getBitmapFromSystem()) set_bitmap(fresh);
    isDumped = false;
}

// `undump` clears the flag and `dump` is empty here, so a second call returns at once unless the
// flag has been set again.
void OrbGraphic::onContext() {
    if (!isDumped) return;
    undump();
    dump();
}

void OrbGraphic::onAssetsReload() {
    if (!get_canBeDumped()) return;
    // Remembered beforehand because `undump` resets `isDumped`.
    const bool wasDumped = isDumped;
    undump();
    if (wasDumped) dump();
}

// The class wins when both a class and an asset key are set. A unique graphic gets a clone, so
// that it does not share pixels with whatever else uses the loaded bitmap. With no source, or a
// failed load, the result is null.
rt::Ref<platform::BitmapData> OrbGraphic::getBitmapFromSystem() const {
    rt::Ref<platform::BitmapData> loaded;
    if (!assetsClass.isNull())
        loaded = OrbAssets::getBitmapFromClass(assetsClass);
    else if (assetsKey)
        loaded = OrbAssets::getBitmapData(*assetsKey);
    return loaded ? getBitmap(loaded, unique) : nullptr;
}

// A collection without a type is not filed, so `destroy` will not reach it through this graphic.
void OrbGraphic::addFrameCollection(OrbFramesCollection* collection) {
    if (collection->type) getFramesCollections(*collection->type).emplace_back(collection);
}

// The reference stays valid while other kinds are added, as `std::map` does not move its elements,
// but `destroy` clears the map and ends it.
std::vector<rt::Ref<OrbFramesCollection>>& OrbGraphic::getFramesCollections(OrbFrameCollectionType type) {
    return frameCollections[type];
}

// Disposal hits the bitmap object itself, so a bitmap taken over without `unique` is gone for its
// other holders too. `width`, `height` and `useCount` keep their last values.
void OrbGraphic::destroy() {
    if (bitmap) bitmap->dispose();
    bitmap = nullptr;
    shader = nullptr;
    key.reset();
    assetsKey.reset();
    assetsClass = rt::Value();
    imageFrame_ = nullptr;
    // Only the listed kinds are destroyed; the others are released, as sprites may still hold them.
    for (OrbFrameCollectionType type : frameCollectionTypes)
        if (auto found = frameCollections.find(type); found != frameCollections.end())
            OrbDestroyUtil::destroyArray(&found->second);
    frameCollections.clear();
    frameCollectionTypes.clear();
}

// With caching off the graphic gets neither a key nor an `assetsKey`, so it cannot be reloaded
// later. A bitmap that is not found gives null on both routes.
rt::Ref<OrbGraphic> OrbGraphic::fromAssetKey(const std::string& source, bool unique, std::optional<std::string> key,
                                             bool cache) {
    if (!cache) {
        auto bitmap = OrbAssets::getBitmapData(source);
        return bitmap ? createGraphic(bitmap, key, unique, false) : nullptr;
    }
    const std::string finalKey = OrbG::bitmap->generateKey(source, key, unique);
    // Looking up before loading spares fetching the bitmap again for a graphic that exists.
    if (auto cached = OrbG::bitmap->get(finalKey)) return cached;
    auto bitmap = OrbAssets::getBitmapData(source);
    if (!bitmap) return nullptr;
    auto graphic = createGraphic(bitmap, finalKey, unique, true);
    // The source is kept rather than the final key, because reloading passes it to
    // `getBitmapData`, while the final key only names the cache entry.
    graphic->assetsKey = source;
    return graphic;
}

// Unlike `fromAssetKey`, a class that yields no bitmap raises the null-reference error, from
// `createGraphic`, instead of giving null.
rt::Ref<OrbGraphic> OrbGraphic::fromClass(const rt::Value& source, bool unique, std::optional<std::string> key,
                                          bool cache) {
    if (source.isNull()) rt::throwNullReference();
    if (!cache) return createGraphic(OrbAssets::getBitmapFromClass(source), key, unique, false);
    const std::string finalKey = OrbG::bitmap->generateKey(OrbG::bitmap->getKeyForClass(source), key, unique);
    if (auto cached = OrbG::bitmap->get(finalKey)) return cached;
    auto graphic = createGraphic(OrbAssets::getBitmapFromClass(source), finalKey, unique, true);
    graphic->assetsClass = source;
    return graphic;
}

rt::Ref<OrbGraphic> OrbGraphic::fromBitmapData(const rt::Ref<platform::BitmapData>& graphic, bool unique,
                                               std::optional<std::string> key, bool cache) {
    // Called only to raise the error for a null bitmap; the result is not needed.
    rt::deref(graphic);
    if (!cache) return createGraphic(graphic, key, unique, false);
    // If the cache already holds this bitmap, its key becomes the base of the new one and the
    // holder's asset origin is carried over, so a graphic made from it can be reloaded as well.
    const std::optional<std::string> systemKey = OrbG::bitmap->findKeyForBitmap(graphic);
    std::optional<std::string> assetsKey;
    rt::Value assetsClass;
    if (systemKey)
        if (auto held = OrbG::bitmap->get(*systemKey)) assetsKey = held->assetsKey, assetsClass = held->assetsClass;
    const std::string finalKey = OrbG::bitmap->generateKey(systemKey, key, unique);
    if (auto cached = OrbG::bitmap->get(finalKey)) return cached;
    auto made = createGraphic(graphic, finalKey, unique, true);
    made->assetsKey = assetsKey;
    made->assetsClass = assetsClass;
    return made;
}

// The lookup runs whatever `cache` says; the flag decides only whether a newly painted graphic is
// filed.
rt::Ref<OrbGraphic> OrbGraphic::fromFrame(const rt::Ref<OrbFrame>& source, bool unique, std::optional<std::string> key,
                                          bool cache) {
    const OrbFrame& frame = rt::deref(source);
    // A frame "walk0" of a parent keyed "hero" gives "hero:walk0"; without a parent or a parent
    // key the first part is the text "null".
    const std::string parentKey = frame.parent && frame.parent->key ? *frame.parent->key : "null";
    const std::string systemKey = parentKey + ":" + (frame.name ? *frame.name : rt::deref(frame.frame).toString());
    const std::string finalKey = OrbG::bitmap->generateKey(systemKey, key, unique);
    if (auto cached = OrbG::bitmap->get(finalKey)) return cached;
    auto graphic = createGraphic(frame.paint(), finalKey, unique, cache);
    rt::deref(OrbImageFrame::fromGraphic(graphic)->get_frame()).name = frame.name;
    return graphic;
}

// The result covers the whole parent image, not the single frames. A collection without a parent
// raises the null-reference error in `fromGraphic`.
rt::Ref<OrbGraphic> OrbGraphic::fromFrames(const rt::Ref<OrbFramesCollection>& source, bool unique,
                                           std::optional<std::string> key) {
    return fromGraphic(rt::deref(source).parent.get(), unique, std::move(key));
}

// Without `unique` the source itself comes back and `key` is ignored. With it, `createGraphic`
// clones the pixels, so a source whose bitmap is gone raises the null-reference error; the asset
// origin is copied so the clone can be reloaded.
rt::Ref<OrbGraphic> OrbGraphic::fromGraphic(const rt::Ref<OrbGraphic>& source, bool unique,
                                            std::optional<std::string> key) {
    rt::deref(source);
    if (!unique) return source;
    const std::string finalKey = OrbG::bitmap->generateKey(source->key, key, true);
    auto graphic = createGraphic(source->bitmap, finalKey, true, true);
    graphic->unique = true;
    graphic->assetsClass = source->assetsClass;
    graphic->assetsKey = source->assetsKey;
    OrbG::bitmap->addGraphic(graphic);
    return graphic;
}

rt::Ref<OrbGraphic> OrbGraphic::fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique,
                                              std::optional<std::string> key) {
    // A 10 by 20 rectangle in 0xFF000000 gets "10x20:-16777216", as the cast makes the colour
    // signed.
    const std::string systemKey =
        std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(static_cast<int32_t>(color));
    const std::string finalKey = OrbG::bitmap->generateKey(systemKey, key, unique);
    if (auto cached = OrbG::bitmap->get(finalKey)) return cached;
    // The bitmap is brand new, so no clone is needed; `unique` affects the key alone.
    return createGraphic(rt::make<platform::BitmapData>(width, height, true, color), finalKey);
}

// Without `unique` the caller's own bitmap is returned, not a copy.
rt::Ref<platform::BitmapData> OrbGraphic::getBitmap(const rt::Ref<platform::BitmapData>& bitmap, bool unique) {
    return unique ? bitmap->clone() : bitmap;
}

// The null test must precede `getBitmap`, which calls `clone` unchecked. Cloning comes before the
// cache test, so an uncached graphic can have pixels of its own too; its key is dropped.
rt::Ref<OrbGraphic> OrbGraphic::createGraphic(rt::Ref<platform::BitmapData> bitmap, std::optional<std::string> key,
                                              bool unique, bool cache) {
    if (!bitmap) rt::throwNullReference();
    bitmap = getBitmap(bitmap, unique);
    if (!cache) return rt::make<OrbGraphic>(std::nullopt, bitmap);
    auto graphic = rt::make<OrbGraphic>(key, bitmap);
    graphic->unique = unique;
    // Callers must go on with the graphic that `addGraphic` returns, not assume it is the one made
    // here.
    return OrbG::bitmap->addGraphic(graphic);
}

RT_REFLECT(OrbGraphic, "orb.graphics.OrbGraphic", rt::Object) {
    r.construct([](rt::Args a) {
        // Absent arguments become empty optionals, so `persist` falls back to `defaultPersist`.
        return rt::make<OrbGraphic>(a.has(0) ? std::optional(a.str(0)) : std::nullopt,
                                    rt::Ref<platform::BitmapData>(a.object<platform::BitmapData>(1)),
                                    a.has(2) ? std::optional(a.flag(2)) : std::nullopt);
    });
    r.field("key", &OrbGraphic::key);
    r.property("bitmap", &OrbGraphic::bitmap, &OrbGraphic::get_bitmap, &OrbGraphic::set_bitmap);
    r.field("width", &OrbGraphic::width);
    r.field("height", &OrbGraphic::height);
    r.field("assetsKey", &OrbGraphic::assetsKey);
    r.field("assetsClass", &OrbGraphic::assetsClass);
    r.field("persist", &OrbGraphic::persist);
    // Writing this from a script runs the setter and may remove the graphic at once. `persist` and
    // `useCount` are plain fields, and writing them triggers no check.
    r.property("destroyOnNoUse", &OrbGraphic::destroyOnNoUse, &OrbGraphic::get_destroyOnNoUse, &OrbGraphic::set_destroyOnNoUse);
    r.field("isDumped", &OrbGraphic::isDumped);
    r.property("isLoaded", &OrbGraphic::get_isLoaded);
    r.property("isDestroyed", &OrbGraphic::get_isDestroyed);
    r.property("canBeDumped", &OrbGraphic::get_canBeDumped);
    r.field("shader", &OrbGraphic::shader);
    r.field("useCount", &OrbGraphic::useCount);
    r.property("imageFrame", &OrbGraphic::get_imageFrame, &OrbGraphic::set_imageFrame);
    r.property("atlasFrames", &OrbGraphic::get_atlasFrames);
    r.property("frameCollections", &OrbGraphic::get_frameCollections);
    r.field("frameCollectionTypes", &OrbGraphic::frameCollectionTypes);
    r.field("unique", &OrbGraphic::unique);
    // The underscored names reach the same storage as the plain ones.
    r.property("_imageFrame", &OrbGraphic::get_imageFrame, &OrbGraphic::set_imageFrame);
    r.field("_useCount", &OrbGraphic::useCount);
    r.property("_destroyOnNoUse", &OrbGraphic::get_destroyOnNoUse, &OrbGraphic::set_destroyOnNoUse);
    r.staticField("defaultPersist", &OrbGraphic::defaultPersist);
    r.method("destroy", &OrbGraphic::destroy);
    r.method("dump", &OrbGraphic::dump);
    r.method("undump", &OrbGraphic::undump);
    r.method("onContext", &OrbGraphic::onContext);
    r.method("onAssetsReload", &OrbGraphic::onAssetsReload);
    r.method("getBitmapFromSystem", &OrbGraphic::getBitmapFromSystem);
    r.method("incrementUseCount", &OrbGraphic::incrementUseCount);
    r.method("decrementUseCount", &OrbGraphic::decrementUseCount);
    r.method("checkUseCount", &OrbGraphic::checkUseCount);
    // `addFrameCollection` reads its argument unchecked, so null is turned into the null-reference
    // error here.
    r.method("addFrameCollection", [](OrbGraphic* self, OrbFramesCollection* collection) {
        self->addFrameCollection(&rt::deref(collection));
    });
    r.method("getFramesCollections", [](OrbGraphic* self, OrbFrameCollectionType type) {
        return self->getFramesCollections(type);
    });
    r.method("getEmptyFrame", &OrbGraphic::getEmptyFrame);
    r.method("set_bitmap", &OrbGraphic::set_bitmap);
    r.method("set_destroyOnNoUse", &OrbGraphic::set_destroyOnNoUse);
    // The braces hold defaults for the trailing parameters: not unique, no key, cached.
    r.staticMethod("fromAssetKey", &OrbGraphic::fromAssetKey, {false, rt::Value(), true});
    r.staticMethod("fromClass", &OrbGraphic::fromClass, {false, rt::Value(), true});
    r.staticMethod("fromBitmapData", &OrbGraphic::fromBitmapData, {false, rt::Value(), true});
    r.staticMethod("fromFrame", &OrbGraphic::fromFrame, {false, rt::Value(), true});
    r.staticMethod("fromFrames", &OrbGraphic::fromFrames, {false, rt::Value()});
    r.staticMethod("fromGraphic", &OrbGraphic::fromGraphic, {false, rt::Value()});
    r.staticMethod("fromRectangle", &OrbGraphic::fromRectangle, {false, rt::Value()});
    r.staticMethod("getBitmap", &OrbGraphic::getBitmap, {false});
    r.staticMethod("createGraphic", &OrbGraphic::createGraphic, {false, true});
}
