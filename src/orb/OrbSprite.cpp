#include "orb/OrbSprite.h"

#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

bool OrbSprite::defaultAntialiasing = false;

OrbSprite::OrbSprite(double x, double y) : OrbObject(rt::NoInit{}) { construct(x, y, 0, 0); }

void OrbSprite::initVars() {
    OrbObject::initVars();
    offset = OrbBasePoint::get();
    origin = OrbBasePoint::get();
    scale = OrbBasePoint::get(1, 1);
    _halfSize = OrbBasePoint::get();
    _matrix = rt::make<OrbMatrix>();
    colorTransform = {};
}

void OrbSprite::destroy() {
    OrbObject::destroy();
    for (auto* point : {&offset, &origin, &scale, &_halfSize}) {
        if (*point) (*point)->put();
        *point = nullptr;
    }
    _matrix = nullptr;
    blend.reset();
    set_frames(nullptr);
    set_graphic(nullptr);
    if (_frame) _frame->destroy();
    _frame = nullptr;
    shader = nullptr;
}

OrbSprite* OrbSprite::makeGraphic(int32_t width, int32_t height, uint32_t color, bool unique,
                                  std::optional<std::string> key) {
    set_frames(OrbG::bitmap->create(width, height, color, unique, std::move(key))->get_imageFrame());
    return this;
}

void OrbSprite::resetHelpers() {
    resetFrameSize();
    resetSizeFromFrame();
    centerOrigin();
}

rt::Ref<platform::BitmapData> OrbSprite::get_pixels() { return graphic ? graphic->bitmap : nullptr; }

rt::Ref<platform::BitmapData> OrbSprite::set_pixels(rt::Ref<platform::BitmapData> pixels) {
    const std::optional<std::string> key = OrbG::bitmap->findKeyForBitmap(pixels);
    set_graphic(key ? OrbG::bitmap->get(*key) : OrbG::bitmap->add(rt::Value(pixels), false, OrbG::bitmap->getUniqueKey()));
    set_frames(graphic->get_imageFrame());
    return pixels;
}

rt::Ref<OrbFrame> OrbSprite::set_frame(rt::Ref<OrbFrame> value) {
    frame = value;
    if (value) {
        resetFrameSize();
    } else if (get_numFrames() > 0) {
        frame = frames->frames.front();
    } else {
        return nullptr;
    }
    dirty = true;
    _frame = frame->copyTo(_frame);
    return frame;
}

rt::Ref<OrbGraphic> OrbSprite::set_graphic(rt::Ref<OrbGraphic> value) {
    if (value == graphic) return value;
    if (value) value->incrementUseCount();
    // Kept until the old graphic has let go, which may destroy it.
    const rt::Ref<OrbGraphic> old = graphic;
    graphic = value;
    if (old) old->decrementUseCount();
    return value;
}

rt::Ref<OrbFramesCollection> OrbSprite::set_frames(rt::Ref<OrbFramesCollection> value) {
    if (value) {
        set_graphic(value->parent);
        frames = value;
        set_frame(value->frames.empty() ? nullptr : value->frames.front());
        resetHelpers();
    } else {
        frames = nullptr;
        frame = nullptr;
        set_graphic(nullptr);
    }
    return value;
}

void OrbSprite::resetFrameSize() {
    if (frame) {
        frameWidth = static_cast<int32_t>(frame->sourceSize->x);
        frameHeight = static_cast<int32_t>(frame->sourceSize->y);
    }
    _halfSize->set(0.5 * frameWidth, 0.5 * frameHeight);
}

void OrbSprite::resetSizeFromFrame() {
    set_width(frameWidth);
    set_height(frameHeight);
}

void OrbSprite::centerOrigin() { origin->set(frameWidth * 0.5, frameHeight * 0.5); }

RT_REFLECT(OrbSprite, "orb.OrbSprite", OrbObject) {
    r.construct([](rt::Args a) { return rt::make<OrbSprite>(a.num(0), a.num(1)); });
    r.field("antialiasing", &OrbSprite::antialiasing);
    r.field("dirty", &OrbSprite::dirty);
    r.property("pixels", &OrbSprite::get_pixels, &OrbSprite::set_pixels);
    r.property("frame", &OrbSprite::frame, &OrbSprite::get_frame, &OrbSprite::set_frame);
    r.field("frameWidth", &OrbSprite::frameWidth);
    r.field("frameHeight", &OrbSprite::frameHeight);
    r.property("numFrames", &OrbSprite::get_numFrames);
    r.property("frames", &OrbSprite::frames, &OrbSprite::get_frames, &OrbSprite::set_frames);
    r.property("graphic", &OrbSprite::graphic, &OrbSprite::get_graphic, &OrbSprite::set_graphic);
    r.field("alpha", &OrbSprite::alpha);
    r.field("facing", &OrbSprite::facing);
    r.field("flipX", &OrbSprite::flipX);
    r.field("flipY", &OrbSprite::flipY);
    r.field("origin", &OrbSprite::origin);
    r.field("offset", &OrbSprite::offset);
    r.field("scale", &OrbSprite::scale);
    r.field("blend", &OrbSprite::blend);
    r.field("color", &OrbSprite::color);
    r.field("useColorTransform", &OrbSprite::useColorTransform);
    r.field("shader", &OrbSprite::shader);
    r.field("_frame", &OrbSprite::_frame);
    r.field("_matrix", &OrbSprite::_matrix);
    r.field("_halfSize", &OrbSprite::_halfSize);
    r.staticField("defaultAntialiasing", &OrbSprite::defaultAntialiasing);
    r.method("makeGraphic", &OrbSprite::makeGraphic, {rt::Value(static_cast<int32_t>(0xFFFFFFFF)), false, rt::Value()});
    r.method("resetHelpers", &OrbSprite::resetHelpers);
    r.method("get_pixels", &OrbSprite::get_pixels);
    r.method("set_pixels", &OrbSprite::set_pixels);
    r.method("set_frame", &OrbSprite::set_frame);
    r.method("set_graphic", &OrbSprite::set_graphic);
    r.method("set_frames", &OrbSprite::set_frames);
    r.method("resetFrameSize", &OrbSprite::resetFrameSize);
    r.method("resetSizeFromFrame", &OrbSprite::resetSizeFromFrame);
    r.method("centerOrigin", &OrbSprite::centerOrigin);
}
