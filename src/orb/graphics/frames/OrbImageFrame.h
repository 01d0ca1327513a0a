#pragma once

#include "orb/graphics/frames/OrbFramesCollection.h"

// A collection of exactly one frame of a graphic: the whole image, one region of it, or an empty
// frame of a size. The factories find an equal collection already filed on the graphic before
// they make one, so repeated requests share one collection and one frame.
class OrbImageFrame : public OrbFramesCollection {
    RT_CLASS(OrbImageFrame);

public:
    explicit OrbImageFrame(rt::Ref<OrbGraphic> parent, rt::Ref<OrbBasePoint> border = nullptr)
        : OrbFramesCollection(std::move(parent), OrbFrameCollectionType::IMAGE, std::move(border)) {}

    // The one frame, or null before it is added or after destroy.
    rt::Ref<OrbFrame> get_frame() const { return frames.empty() ? nullptr : frames.front(); }

    // The collection of a graphic source (a graphic, a bitmap or an asset key) cached without a
    // unique key.
    static rt::Ref<OrbImageFrame> fromImage(const rt::Value& source);
    static rt::Ref<OrbImageFrame> fromRectangle(const rt::Value& source, rt::Ref<OrbRect> region = nullptr);
    // The collection of the region of the graphic (the whole image when none; a region width or
    // height of 0 reaches to the graphic's edge, written into the caller's rectangle); null for a
    // null graphic.
    static rt::Ref<OrbImageFrame> fromGraphic(const rt::Ref<OrbGraphic>& graphic, rt::Ref<OrbRect> region = nullptr);
    // A plain frame of the frame's stored rectangle (turn, flips, trim and name are not kept).
    static rt::Ref<OrbImageFrame> fromFrame(const rt::Ref<OrbFrame>& frame);
    // An empty frame of the rectangle's size; null when either argument is null.
    static rt::Ref<OrbImageFrame> fromEmptyFrame(const rt::Ref<OrbGraphic>& graphic, const rt::Ref<OrbRect>& size);
    // A copy of the source's region (the whole image when none) surrounded by a border of its
    // repeated edge pixels, cached once under a derived key; the frame shows the image inside it.
    static rt::Ref<OrbImageFrame> fromBitmapAddSpacesAndBorders(const rt::Value& source,
                                                                const rt::Ref<OrbBasePoint>& border,
                                                                const rt::Ref<OrbRect>& region = nullptr);
    // The same for the frame's painted image.
    static rt::Ref<OrbImageFrame> fromFrameAddSpacesAndBorders(const rt::Ref<OrbFrame>& frame,
                                                               const rt::Ref<OrbBasePoint>& border);
    // A collection filed on the graphic whose non-empty frame has this rectangle and border.
    static rt::Ref<OrbImageFrame> findFrame(const rt::Ref<OrbGraphic>& graphic, const OrbRect& rect,
                                            const rt::Ref<OrbBasePoint>& border = nullptr);
    // A collection filed on the graphic whose empty frame has exactly the rectangle's size.
    static rt::Ref<OrbImageFrame> findEmptyFrame(const rt::Ref<OrbGraphic>& graphic, const OrbRect& rect);

    // The frame's rectangle and the border equal these, within OrbMath's tolerance.
    bool equals(const OrbRect& rect, const OrbBasePoint& border) const;
    // The collection of this frame inset by the border, with the borders added up.
    rt::Ref<OrbImageFrame> withBorder(const rt::Ref<OrbBasePoint>& border);
    rt::Ref<OrbFramesCollection> addBorder(const rt::Ref<OrbBasePoint>& border) override { return withBorder(border); }
};
