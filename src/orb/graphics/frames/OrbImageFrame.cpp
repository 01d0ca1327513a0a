/*
 * Finds or makes the single-frame collections of a graphic, so that repeated requests for one
 * picture share a frame. The region and empty-frame factories look through the collections filed
 * on the graphic first and build a new one only when no match turns up. The bordered variants
 * first put an enlarged copy of the bitmap in the bitmap cache, then take its whole-image frame
 * and inset it with withBorder. Matching rests on the stored rectangle and border, so both must
 * stay unchanged while a collection is shared.
 */
#include "orb/graphics/frames/OrbImageFrame.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/util/OrbBitmapDataUtil.h"
#include "runtime/Error.h"

namespace {

// Absolute tolerance, meant for pixel coordinates: 10 and 10.00000001 match, 10 and 10.001 do not.
bool near(double a, double b) { return std::abs(a - b) <= 1e-7; }

// Walks the graphic's single-image collections that still hold a frame.
template <class Match>
rt::Ref<OrbImageFrame> findImage(const rt::Ref<OrbGraphic>& graphic, Match match) {
    // The first match in filing order wins. Entries that are not an OrbImageFrame, and those whose
    // frame is not added yet or already destroyed, are passed over, so the match callback can rely
    // on a frame being there.
    for (const auto& entry : rt::deref(graphic).getFramesCollections(OrbFrameCollectionType::IMAGE)) {
        auto* image = dynamic_cast<OrbImageFrame*>(entry.get());
        if (!image) continue;
        const rt::Ref<OrbFrame> frame = image->get_frame();
        if (frame && match(*image, *frame)) return rt::Ref<OrbImageFrame>(image);
    }
    return nullptr;
}

}  // namespace

rt::Ref<OrbImageFrame> OrbImageFrame::fromImage(const rt::Value& source) { return fromRectangle(source); }

// A source that yields no graphic gives null, through the check in fromGraphic.
rt::Ref<OrbImageFrame> OrbImageFrame::fromRectangle(const rt::Value& source, rt::Ref<OrbRect> region) {
    return fromGraphic(OrbG::bitmap->add(source), std::move(region));
}

// When a new collection is made, the region passes to its frame, so the caller must not reuse it
// or put it back in the pool. When an existing collection is found, the region is left untouched.
rt::Ref<OrbImageFrame> OrbImageFrame::fromGraphic(const rt::Ref<OrbGraphic>& graphic, rt::Ref<OrbRect> region) {
    if (!graphic) return nullptr;
    const OrbRect whole(0, 0, graphic->width, graphic->height);
    if (auto found = findFrame(graphic, region ? *region : whole)) return found;
    auto collection = rt::make<OrbImageFrame>(graphic);
    if (!region) {
        region = OrbRect::get(0, 0, graphic->width, graphic->height);
    } else {
        // A zero size is measured from the region's own corner: x = 30 in a graphic 100 wide gives
        // a width of 70.
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    collection->addSpriteSheetFrame(region);
    return collection;
}

// Works on the rectangle alone, so two frames of one graphic with the same stored rectangle lead
// to the same collection.
rt::Ref<OrbImageFrame> OrbImageFrame::fromFrame(const rt::Ref<OrbFrame>& frame) {
    const OrbRect& rect = rt::deref(rt::deref(frame).frame);
    if (auto found = findFrame(frame->parent.get(), rect)) return found;
    auto collection = rt::make<OrbImageFrame>(frame->parent.get());
    // A copy is needed because addSpriteSheetFrame clamps its rectangle and gives it to the new
    // frame; passing the original would leave two frames owning one rectangle.
    collection->addSpriteSheetFrame(OrbRect::get(rect.x, rect.y, rect.width, rect.height));
    return collection;
}

rt::Ref<OrbImageFrame> OrbImageFrame::fromEmptyFrame(const rt::Ref<OrbGraphic>& graphic, const rt::Ref<OrbRect>& size) {
    if (!graphic || !size) return nullptr;
    if (auto found = findEmptyFrame(graphic, *size)) return found;
    auto collection = rt::make<OrbImageFrame>(graphic);
    collection->addEmptyFrame(size);
    return collection;
}

rt::Ref<OrbImageFrame> OrbImageFrame::fromBitmapAddSpacesAndBorders(const rt::Value& source,
                                                                   const rt::Ref<OrbBasePoint>& border,
                                                                   const rt::Ref<OrbRect>& region) {
    auto graphic = OrbG::bitmap->add(source);
    if (!graphic) return nullptr;
    // The key is derived from the border and region as well as the graphic's key, so different
    // layouts of one source are cached apart.
    const std::string key =
        OrbG::bitmap->getKeyWithSpacesAndBorders(graphic->key.value_or("null"), nullptr, nullptr, border, region);
    auto bordered = OrbG::bitmap->get(key);
    // The pixels are built only when the key is not cached yet.
    if (!bordered)
        bordered = OrbG::bitmap->add(
            rt::Value(OrbBitmapDataUtil::addSpacesAndBorders(*graphic->bitmap, nullptr, nullptr, border, region.get())),
            false, key);
    // The full bordered image is framed first and then inset, which leaves the border pixels in
    // the bitmap but outside the visible frame.
    return fromGraphic(bordered)->withBorder(border);
}

rt::Ref<OrbImageFrame> OrbImageFrame::fromFrameAddSpacesAndBorders(const rt::Ref<OrbFrame>& frame,
                                                                   const rt::Ref<OrbBasePoint>& border) {
    return fromBitmapAddSpacesAndBorders(rt::Value(rt::deref(frame).paint()), border);
}

rt::Ref<OrbImageFrame> OrbImageFrame::findFrame(const rt::Ref<OrbGraphic>& graphic, const OrbRect& rect,
                                                const rt::Ref<OrbBasePoint>& border) {
    // A missing border is compared as a default point. The callback holds references to this local
    // and to the arguments, which is fine because it runs only during this call.
    const OrbBasePoint none;
    const OrbBasePoint& wanted = border ? *border : none;
    return findImage(graphic, [&](const OrbImageFrame& image, const OrbFrame& frame) {
        // Empty frames are left out, since one could have the same rectangle and yet show no
        // pixels.
        return frame.type != OrbFrame::TYPE_EMPTY && image.equals(rect, wanted);
    });
}

// Compares sourceSize exactly, without the tolerance, and ignores the rectangle's position and the
// border.
rt::Ref<OrbImageFrame> OrbImageFrame::findEmptyFrame(const rt::Ref<OrbGraphic>& graphic, const OrbRect& rect) {
    return findImage(graphic, [&](const OrbImageFrame&, const OrbFrame& frame) {
        return frame.type == OrbFrame::TYPE_EMPTY && frame.sourceSize->x == rect.width &&
               frame.sourceSize->y == rect.height;
    });
}

bool OrbImageFrame::equals(const OrbRect& rect, const OrbBasePoint& border) const {
    const rt::Ref<OrbFrame> frame = get_frame();
    // A destroyed collection has lost its frame or border and equals nothing.
    if (!frame || !frame->frame || !this->border) return false;
    const OrbRect& r = *frame->frame;
    return near(r.x, rect.x) && near(r.y, rect.y) && near(r.width, rect.width) && near(r.height, rect.height) &&
           near(this->border->x, border.x) && near(this->border->y, border.y);
}

// Borders accumulate: a collection with border (1, 1) given (2, 2) leads to one with border (3,
// 3). This collection and its frame stay as they are.
rt::Ref<OrbImageFrame> OrbImageFrame::withBorder(const rt::Ref<OrbBasePoint>& border) {
    auto combined = OrbBasePoint::get(this->border->x + rt::deref(border).x, this->border->y + border->y);
    // The look-up uses the inset frame's rectangle, so asking again finds the earlier result.
    auto inset = rt::deref(get_frame()).setBorderTo(border);
    if (auto found = findFrame(parent.get(), *inset->frame, combined)) {
        // The inset frame and the summed point were made only for the look-up, so on a hit both
        // are released here; otherwise the new collection takes them over.
        inset->destroy();
        combined->put();
        return found;
    }
    auto collection = rt::make<OrbImageFrame>(parent.get(), combined);
    collection->pushFrame(inset);
    return collection;
}

RT_REFLECT(OrbImageFrame, "orb.graphics.frames.OrbImageFrame", OrbFramesCollection) {
    r.construct([](rt::Args a) {
        return rt::make<OrbImageFrame>(rt::Ref<OrbGraphic>(a.object<OrbGraphic>(0)),
                                       rt::Ref<OrbBasePoint>(a.object<OrbBasePoint>(1)));
    });
    r.property("frame", &OrbImageFrame::get_frame);
    r.staticMethod("fromImage", &OrbImageFrame::fromImage);
    r.staticMethod("fromRectangle", &OrbImageFrame::fromRectangle, {rt::Value()});
    r.staticMethod("fromGraphic", &OrbImageFrame::fromGraphic, {rt::Value()});
    r.staticMethod("fromFrame", &OrbImageFrame::fromFrame);
    r.staticMethod("fromEmptyFrame", &OrbImageFrame::fromEmptyFrame);
    r.staticMethod("fromBitmapAddSpacesAndBorders", &OrbImageFrame::fromBitmapAddSpacesAndBorders, {rt::Value()});
    r.staticMethod("fromFrameAddSpacesAndBorders", &OrbImageFrame::fromFrameAddSpacesAndBorders);
    // The script passes the rectangle as a pointer while findFrame takes a reference, hence the
    // wrapper. The trailing list supplies null for an omitted border.
    r.staticMethod("findFrame", [](const rt::Ref<OrbGraphic>& graphic, OrbRect* rect, const rt::Ref<OrbBasePoint>& border) {
        return OrbImageFrame::findFrame(graphic, rt::deref(rect), border);
    }, {rt::Value()});
    r.staticMethod("findEmptyFrame", [](const rt::Ref<OrbGraphic>& graphic, OrbRect* rect) {
        return OrbImageFrame::findEmptyFrame(graphic, rt::deref(rect));
    });
    r.method("equals", [](OrbImageFrame* self, OrbRect* rect, OrbBasePoint* border) {
        return self->equals(rt::deref(rect), rt::deref(border));
    });
}
