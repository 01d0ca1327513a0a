#include "orb/graphics/OrbGraphic.h"

#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

bool OrbGraphic::defaultPersist = false;

OrbGraphic::OrbGraphic(std::optional<std::string> key, rt::Ref<platform::BitmapData> bitmap,
                       std::optional<bool> persist)
    : key(std::move(key)), persist(persist.value_or(defaultPersist)) {
    set_bitmap(std::move(bitmap));
    shader = rt::make<OrbGraphicsShader>();
}

rt::Ref<platform::BitmapData> OrbGraphic::set_bitmap(rt::Ref<platform::BitmapData> value) {
    if (value) {
        bitmap = value;
        width = value->width();
        height = value->height();
    }
    return value;
}

bool OrbGraphic::set_destroyOnNoUse(bool value) {
    destroyOnNoUse = value;
    checkUseCount();
    return value;
}

rt::Ref<OrbImageFrame> OrbGraphic::get_imageFrame() {
    if (!imageFrame_) imageFrame_ = 
        OrbImageFrame::fromGraphic(rt::Ref<OrbGraphic>(this), OrbRect::get(0, 0, bitmap->width(), bitmap->height()));
    return imageFrame_;
}

void OrbGraphic::decrementUseCount() {
    --useCount;
    checkUseCount();
}

void OrbGraphic::checkUseCount() {
    if (useCount <= 0 && destroyOnNoUse && !persist) OrbG::bitmap->remove(rt::Ref<OrbGraphic>(this));
}

void OrbGraphic::undump() {
    if (auto fresh = getBitmapFromSystem()) set_bitmap(fresh);
    isDumped = false;
}

void OrbGraphic::onContext() {
    if (!isDumped) return;
    undump();
    dump();
}

void OrbGraphic::onAssetsReload() {
    if (!get_canBeDumped()) return;
    const bool wasDumped = isDumped;
    undump();
    if (wasDumped) dump();
}

rt::Ref<platform::BitmapData> OrbGraphic::getBitmapFromSystem() const {
    rt::Ref<platform::BitmapData> loaded;
    if (!assetsClass.isNull())
        loaded = OrbAssets::getBitmapFromClass(assetsClass);
    else if (assetsKey)
        loaded = OrbAssets::getBitmapData(*assetsKey);
    return loaded ? getBitmap(loaded, unique) : nullptr;
}

void OrbGraphic::addFrameCollection(OrbFramesCollection* collection) {
    if (collection->type) getFramesCollections(*collection->type).emplace_back(collection);
}

std::vector<rt::Ref<OrbFramesCollection>>& OrbGraphic::getFramesCollections(OrbFrameCollectionType type) {
    return frameCollections[type];
}

void OrbGraphic::destroy() {
    if (bitmap) bitmap->dispose();
    bitmap = nullptr;
    shader = nullptr;
    key.reset();
    assetsKey.reset();
    assetsClass = rt::Value();
    imageFrame_ = nullptr;
    // The collections are released, not destroyed: sprites may still hold them.
    frameCollections.clear();
}

rt::Ref<OrbGraphic> OrbGraphic::fromAssetKey(const std::string& source, bool unique, std::optional<std::string> key,
                                             bool cache) {
    if (!cache) {
        auto bitmap = OrbAssets::getBitmapData(source);
        return bitmap ? createGraphic(bitmap, key, unique, false) : nullptr;
    }
    const std::string finalKey = OrbG::bitmap->generateKey(source, key, unique);
    if (auto cached = OrbG::bitmap->get(finalKey)) return cached;
    auto bitmap = OrbAssets::getBitmapData(source);
    if (!bitmap) return nullptr;
    auto graphic = createGraphic(bitmap, finalKey, unique, true);
    graphic->assetsKey = source;
    return graphic;
}

rt::Ref<OrbGraphic> OrbGraphic::fromBitmapData(const rt::Ref<platform::BitmapData>& graphic, bool unique,
                                               std::optional<std::string> key, bool cache) {
    if (!cache) return createGraphic(graphic, key, unique, false);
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

rt::Ref<OrbGraphic> OrbGraphic::fromGraphic(const rt::Ref<OrbGraphic>& source, bool unique,
                                            std::optional<std::string> key) {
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
    const std::string systemKey =
        std::to_string(width) + "x" + std::to_string(height) + ":" + std::to_string(static_cast<int32_t>(color));
    const std::string finalKey = OrbG::bitmap->generateKey(systemKey, key, unique);
    if (auto cached = OrbG::bitmap->get(finalKey)) return cached;
    return createGraphic(rt::make<platform::BitmapData>(width, height, true, color), finalKey);
}

rt::Ref<platform::BitmapData> OrbGraphic::getBitmap(const rt::Ref<platform::BitmapData>& bitmap, bool unique) {
    return unique ? bitmap->clone() : bitmap;
}

rt::Ref<OrbGraphic> OrbGraphic::createGraphic(rt::Ref<platform::BitmapData> bitmap, std::optional<std::string> key,
                                              bool unique, bool cache) {
    bitmap = getBitmap(bitmap, unique);
    if (!cache) return rt::make<OrbGraphic>(std::nullopt, bitmap);
    auto graphic = rt::make<OrbGraphic>(key, bitmap);
    graphic->unique = unique;
    return OrbG::bitmap->addGraphic(graphic);
}

RT_REFLECT(OrbGraphic, "orb.graphics.OrbGraphic", rt::Object) {
    r.construct([](rt::Args a) {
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
    r.property("destroyOnNoUse", &OrbGraphic::destroyOnNoUse, &OrbGraphic::get_destroyOnNoUse, &OrbGraphic::set_destroyOnNoUse);
    r.field("isDumped", &OrbGraphic::isDumped);
    r.property("isLoaded", &OrbGraphic::get_isLoaded);
    r.property("isDestroyed", &OrbGraphic::get_isDestroyed);
    r.property("canBeDumped", &OrbGraphic::get_canBeDumped);
    r.field("shader", &OrbGraphic::shader);
    r.field("useCount", &OrbGraphic::useCount);
    r.property("imageFrame", &OrbGraphic::get_imageFrame);
    r.field("unique", &OrbGraphic::unique);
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
    r.method("set_bitmap", &OrbGraphic::set_bitmap);
    r.method("set_destroyOnNoUse", &OrbGraphic::set_destroyOnNoUse);
    r.staticMethod("fromAssetKey", &OrbGraphic::fromAssetKey, {false, rt::Value(), true});
    r.staticMethod("fromBitmapData", &OrbGraphic::fromBitmapData, {false, rt::Value(), true});
    r.staticMethod("fromGraphic", &OrbGraphic::fromGraphic, {false, rt::Value()});
    r.staticMethod("fromRectangle", &OrbGraphic::fromRectangle, {false, rt::Value()});
    r.staticMethod("getBitmap", &OrbGraphic::getBitmap, {false});
    r.staticMethod("createGraphic", &OrbGraphic::createGraphic, {false, true});
}
