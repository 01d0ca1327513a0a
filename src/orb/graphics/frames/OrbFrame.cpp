#include "orb/graphics/frames/OrbFrame.h"

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"

namespace {

void store(std::array<double, 6>& to, const OrbMatrix& m) { to = {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace

OrbFrame::OrbFrame(rt::Ref<OrbGraphic> parent, int32_t angle, bool flipX, bool flipY, double duration)
    : parent(std::move(parent)), angle(angle), flipX(flipX), flipY(flipY), duration(duration) {
    if (OrbG::renderTile) tileMatrix = std::array<double, 6>{};
}

rt::Ref<OrbRect> OrbFrame::set_frame(rt::Ref<OrbRect> value) {
    if (value) {
        if (!uv) uv = OrbRect::get();
        const double w = parent->width, h = parent->height;
        uv->set(value->x / w, value->y / h, (value->x + value->width) / w, (value->y + value->height) / h);
    }
    return frame = std::move(value);
}

void OrbFrame::cacheFrameMatrix() {
    OrbMatrix matrix;
    store(*blitMatrix, *prepareBlitMatrix(&matrix, true));
    if (OrbG::renderTile) store(tileMatrix.emplace(), *prepareBlitMatrix(&matrix, false));
}

OrbMatrix* OrbFrame::prepareBlitMatrix(OrbMatrix* matrix, bool blit) const {
    matrix->identity();
    if (blit) matrix->translate(-frame->x, -frame->y);
    if (angle == 90) {
        matrix->rotateByPositive90();
        matrix->translate(frame->height, 0);
    } else if (angle == -90) {
        matrix->rotateByNegative90();
        matrix->translate(0, frame->width);
    }
    matrix->translate(offset->x, offset->y);
    return matrix;
}

OrbMatrix* OrbFrame::rotateAndFlip(OrbMatrix* matrix, int32_t rotation, bool flipX, bool flipY) const {
    const double W = sourceSize->x, H = sourceSize->y;
    double w = static_cast<int32_t>(W), h = static_cast<int32_t>(H);
    if (rotation != 0) {
        std::swap(w, h);
        if (rotation == 90) {
            matrix->rotateByPositive90();
            matrix->translate(H, 0);
        } else if (rotation == -90) {
            matrix->rotateByNegative90();
            matrix->translate(0, W);
        }
    }
    if (flipX) {
        matrix->scale(-1, 1);
        matrix->translate(w, 0);
    }
    if (flipY) {
        matrix->scale(1, -1);
        matrix->translate(0, h);
    }
    return matrix;
}

OrbMatrix* OrbFrame::prepareMatrix(OrbMatrix* matrix, int32_t rotation, bool flipX, bool flipY) const {
    if (OrbG::renderBlit) {
        matrix->identity();
        return matrix;
    }
    const auto& m = *tileMatrix;
    matrix->setTo(m[0], m[1], m[2], m[3], m[4], m[5]);
    const bool dx = flipX != this->flipX, dy = flipY != this->flipY;
    if (rotation == 0 && !dx && !dy) return matrix;
    return rotateAndFlip(matrix, rotation, dx, dy);
}

rt::Ref<OrbFrame> OrbFrame::copyTo(rt::Ref<OrbFrame> into) const {
    if (!into) {
        into = rt::make<OrbFrame>(parent, angle);
    } else {
        into->parent = parent;
        into->angle = angle;
        if (into->frame) into->frame->put();
        into->frame = nullptr;
    }
    into->offset->set(offset->x, offset->y);
    into->flipX = flipX;
    into->flipY = flipY;
    into->sourceSize->set(sourceSize->x, sourceSize->y);
    // A frame without a rectangle (an empty cut) copies as one without a rectangle.
    into->set_frame(frame ? OrbRect::get(frame->x, frame->y, frame->width, frame->height) : nullptr);
    into->type = type;
    into->name = name;
    if (frame) into->cacheFrameMatrix();
    return into;
}

void OrbFrame::destroy() {
    name.reset();
    parent = nullptr;
    if (sourceSize) sourceSize->put();
    if (offset) offset->put();
    if (frame) frame->put();
    if (uv) uv->put();
    sourceSize = offset = nullptr;
    frame = uv = nullptr;
    blitMatrix.reset();
    tileMatrix.reset();
}

std::string OrbFrame::toString() const { return "(name: " + name.value_or("null") + ")"; }

RT_REFLECT(OrbFrame, "orb.graphics.frames.OrbFrame", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbFrame>(rt::Ref<OrbGraphic>(a.object<OrbGraphic>(0)), a.integer(1), a.flag(2), a.flag(3), a.num(4));
    });
    r.field("name", &OrbFrame::name);
    r.property("frame", &OrbFrame::frame, &OrbFrame::get_frame, &OrbFrame::set_frame);
    r.field("uv", &OrbFrame::uv);
    r.field("parent", &OrbFrame::parent);
    r.field("angle", &OrbFrame::angle);
    r.field("flipX", &OrbFrame::flipX);
    r.field("flipY", &OrbFrame::flipY);
    r.field("sourceSize", &OrbFrame::sourceSize);
    r.field("offset", &OrbFrame::offset);
    r.field("duration", &OrbFrame::duration);
    r.field("type", &OrbFrame::type);
    r.method("set_frame", &OrbFrame::set_frame);
    r.method("cacheFrameMatrix", &OrbFrame::cacheFrameMatrix);
    r.method("copyTo", &OrbFrame::copyTo, {rt::Value()});
    r.method("destroy", &OrbFrame::destroy);
    r.method("toString", &OrbFrame::toString);
}
