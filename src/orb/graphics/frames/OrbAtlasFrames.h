#pragma once

#include <string>
#include <vector>

#include "orb/graphics/frames/OrbFramesCollection.h"

// The named frames that a texture-atlas description cuts from one graphic. Every reader first
// puts its source in the graphics cache and returns the graphic's atlas collection without border
// when there is one, without reading the description: the first description read for an image
// decides its frames for as long as the graphic keeps its collections. A collection is filed on
// its graphic from construction on, so even a description that fails half-way leaves it findable.
class OrbAtlasFrames : public OrbFramesCollection {
    RT_CLASS(OrbAtlasFrames);

public:
    // Counts no use of the parent.
    explicit OrbAtlasFrames(rt::Ref<OrbGraphic> parent, rt::Ref<OrbBasePoint> border = nullptr);

    // The graphics whose collections were merged in, each once; one counted use of each is held.
    // Not owned: a graphic keeps the collections made of it, this one among them.
    std::vector<rt::Weak<OrbGraphic>> usedGraphics;

    // The graphic's atlas collection with this border ((0, 0) when null; a weak border goes back
    // to its pool), or null.
    static rt::Ref<OrbAtlasFrames> findFrame(const rt::Ref<OrbGraphic>& graphic,
                                             const rt::Ref<OrbBasePoint>& border = nullptr);

    // Sparrow XML: "SubTexture" children of the root element. The description is an asset id,
    // XML text or a parsed document.
    static rt::Ref<OrbAtlasFrames> fromSparrow(const rt::Value& source, const rt::Value& description);
    // TexturePacker JSON: "frames" as a list (named by "filename") or an object keyed by name.
    // Durations in milliseconds are read only with `useFrameDuration`.
    static rt::Ref<OrbAtlasFrames> fromTexturePackerJson(const rt::Value& source, const rt::Value& description,
                                                         bool useFrameDuration = false);
    // Aseprite JSON: TexturePacker JSON with frame durations.
    static rt::Ref<OrbAtlasFrames> fromAseprite(const rt::Value& source, const rt::Value& description);
    // TexturePacker XML: every child element of the root is one sprite.
    static rt::Ref<OrbAtlasFrames> fromTexturePackerXml(const rt::Value& source, const rt::Value& description);
    // LibGdx text (an asset id or the text): a page header, then seven lines per frame.
    static rt::Ref<OrbAtlasFrames> fromLibGdx(const rt::Value& source, const rt::Value& description);
    // SpriteSheetPacker text (an asset id or the text): "name = x y width height" per line.
    static rt::Ref<OrbAtlasFrames> fromSpriteSheetPacker(const rt::Value& source, const rt::Value& description);

    // Adds one TexturePacker JSON entry; an entry without "frame", "sourceSize" or
    // "spriteSourceSize" raises the null-reference error.
    static void texturePackerHelper(const rt::Value& frameName, const rt::Value& frameData,
                                    const rt::Ref<OrbAtlasFrames>& frames, bool useFrameDuration = false);
    // The two integers of a LibGdx line "key: first, second", as a record with `x` and `y`.
    static rt::Value getDimensions(const std::string& line);

    // Appends the collection's frames (the same frame objects) and counts one use of its graphic
    // the first time that graphic is merged. Returns this collection.
    OrbAtlasFrames* addAtlas(const rt::Ref<OrbAtlasFrames>& collection, bool overwriteFrames = false);
    // A new collection of this graphic with this collection's frames, then the argument's.
    rt::Ref<OrbAtlasFrames> concat(const rt::Ref<OrbAtlasFrames>& collection, bool overwriteFrames = false);
    // The collection of this graphic whose frames are these shrunk by the border; built once per
    // combined border.
    rt::Ref<OrbFramesCollection> addBorder(const rt::Ref<OrbBasePoint>& border) override;
    // Gives back the uses of the merged graphics, then destroys the frames.
    void destroy() override;

private:
    // The reader's prologue: the cached graphic of the source, then either its collection
    // already read (`found`) or, with a description, a new empty one filed on it.
    struct Start {
        rt::Ref<OrbAtlasFrames> found;
        rt::Ref<OrbAtlasFrames> made;
    };
    static Start start(const rt::Value& source, const rt::Value& description);
    // A text description: the asset's text when the asset store has one under the id.
    static std::string descriptionText(const rt::Value& description);
};
