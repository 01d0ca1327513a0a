#include "orb/graphics/frames/OrbImageFrame.h"

#include <cmath>

#include "orb/graphics/OrbGraphic.h"

namespace {

bool near(double a, double b) { return std::abs(a - b) <= 1e-7; }

}  // namespace

rt::Ref<OrbImageFrame> OrbImageFrame::fromGraphic(const rt::Ref<OrbGraphic>& graphic, rt::Ref<OrbRect> region) {
    if (!graphic) return nullptr;
    const OrbRect whole(0, 0, graphic->width, graphic->height);
    if (auto found = findFrame(graphic, region ? *region : whole)) return found;
    auto collection = rt::make<OrbImageFrame>(graphic);
    if (!region) {
        region = OrbRect::get(0, 0, graphic->width, graphic->height);
    } else {
        if (region->width == 0) region->width = graphic->width - region->x;
        if (region->height == 0) region->height = graphic->height - region->y;
    }
    collection->addSpriteSheetFrame(region);
    return collection;
}

rt::Ref<OrbImageFrame> OrbImageFrame::findFrame(const rt::Ref<OrbGraphic>& graphic, const OrbRect& rect,
                                                const rt::Ref<OrbBasePoint>& border) {
    const double bx = border ? border->x : 0, by = border ? border->y : 0;
    for (const auto& entry : graphic->getFramesCollections(OrbFrameCollectionType::IMAGE)) {
        auto* image = dynamic_cast<OrbImageFrame*>(entry.get());
        if (!image) continue;
        const rt::Ref<OrbFrame> frame = image->get_frame();
        if (!frame || frame->type == OrbFrame::TYPE_EMPTY || !frame->frame) continue;
        const OrbRect& r = *frame->frame;
        if (near(r.x, rect.x) && near(r.y, rect.y) && near(r.width, rect.width) && near(r.height, rect.height) &&
            near(image->border->x, bx) && near(image->border->y, by))
            return rt::Ref<OrbImageFrame>(image);
    }
    return nullptr;
}

RT_REFLECT(OrbImageFrame, "orb.graphics.frames.OrbImageFrame", OrbFramesCollection) {
    r.construct([](rt::Args a) {
        return rt::make<OrbImageFrame>(rt::Ref<OrbGraphic>(a.object<OrbGraphic>(0)),
                                       rt::Ref<OrbBasePoint>(a.object<OrbBasePoint>(1)));
    });
    r.property("frame", &OrbImageFrame::get_frame);
    r.method("get_frame", &OrbImageFrame::get_frame);
    r.staticMethod("fromGraphic", &OrbImageFrame::fromGraphic, {rt::Value()});
}
