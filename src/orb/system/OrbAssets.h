#pragma once

#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/media/Sound.h"

class OrbAtlasFrames;

// The engine's default asset names and the resolvers of the forms in which engine code accepts a
// graphic: a bitmap, a class whose instances are bitmaps, or an asset id.
class OrbAssets : public rt::Object {
    RT_CLASS(OrbAssets);

public:
    // Appended (after a point) by getSound to an id without a sound extension.
    static std::string defaultSoundExtension;
    // Full names of the embedded fonts as registered for text fields.
    static std::string FONT_DEFAULT;
    static std::string FONT_DEBUG;

    // Draws the five-piece emblem as filled shapes in the square (0, 0)–(100, 100).
    static void drawLogo(const rt::Ref<platform::Graphics>& graphics);
    // The asset's bitmap, bypassing the asset store's cache; null (with an error in the engine
    // log) when no asset has the id.
    static rt::Ref<platform::BitmapData> getBitmapData(const std::string& id);
    // A new instance of the class when it is a bitmap, else null.
    static rt::Ref<platform::BitmapData> getBitmapFromClass(const rt::Value& cls);
    static rt::Ref<platform::BitmapData> resolveBitmapData(const rt::Value& source);
    // The key under which the bitmap cache keeps the source: the key when given, else the class's
    // dotted name or the id; null for a bitmap or anything else.
    static rt::Value resolveKey(const rt::Value& source, const rt::Value& key);
    // The asset store's sound (through its cache) for the id, with "." and
    // `defaultSoundExtension` appended unless it ends in ".mp3", ".ogg" or ".wav"; null when no
    // asset has it.
    static rt::Ref<platform::Sound> getSound(const std::string& id);
    // The virtual pad's frames, cut from its embedded sheet by its embedded frame list.
    static rt::Ref<OrbAtlasFrames> getVirtualInputFrames();
};
