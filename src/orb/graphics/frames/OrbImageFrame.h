#pragma once

#include "orb/graphics/frames/OrbFramesCollection.h"

// A collection of exactly one frame of a graphic: the whole image or one region of it. The
// factories find an equal collection already filed on the graphic before they make one.
class OrbImageFrame : public OrbFramesCollection {
    RT_CLASS(OrbImageFrame);

public:
    explicit OrbImageFrame(rt::Ref<OrbGraphic> parent, rt::Ref<OrbBasePoint> border = nullptr)
        : OrbFramesCollection(std::move(parent), OrbFrameCollectionType::IMAGE, std::move(border)) {}

    // The one frame, or null before it is added or after destroy.
    rt::Ref<OrbFrame> get_frame() const { return frames.empty() ? nullptr : frames.front(); }

    // The collection of the region of the graphic (the whole image when none; a region width or
    // height of 0 reaches to the graphic's edge); null for a null graphic.
    static rt::Ref<OrbImageFrame> fromGraphic(const rt::Ref<OrbGraphic>& graphic, rt::Ref<OrbRect> region = nullptr);
    // A collection filed on the graphic whose non-empty frame has this rectangle and border.
    static rt::Ref<OrbImageFrame> findFrame(const rt::Ref<OrbGraphic>& graphic, const OrbRect& rect,
                                            const rt::Ref<OrbBasePoint>& border = nullptr);
};
