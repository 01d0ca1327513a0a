/*
 * Describes one image inside a graphic and paints, cuts and copies it. Setting the frame rectangle
 * derives the texture coordinates, and cacheFrameMatrix() then stores the matrices that carry
 * sheet pixels to their upright, untrimmed place; the painting and matrix methods start from those
 * stored values. Cuts work in upright coordinates and are turned back to the sheet by cutTo(). The
 * static point, rectangle and matrix are scratch space shared by all frames, so their contents
 * last only until the next call that uses them.
 */
#include "orb/graphics/frames/OrbFrame.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Array.h"
#include "runtime/BoundedSort.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

rt::Ref<platform::PointObject> OrbFrame::_point = rt::make<platform::PointObject>();
rt::Ref<platform::RectangleObject> OrbFrame::_rect = rt::make<platform::RectangleObject>();
rt::Ref<OrbMatrix> OrbFrame::_matrix = rt::make<OrbMatrix>();

namespace {

// The order a, b, c, d, tx, ty must match the setTo() calls in prepareMatrix() and
// fillBlitMatrix().
void store(std::array<double, 6>& to, const OrbMatrix& m) { to = {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

}  // namespace

// Cuts the prefix and postfix off and reads the number between: "walk0012.png" with lengths 4 and
// 4 leaves "0012", hence 12. Lengths beyond the name are clamped and crossed ends are exchanged,
// so substr() stays in range.
std::optional<int32_t> OrbFrame::numberInName(const std::optional<std::string>& name, int32_t prefixLength,
                                              int32_t postfixLength) {
    if (!name) return std::nullopt;
    const int64_t length = static_cast<int64_t>(name->size());
    int64_t from = std::clamp<int64_t>(prefixLength, 0, length);
    int64_t to = std::clamp<int64_t>(length - postfixLength, 0, length);
    if (to < from) std::swap(from, to);
    const std::optional<int64_t> n = leadingInteger(std::string_view(*name).substr(size_t(from), size_t(to - from)));
    if (!n) return std::nullopt;
    return static_cast<int32_t>(std::clamp<int64_t>(*n, INT32_MIN, INT32_MAX));
}

// Reading stops at the first character that is no digit: "-12abc" is -12. A leading zero does not
// mean octal, so "010" is 10, and "0x" with no digit after it is no number at all.
std::optional<int64_t> OrbFrame::leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) base = 16, i += 2;
    int64_t value = 0;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else break;
        digits = true;
        // The cap keeps long digit runs from overflowing: from 2^40, one more hexadecimal digit
        // reaches about 2^44, far below the 64-bit limit. Callers still see a value beyond 32 bits
        // and can clamp or reject it.
        value = std::min<int64_t>(value * base + digit, int64_t{1} << 40);
    }
    if (!digits) return std::nullopt;
    return negative ? -value : value;
}

OrbFrame::OrbFrame(rt::Ref<OrbGraphic> parent, int32_t angle, bool flipX, bool flipY, double duration)
    : parent(std::move(parent)), angle(angle), flipX(flipX), flipY(flipY), duration(duration) {
    // The zeros are a placeholder until cacheFrameMatrix() runs.
    if (OrbG::renderTile) tileMatrix = std::array<double, 6>{};
}

// Keeps the given rectangle itself, so the caller must not return it to the pool. Null clears the
// frame and leaves the texture coordinates as they were.
rt::Ref<OrbRect> OrbFrame::set_frame(rt::Ref<OrbRect> value) {
    if (value) {
        if (!uv) uv = OrbRect::get();
        const double w = rt::deref(parent).width, h = parent->height;
        // The uv rectangle holds edges, not a size: its width and height are the right and bottom
        // fractions. Frame (64, 32, 64, 32) on a 256x128 graphic gives (0.25, 0.25, 0.5, 0.5).
        uv->set(value->x / w, value->y / h, (value->x + value->width) / w, (value->y + value->height) / h);
    }
    return frame = std::move(value);
}

// Reads the frame, angle and offset, so it has to run again after any of them changes. The two
// matrices differ in one step: the blit one first moves the frame's sheet position to the origin.
void OrbFrame::cacheFrameMatrix() {
    store(*blitMatrix, *prepareBlitMatrix(_matrix.get(), true));
    if (OrbG::renderTile) store(tileMatrix.emplace(), *prepareBlitMatrix(_matrix.get(), false));
}

OrbMatrix* OrbFrame::prepareBlitMatrix(OrbMatrix* matrix, bool blit) const {
    rt::deref(matrix).identity();
    if (blit) matrix->translate(-frame->x, -frame->y);
    // A quarter turn about the origin throws the piece onto the negative side of one axis, and the
    // shift brings it back. A 20x50 piece turned by 90 spans x from -50 to 0, so it moves right by
    // its stored height, 50.
    if (angle == 90) {
        matrix->rotateByPositive90();
        matrix->translate(frame->height, 0);
    } else if (angle == -90) {
        matrix->rotateByNegative90();
        matrix->translate(0, frame->width);
    }
    // The trim offset is measured in the upright image and therefore comes after the turn.
    matrix->translate(offset->x, offset->y);
    return matrix;
}

// Appends to whatever the matrix already holds and works on the whole untrimmed size, so trimmed
// margins move along with the picture.
OrbMatrix* OrbFrame::rotateAndFlip(OrbMatrix* matrix, int32_t rotation, bool flipX, bool flipY) const {
    rt::deref(matrix);
    const double W = sourceSize->x, H = sourceSize->y;
    double w = rt::saturate<int32_t>(W), h = rt::saturate<int32_t>(H);
    if (rotation != 0) {
        // The flips come after the turn and must mirror within the turned extent: a 40x30 image
        // turned by 90 is 30 wide, so a horizontal flip shifts it back by 30.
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
    // Blit rendering gets an identity matrix. Otherwise the stored tile matrix must be present,
    // which cacheFrameMatrix() provides while tile rendering is on.
    if (OrbG::renderBlit) {
        rt::deref(matrix).identity();
        return matrix;
    }
    const auto& m = *tileMatrix;
    rt::deref(matrix).setTo(m[0], m[1], m[2], m[3], m[4], m[5]);
    // A frame already stored as flipped and asked for flipped needs no mirroring, so only a
    // difference between the two flags counts.
    const bool dx = flipX != this->flipX, dy = flipY != this->flipY;
    if (rotation == 0 && !dx && !dy) return matrix;
    return rotateAndFlip(matrix, rotation, dx, dy);
}

// Takes the flips as given, without comparing them to the frame's own flags as prepareMatrix()
// does; paintRotatedAndFlipped() combines them before calling.
OrbMatrix* OrbFrame::prepareTransformedBlitMatrix(OrbMatrix* matrix, int32_t rotation, bool flipX, bool flipY) const {
    return rotateAndFlip(fillBlitMatrix(matrix), rotation, flipX, flipY);
}

OrbMatrix* OrbFrame::fillBlitMatrix(OrbMatrix* matrix) const {
    const auto& m = *blitMatrix;
    rt::deref(matrix).setTo(m[0], m[1], m[2], m[3], m[4], m[5]);
    return matrix;
}

rt::Ref<platform::BitmapData> OrbFrame::checkInputBitmap(rt::Ref<platform::BitmapData> bmd,
                                                         const platform::Point* point, int32_t rotation,
                                                         bool mergeAlpha, bool disposeIfBigger) const {
    int32_t w = rt::saturate<int32_t>(sourceSize->x), h = rt::saturate<int32_t>(sourceSize->y);
    if (rotation != 0) std::swap(w, h);
    // The bitmap may come back null from this step, which is why the null test follows it and
    // makes one of the right size.
    if (bmd && disposeIfBigger) bmd = OrbDestroyUtil::disposeIfNotEqual(bmd.get(), w, h);
    if (!bmd) return rt::make<platform::BitmapData>(w, h, true, 0);
    // A new bitmap starts transparent and has returned above. A reused one is cleared just where
    // the frame will land, unless its old pixels are to show through.
    if (!mergeAlpha) {
        _rect->setTo(point ? point->x : 0, point ? point->y : 0, w, h);
        bmd->fillRect(*_rect, 0);
    }
    return bmd;
}

rt::Ref<platform::BitmapData> OrbFrame::paint(rt::Ref<platform::BitmapData> bmd, const platform::Point* point,
                                              bool mergeAlpha, bool disposeIfBigger) const {
    bmd = checkInputBitmap(std::move(bmd), point, 0, mergeAlpha, disposeIfBigger);
    if (type == TYPE_EMPTY) return bmd;
    // An unturned piece is a plain pixel copy. A turned one cannot be copied row by row and goes
    // through the matrix instead.
    if (angle == 0) {
        _point->setTo(offset->x + (point ? point->x : 0), offset->y + (point ? point->y : 0));
        frame->copyToFlash(*_rect);
        bmd->copyPixels(*parent->bitmap, *_rect, *_point, mergeAlpha);
    } else {
        fillBlitMatrix(_matrix.get());
        // Appended last, so the point is measured in the target bitmap and not in the sheet.
        if (point) _matrix->translate(point->x, point->y);
        drawFrame(*bmd);
    }
    return bmd;
}

rt::Ref<platform::BitmapData> OrbFrame::paintRotatedAndFlipped(rt::Ref<platform::BitmapData> bmd,
                                                               const platform::Point* point, int32_t rotation,
                                                               bool flipX, bool flipY, bool mergeAlpha,
                                                               bool disposeIfBigger) const {
    if (type == TYPE_EMPTY && rotation == 0) return paint(std::move(bmd), point, mergeAlpha, disposeIfBigger);
    // An empty frame asked for with a turn still needs a bitmap with exchanged sides, so it takes
    // this route and not paint().
    bmd = checkInputBitmap(std::move(bmd), point, rotation, mergeAlpha, disposeIfBigger);
    if (type == TYPE_EMPTY) return bmd;
    prepareTransformedBlitMatrix(_matrix.get(), rotation, flipX != this->flipX, flipY != this->flipY);
    if (point) _matrix->translate(point->x, point->y);
    drawFrame(*bmd);
    return bmd;
}

// Expects the scratch matrix to be ready. The clip is essential: draw() puts the whole sheet
// through the matrix, and without it neighbouring images would appear around the frame.
void OrbFrame::drawFrame(platform::BitmapData& target) const {
    const platform::Rectangle clip = getDrawFrameRect(*_matrix);
    _rect->setTo(clip.x, clip.y, clip.width, clip.height);
    target.draw(*parent->bitmap, *_matrix, false, _rect.get());
}

// Two opposite corners are enough because the matrices used here turn by quarters and mirror.
// Either can swap which corner is the lesser, hence the minimum and the absolute difference:
// corners (30, 0) and (0, 40) give (0, 0, 30, 40).
platform::Rectangle OrbFrame::getDrawFrameRect(const platform::Matrix& matrix) const {
    const double x1 = matrix.transformX(frame->x, frame->y), y1 = matrix.transformY(frame->x, frame->y);
    const double right = frame->x + frame->width, bottom = frame->y + frame->height;
    const double x2 = matrix.transformX(right, bottom), y2 = matrix.transformY(right, bottom);
    return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)};
}

// Recycles the given frame when it is still alive, returning its old rectangle to the pool. Source
// size, offset and type keep their former values until the caller writes them.
rt::Ref<OrbFrame> OrbFrame::reuse(rt::Ref<OrbFrame> into) const {
    if (!into || into->destroyed()) return rt::make<OrbFrame>(parent.get(), angle);
    into->parent = parent;
    into->angle = angle;
    into->frame = OrbDestroyUtil::put(into->frame);
    return into;
}

// The result for a source that was destroyed, whose size and offset points are no longer there to
// read.
rt::Ref<OrbFrame> OrbFrame::emptyInto(rt::Ref<OrbFrame> into) const {
    auto empty = reuse(std::move(into));
    empty->type = TYPE_EMPTY;
    empty->name = name;
    empty->sourceSize->set(0, 0);
    empty->offset->set(0, 0);
    return empty;
}

// The stored piece as it looks after its turn, with its own corner at (0, 0) and the trim offset
// left out.
platform::Rectangle OrbFrame::uprightRegion() const {
    return angle == 0 ? platform::Rectangle{0, 0, frame->width, frame->height}
                      : platform::Rectangle{0, 0, frame->height, frame->width};
}

void OrbFrame::cutTo(OrbFrame& cut, const platform::Rectangle& area, double offsetX, double offsetY) const {
    // Nothing of the stored piece is left inside the cut. The matrices are not refreshed for such
    // a frame; painting returns before it would read them.
    if (area.width == 0 || area.height == 0) {
        cut.type = TYPE_EMPTY;
        cut.set_frame(OrbRect::get());
        cut.offset->set(0, 0);
        return;
    }
    cut.type = TYPE_REGULAR;
    cut.offset->set(offsetX, offsetY);
    double x1 = area.x, y1 = area.y, x2 = area.right(), y2 = area.bottom();
    if (angle != 0) {
        OrbMatrix& m = *_matrix;
        m.identity();
        // Undoes the turn, so the opposite rotation is applied. For a sheet frame (100, 60, 20,
        // 50) at -90, the upright area (5, 2, 10, 8) has corners (5, 2) and (15, 10). They turn
        // into (18, 5) and (10, 15), which makes (110, 65, 8, 10) on the sheet.
        if (angle == -90) {
            m.rotateByPositive90();
            m.translate(frame->width, 0);
        } else if (angle == 90) {
            m.rotateByNegative90();
            m.translate(0, frame->height);
        }
        const double tx1 = m.transformX(x1, y1), ty1 = m.transformY(x1, y1);
        const double tx2 = m.transformX(x2, y2), ty2 = m.transformY(x2, y2);
        x1 = tx1, y1 = ty1, x2 = tx2, y2 = ty2;
    }
    cut.set_frame(OrbRect::get(std::min(x1, x2) + frame->x, std::min(y1, y2) + frame->y, std::abs(x2 - x1),
                               std::abs(y2 - y1)));
    // Must come last, as it reads the rectangle and offset set above. It also overwrites the
    // scratch matrix, whose results are already in local variables.
    cut.cacheFrameMatrix();
}

rt::Ref<OrbFrame> OrbFrame::subFrameTo(const rt::Ref<OrbRect>& rect, rt::Ref<OrbFrame> into) const {
    // Copied before putWeak(), since a weak rectangle may be reused once it is back in its pool.
    // Both steps precede the early return, so the rectangle is given back there too.
    const platform::Rectangle wanted = rect->copyToFlash();
    rect->putWeak();
    if (destroyed()) return emptyInto(std::move(into));
    auto cut = reuse(std::move(into));
    cut->sourceSize->set(wanted.width, wanted.height);
    if (type == TYPE_EMPTY) {
        cut->type = TYPE_EMPTY;
        cut->offset->set(0, 0);
        return cut;
    }
    const double offX = std::max(offset->x, 0.0), offY = std::max(offset->y, 0.0);
    const platform::Rectangle area =
        uprightRegion().intersection({wanted.x - offX, wanted.y - offY, wanted.width, wanted.height});
    // The offset is relative to the cut. With a 20x20 piece at offset (4, 0), cutting (16, 0, 16,
    // 16) leaves the area (12, 0, 8, 16), and the new x offset is 12 - 16 + 4 = 0.
    cutTo(*cut, area, area.x - wanted.x + offset->x, area.y - wanted.y + offset->y);
    return cut;
}

rt::Ref<OrbFrame> OrbFrame::clipTo(const rt::Ref<OrbRect>& rect, rt::Ref<OrbFrame> into) const {
    const platform::Rectangle wanted = rect->copyToFlash();
    rect->putWeak();
    if (destroyed()) return emptyInto(std::move(into));
    auto clip = reuse(std::move(into));
    // Unlike subFrameTo(), the untrimmed size stays whole: the clip hides what lies outside but
    // does not move or shrink the image.
    clip->sourceSize->set(sourceSize->x, sourceSize->y);
    clip->name = name;
    if (type == TYPE_EMPTY) {
        clip->type = TYPE_EMPTY;
        clip->offset->set(0, 0);
        return clip;
    }
    const platform::Rectangle area =
        uprightRegion().intersection({wanted.x - offset->x, wanted.y - offset->y, wanted.width, wanted.height});
    // Offsets stay relative to the full image: a piece at x offset 4, clipped from its own x of 12
    // on, gets 12 + 4 = 16 and so keeps its place.
    cutTo(*clip, area, area.x + offset->x, area.y + offset->y);
    return clip;
}

rt::Ref<OrbFrame> OrbFrame::setBorderTo(const rt::Ref<OrbBasePoint>& border, rt::Ref<OrbFrame> into) const {
    const double bx = border->x, by = border->y;
    // A border of (2, 2) on a 32x32 image cuts (2, 2, 28, 28). The temporary rectangle is weak and
    // subFrameTo() returns it to the pool; the border point is left for the caller to return, so
    // it can serve many frames.
    auto bordered = subFrameTo(OrbRect::weak(bx, by, sourceSize->x - 2 * bx, sourceSize->y - 2 * by), std::move(into));
    bordered->name = name;
    return bordered;
}

// Points and rectangle are fresh copies, so changing or destroying the copy leaves this frame
// alone; the parent graphic is shared.
rt::Ref<OrbFrame> OrbFrame::copyTo(rt::Ref<OrbFrame> into) const {
    if (destroyed()) return emptyInto(std::move(into));
    auto copy = reuse(std::move(into));
    copy->offset->set(offset->x, offset->y);
    copy->flipX = flipX;
    copy->flipY = flipY;
    copy->sourceSize->set(sourceSize->x, sourceSize->y);
    // A frame without a rectangle (an empty cut) copies as one without a rectangle.
    copy->set_frame(frame ? OrbRect::get(frame->x, frame->y, frame->width, frame->height) : nullptr);
    copy->type = type;
    copy->name = name;
    // Guarded because building the matrices reads the frame rectangle.
    if (frame) copy->cacheFrameMatrix();
    return copy;
}

// Returns the pooled points and rectangles and drops the matrices. Painting or cutting by the
// usual paths is over after this; the cutting and copying methods answer with an empty frame.
void OrbFrame::destroy() {
    name.reset();
    parent = nullptr;
    sourceSize = OrbDestroyUtil::put(sourceSize);
    offset = OrbDestroyUtil::put(offset);
    frame = OrbDestroyUtil::put(frame);
    uv = OrbDestroyUtil::put(uv);
    blitMatrix.reset();
    tileMatrix.reset();
}

std::string OrbFrame::toString() const { return "(name: " + name.value_or("null") + ")"; }

// Orders by the number in the name, so "run2" comes before "run10" with a prefix length of 3.
// Names without a number count as 0.
void OrbFrame::sort(std::vector<rt::Ref<OrbFrame>>& frames, int32_t prefixLength, int32_t postfixLength) {
    rt::boundedSort(frames, [&](const rt::Ref<OrbFrame>& a, const rt::Ref<OrbFrame>& b) {
        return sortByName(a, b, prefixLength, postfixLength) < 0;
    });
}

int32_t OrbFrame::sortByName(const rt::Ref<OrbFrame>& frame1, const rt::Ref<OrbFrame>& frame2, int32_t prefixLength,
                             int32_t postfixLength) {
    // The difference of two clamped numbers can pass 32 bits; its sign is what orders them.
    const int64_t difference = int64_t{numberInName(rt::deref(frame1).name, prefixLength, postfixLength).value_or(0)} -
                               numberInName(rt::deref(frame2).name, prefixLength, postfixLength).value_or(0);
    return static_cast<int32_t>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}

// Hands out a copy, so writing to the result does not alter the frame. Null means that no tile
// matrix is held.
std::optional<std::vector<double>> OrbFrame::get_tileMatrix() const {
    if (!tileMatrix) return std::nullopt;
    return std::vector<double>(tileMatrix->begin(), tileMatrix->end());
}

std::optional<std::vector<double>> OrbFrame::get_blitMatrix() const {
    if (!blitMatrix) return std::nullopt;
    return std::vector<double>(blitMatrix->begin(), blitMatrix->end());
}

RT_REFLECT(OrbFrame, "orb.graphics.frames.OrbFrame", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbFrame>(rt::Ref<OrbGraphic>(a.object<OrbGraphic>(0)), a.integer(1), a.flag(2), a.flag(3), a.num(4));
    });
    r.field("name", &OrbFrame::name);
    // Script writes go through set_frame(), which keeps the texture coordinates in step with the
    // rectangle.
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
    r.property("tileMatrix", &OrbFrame::get_tileMatrix);
    r.property("blitMatrix", &OrbFrame::get_blitMatrix);
    r.staticField("_point", &OrbFrame::_point);
    r.staticField("_rect", &OrbFrame::_rect);
    r.staticField("_matrix", &OrbFrame::_matrix);
    r.method("cacheFrameMatrix", &OrbFrame::cacheFrameMatrix);
    r.method("prepareBlitMatrix", &OrbFrame::prepareBlitMatrix, {true});
    r.method("rotateAndFlip", &OrbFrame::rotateAndFlip, {0, false, false});
    r.method("prepareMatrix", &OrbFrame::prepareMatrix, {0, false, false});
    r.method("prepareTransformedBlitMatrix", &OrbFrame::prepareTransformedBlitMatrix, {0, false, false});
    r.method("fillBlitMatrix", &OrbFrame::fillBlitMatrix);
    r.method("checkInputBitmap", &OrbFrame::checkInputBitmap, {rt::Value(), rt::Value(), 0, false, false});
    r.method("paint", &OrbFrame::paint, {rt::Value(), rt::Value(), false, false});
    r.method("paintRotatedAndFlipped", &OrbFrame::paintRotatedAndFlipped,
             {rt::Value(), rt::Value(), 0, false, false, false, false});
    // Fills the given display-list rectangle, or a new one.
    r.method("getDrawFrameRect", [](OrbFrame* self, platform::MatrixObject* matrix, platform::RectangleObject* into) {
        const platform::Rectangle bounds = self->getDrawFrameRect(rt::deref(matrix));
        rt::Ref<platform::RectangleObject> result(into);
        if (!result) result = rt::make<platform::RectangleObject>();
        result->setTo(bounds.x, bounds.y, bounds.width, bounds.height);
        return result;
    }, {rt::Value()});
    r.method("subFrameTo", &OrbFrame::subFrameTo, {rt::Value()});
    r.method("clipTo", &OrbFrame::clipTo, {rt::Value()});
    r.method("setBorderTo", &OrbFrame::setBorderTo, {rt::Value()});
    r.method("copyTo", &OrbFrame::copyTo, {rt::Value()});
    r.method("destroy", &OrbFrame::destroy);
    r.method("toString", &OrbFrame::toString);
    // Sorts the script array in place.
    r.staticMethod("sort", [](rt::Array* frames, int32_t prefixLength, int32_t postfixLength) {
        // The local reference keeps the array alive for the length of the sort.
        const rt::Ref<rt::Array> list(&rt::deref(frames));
        rt::boundedSort(list->items, [&](const rt::Value& a, const rt::Value& b) {
            return OrbFrame::sortByName(rt::Ref<OrbFrame>(a.as<OrbFrame>()), rt::Ref<OrbFrame>(b.as<OrbFrame>()),
                                        prefixLength, postfixLength) < 0;
        });
    });
    r.staticMethod("sortByName", &OrbFrame::sortByName);
}
