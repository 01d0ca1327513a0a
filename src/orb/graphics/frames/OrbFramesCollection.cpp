#include "orb/graphics/frames/OrbFramesCollection.h"

#include <algorithm>

#include "orb/graphics/OrbGraphic.h"

OrbFramesCollection::OrbFramesCollection(rt::Ref<OrbGraphic> parent, std::optional<OrbFrameCollectionType> type,
                                         rt::Ref<OrbBasePoint> border)
    : parent(std::move(parent)), type(type), border(border ? std::move(border) : OrbBasePoint::get()) {
    if (this->parent) this->parent->addFrameCollection(this);
}

rt::Ref<OrbFrame> OrbFramesCollection::pushFrame(const rt::Ref<OrbFrame>& frame, bool overwrite) {
    if (frame->name) {
        const auto found = framesByName.find(*frame->name);
        if (found != framesByName.end() && !overwrite) return found->second;
    }
    frames.push_back(frame);
    frame->cacheFrameMatrix();
    if (frame->name) framesByName[*frame->name] = frame;
    return frame;
}

rt::Ref<OrbRect> OrbFramesCollection::checkFrame(const rt::Ref<OrbRect>& rect) const {
    const double w = parent->width, h = parent->height;
    const auto clamp = [](double v, double upper) { return std::min(std::max(0.0, v), upper); };
    const double x = clamp(rect->x, w), y = clamp(rect->y, h);
    const double right = clamp(rect->x + rect->width, w), bottom = clamp(rect->y + rect->height, h);
    rect->set(x, y, right - x, bottom - y);
    return rect;
}

rt::Ref<OrbFrame> OrbFramesCollection::addSpriteSheetFrame(const rt::Ref<OrbRect>& region) {
    auto frame = rt::make<OrbFrame>(parent);
    frame->set_frame(checkFrame(region));
    frame->sourceSize->set(region->width, region->height);
    frame->offset->set(0, 0);
    return pushFrame(frame);
}

void OrbFramesCollection::destroy() {
    for (const auto& frame : frames)
        if (frame) frame->destroy();
    frames.clear();
    if (border) border->put();
    border = nullptr;
    framesByName.clear();
    parent = nullptr;
    type.reset();
}

RT_REFLECT(OrbFramesCollection, "orb.graphics.frames.OrbFramesCollection", rt::Object) {
    r.field("parent", &OrbFramesCollection::parent);
    r.field("type", &OrbFramesCollection::type);
    r.field("border", &OrbFramesCollection::border);
    r.property("numFrames", &OrbFramesCollection::get_numFrames);
    r.method("pushFrame", &OrbFramesCollection::pushFrame, {false});
    r.method("checkFrame", &OrbFramesCollection::checkFrame);
    r.method("addSpriteSheetFrame", &OrbFramesCollection::addSpriteSheetFrame);
    r.method("destroy", &OrbFramesCollection::destroy);
}
