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

    // Kept for scripts; no reader adds to it.
    rt::Ref<rt::Array> parents = rt::make<rt::Array>();

    // The members of the last zip package loaded, without its animation file.
    static std::vector<ZipEntry> zip;
    // Kept for scripts; nothing reads it.
    static rt::Value data;

    // The frames of "<path>/spritemap.json", or else of the numbered sprite maps from 1 on; for
    // a package (a ".zip" path) those members of `zip`. Never null.
    static rt::Ref<OrbAnimateFrames> fromTextureAtlas(const std::string& path);
    // One sprite map (an asset path, JSON text or a parsed object) cut from its sheet: the
    // given image, or the one the sprite map names beside itself. Null without an image.
    static rt::Ref<OrbAtlasFrames> fromSpriteMap(const rt::Value& spriteMap, const rt::Value& image = rt::Value());
    // A TexturePacker JSON description (an asset path or a parsed object) on its image.
    static rt::Ref<OrbAtlasFrames> fromJson(const rt::Value& path, const rt::Value& image = rt::Value());
    // A Cocos2D property list (an asset path) on its image.
    static rt::Ref<OrbAtlasFrames> fromCocos2D(const std::string& path, const rt::Value& image = rt::Value());
    // Sparrow (or Starling) XML, an asset path or a parsed document, on its image ("imagePath").
    // Short "w" and "h" attributes are renamed "width" and "height" in the document; a frame's
    // "pivotX" and "pivotY" move its offset back.
    static rt::Ref<OrbAtlasFrames> fromSparrow(const rt::Value& path, const rt::Value& image = rt::Value());
    static rt::Ref<OrbAtlasFrames> fromSparrowDirect(const rt::Ref<OrbGraphic>& graphic, const rt::Value& data);
    // EaselJS sprite-sheet scripts: each "new createjs.SpriteSheet({...})" line is a sheet whose
    // frames are named after the text before the line's first "." with four-digit counters.
    static rt::Ref<OrbAnimateFrames> fromEaselJS(const std::string& path, const rt::Value& image = rt::Value());
    // Numbered images "<path>0001.<extension>", "<path>0002.<extension>", ... up to the first
    // missing one, each a frame named after the path's file name and its index from 0000.
    static rt::Ref<OrbAtlasFrames> fromSequence(const std::string& path,
                                                const std::optional<std::string>& extension = std::nullopt);
    // Adds the named frame of the region (turned a quarter when rotated) to the collection; the
    // source size defaults to the region's position, the offset (negated) to none.
    static void sliceFrame(const std::optional<std::string>& name, bool rotated, const rt::Ref<OrbRect>& size,
                           rt::Ref<OrbBasePoint> sourceSize, rt::Ref<OrbBasePoint> offset,
                           const rt::Ref<OrbAtlasFrames>& frames);

    // The graphic of the image (the given source, else the named image beside the description)
    // and the atlas collection already cut from it, if any.
    struct FoundImage {
        rt::Ref<OrbGraphic> graphic;
        rt::Ref<OrbAtlasFrames> frames;
    };
    static std::optional<FoundImage> findImage(const rt::Value& image, const std::string& descriptionPath,
                                               const std::optional<std::string>& imageName);

private:
    // The sheets of the package members in `zip`, cached under the package path.
    static void fromPackage(const std::string& path, const rt::Ref<OrbAnimateFrames>& frames);
    static rt::Ref<OrbAtlasFrames> cutSprites(const rt::Value& json, const rt::Ref<OrbGraphic>& graphic);
};
