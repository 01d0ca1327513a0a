#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orbanimate/zip/ZipEntry.h"

// The frames of an atlas's sprite maps, found by sprite name; the frames keep the graphics of
// the sheets they were cut from.
class OrbAnimateFrames : public OrbAtlasFrames {
    RT_CLASS(OrbAnimateFrames);

public:
    OrbAnimateFrames();

    // The members of the last zip package loaded, without its animation file.
    static std::vector<ZipEntry> zip;

    // The frames of "<path>/spritemap.json", or else of the numbered sprite maps from 1 on; for
    // a package (a ".zip" path) those members of `zip`. Never null.
    static rt::Ref<OrbAnimateFrames> fromTextureAtlas(const std::string& path);
    // One sprite map (an asset path, JSON text or a parsed object) cut from its sheet: the
    // given image, or the one the sprite map names beside itself. Null without an image.
    static rt::Ref<OrbAtlasFrames> fromSpriteMap(const rt::Value& spriteMap, const rt::Value& image = rt::Value());
    // Adds the named frame of the region (turned a quarter when rotated) to the collection.
    static void sliceFrame(const std::optional<std::string>& name, bool rotated, const rt::Ref<OrbRect>& size,
                           const rt::Ref<OrbAtlasFrames>& frames);

private:
    // The sheets of the package members in `zip`, cached under the package path.
    static void fromPackage(const std::string& path, const rt::Ref<OrbAnimateFrames>& frames);
    static rt::Ref<OrbAtlasFrames> cutSprites(const rt::Value& json, const rt::Ref<OrbGraphic>& graphic);
};
