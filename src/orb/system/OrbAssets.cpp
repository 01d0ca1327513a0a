/*
 * Turns the forms in which a graphic may be given into a bitmap and a cache key, and looks up
 * sounds, the emblem and the virtual pad's frames. resolveBitmapData tests the form of its source
 * and hands classes and ids on to the two narrower getters, while resolveKey names the same source
 * without loading it. The methods are static and share only the default names, which scripts can
 * reach as well.
 */
#include "orb/system/OrbAssets.h"

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/system/GraphicVirtualInput.h"
#include "orb/system/VirtualInputData.h"
#include "platform/assets/Assets.h"

std::string OrbAssets::defaultSoundExtension = "ogg";
std::string OrbAssets::FONT_DEFAULT = "Nokia Cellphone FC Small";
std::string OrbAssets::FONT_DEBUG = "Monsterrat";

namespace {

// One filled outline: `count` is in points, so 2 * count of the doubles are used, as x, y pairs.
// The array fits the longest outline, 9 points or 18 numbers; a 6-point piece uses the first 12.
struct LogoPiece {
    uint32_t rgb;
    int count;
    double points[18];
};

// Each outline ends on its first point.
constexpr LogoPiece kLogo[] = {
    {0x00B922, 9, {50, 13, 51, 13, 87, 50, 87, 51, 51, 87, 50, 87, 13, 51, 13, 50, 50, 13}},
    {0xFFC132, 6, {0, 0, 25, 0, 50, 13, 13, 50, 0, 25, 0, 0}},
    {0xF5274E, 6, {100, 0, 75, 0, 51, 13, 87, 50, 100, 25, 100, 0}},
    {0x3641FF, 6, {0, 100, 25, 100, 50, 87, 13, 51, 0, 75, 0, 100}},
    {0x04CDFB, 6, {100, 100, 75, 100, 51, 87, 87, 51, 100, 75, 100, 100}},
};

}  // namespace

void OrbAssets::drawLogo(const rt::Ref<platform::Graphics>& graphics) {
    if (!graphics) return;
    for (const LogoPiece& piece : kLogo) {
        graphics->beginFill(piece.rgb, 1.0);
        graphics->moveTo(piece.points[0], piece.points[1]);
        // Starts at 1 because moveTo took point 0; with a count of 6 the last line goes to
        // points[10], points[11], which closes the shape.
        for (int i = 1; i < piece.count; ++i) graphics->lineTo(piece.points[2 * i], piece.points[2 * i + 1]);
        graphics->endFill();
    }
}

rt::Ref<platform::BitmapData> OrbAssets::getBitmapData(const std::string& id) {
    if (platform::Assets::exists(id)) return platform::Assets::getBitmapData(id, false);
    OrbG::log->advanced(rt::Value("Could not find a BitmapData asset with ID '" + id + "'."), LogStyle::ERROR, true);
    return nullptr;
}

rt::Ref<platform::BitmapData> OrbAssets::getBitmapFromClass(const rt::Value& cls) {
    const rt::ClassInfo* info = cls.asClass();
    if (!info) return nullptr;
    // The object is built before its kind is known, so a class that is no bitmap still has its
    // constructor run before null is returned.
    const rt::Value instance = info->construct({});
    return rt::Ref<platform::BitmapData>(instance.as<platform::BitmapData>());
}

rt::Ref<platform::BitmapData> OrbAssets::resolveBitmapData(const rt::Value& source) {
    if (auto* bitmap = source.as<platform::BitmapData>()) return rt::Ref<platform::BitmapData>(bitmap);
    if (source.asClass()) return getBitmapFromClass(source);
    if (source.isString()) return getBitmapData(source.toString());
    return nullptr;
}

rt::Value OrbAssets::resolveKey(const rt::Value& source, const rt::Value& key) {
    // Only null counts as no key: an empty string is returned as given.
    if (!key.isNull()) return key;
    if (auto* cls = source.asClass()) return rt::Value(cls->name());
    if (source.isString()) return source;
    return {};
}

rt::Ref<platform::Sound> OrbAssets::getSound(const std::string& id) {
    // The match is case-sensitive and looks at these three endings only: with the default
    // extension, "hit.wav" stays as it is, but "hit.WAV" becomes "hit.WAV.ogg".
    const bool hasExtension = id.ends_with(".mp3") || id.ends_with(".ogg") || id.ends_with(".wav");
    return platform::Assets::getSound(hasExtension ? id : id + "." + defaultSoundExtension);
}

rt::Ref<OrbAtlasFrames> OrbAssets::getVirtualInputFrames() {
    // A new sheet bitmap and frame list are made on each call; the list goes to the packer parser
    // as text.
    const auto graphic = OrbGraphic::fromBitmapData(rt::make<GraphicVirtualInput>(0, 0));
    const auto frameList = rt::make<VirtualInputData>();
    return OrbAtlasFrames::fromSpriteSheetPacker(rt::Value(graphic), rt::Value(frameList->toString()));
}

RT_REFLECT(OrbAssets, "orb.system.OrbAssets", rt::Object) {
    r.staticField("defaultSoundExtension", &OrbAssets::defaultSoundExtension);
    r.staticField("FONT_DEFAULT", &OrbAssets::FONT_DEFAULT);
    r.staticField("FONT_DEBUG", &OrbAssets::FONT_DEBUG);
    r.staticMethod("drawLogo", &OrbAssets::drawLogo);
    r.staticMethod("getBitmapData", &OrbAssets::getBitmapData);
    r.staticMethod("getBitmapFromClass", &OrbAssets::getBitmapFromClass);
    r.staticMethod("resolveBitmapData", &OrbAssets::resolveBitmapData);
    r.staticMethod("resolveKey", &OrbAssets::resolveKey, {rt::Value()});
    r.staticMethod("getSound", &OrbAssets::getSound);
    r.staticMethod("getVirtualInputFrames", &OrbAssets::getVirtualInputFrames);
}
