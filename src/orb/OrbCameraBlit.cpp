// OrbCamera: the blitting path, which draws straight into the camera's buffer on the CPU.
#include "orb/OrbCamera.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/display/Graphics.h"

// Swaps every holder of the drawing surface together when the size differs: `buffer`, the graphic
// of `screen` and `_flashBitmap` must keep naming the same bitmap. The new one starts transparent;
// nothing drawn so far is carried over.
void OrbCamera::checkResize() {
    if (!OrbG::renderBlit) return;
    if (width != buffer->width() || height != buffer->height()) {
        // Held before set_pixels replaces the sprite's graphic, so the old one can still be
        // offered for removal once nothing here shows it.
        const rt::Ref<OrbGraphic> old = screen->graphic;
        buffer = rt::make<platform::BitmapData>(width, height, true, 0);
        screen->set_pixels(buffer);
        screen->origin->set(0, 0);
        _flashBitmap->bitmapData = buffer;
        _flashRect->width = width;
        _flashRect->height = height;
        _fill->dispose();
        _fill = rt::make<platform::BitmapData>(width, height, true, 0);
        OrbG::bitmap->removeIfNoUse(old);
    }
    // Runs even at an unchanged size, since the matrix also depends on the zoom.
    updateBlitMatrix();
}

void OrbCamera::blitFill(uint32_t color, bool blendAlpha) {
    if (blendAlpha) {
        // fillRect overwrites pixels, alpha included, so a translucent colour goes through `_fill`
        // and is merged by copyPixels: 0x80000000 over opaque white leaves mid grey.
        _fill->fillRect(*_flashRect, color);
        buffer->copyPixels(*_fill, *_flashRect, *_flashPoint, true);
    } else {
        buffer->fillRect(*_flashRect, color);
    }
}

void OrbCamera::blitPixels(const platform::BitmapData* pixels, const platform::Matrix& matrix,
                           std::optional<platform::BlendMode> blend, bool smoothing) {
    if (!pixels) return;
    platform::Matrix& m = *_helperMatrix;
    m = matrix;
    // Zoomed out, the buffer holds the whole view scaled down (drawn without blend modes);
    // otherwise it starts at the view margin.
    if (_useBlitMatrix) m.concat(*_blitMatrix);
    else m.translate(-viewMarginX, -viewMarginY);
    const platform::BlendMode mode = _useBlitMatrix ? platform::BlendMode::NORMAL : blend.value_or(platform::BlendMode::NORMAL);
    buffer->draw(*pixels, m, nullptr, mode, nullptr, smoothing || antialiasing);
}

void OrbCamera::blitCopy(const OrbFrame* frame, const platform::BitmapData* pixels,
                         const platform::Rectangle* sourceRect, const platform::Point& destPoint, bool smoothing) {
    if (pixels) {
        // copyPixels cannot scale, so the zoomed-out view needs a matrix draw.
        if (_useBlitMatrix) {
            _helperMatrix->identity();
            _helperMatrix->translate(destPoint.x, destPoint.y);
            _helperMatrix->concat(*_blitMatrix);
            buffer->draw(*pixels, *_helperMatrix, nullptr, platform::BlendMode::NORMAL, nullptr, smoothing || antialiasing);
        } else {
            // The margin loses its fraction, which keeps whole-pixel destinations whole: x 50 with
            // a margin of 10.7 lands at 40.
            _helperPoint->x = destPoint.x - std::trunc(viewMarginX);
            _helperPoint->y = destPoint.y - std::trunc(viewMarginY);
            buffer->copyPixels(*pixels, sourceRect ? *sourceRect : pixels->rect(), *_helperPoint, true);
        }
    } else if (frame) {
        frame->paint(buffer, &destPoint, true);
    }
}

void OrbCamera::blitTriangles(const OrbGraphic& graphic, std::span<const double> vertices,
                              std::span<const int32_t> indices, std::span<const double> uvtData,
                              OrbBasePoint* position, bool repeat, bool smoothing) {
    if (!position) position = renderPoint->set(0, 0);
    _bounds->set(0, 0, width, height);
    OrbRect& bounds = *renderRect->set(0, 0, 0, 0);
    drawVertices.clear();
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
        const double x = position->x + vertices[i], y = position->y + vertices[i + 1];
        drawVertices.push_back(x);
        drawVertices.push_back(y);
        // The first vertex seeds the bounds. Grown from (0, 0) instead, a mesh spanning x 900 to
        // 1000 would seem to reach into an 800 wide view and escape culling.
        if (i == 0) bounds.set(x, y, 0, 0);
        else OrbDrawTrianglesItem::inflateBounds(&bounds, x, y);
    }
    // The position is already added into `drawVertices`, and must not be read after this.
    position->putWeak();
    const OrbRect& view = *_bounds;
    // Strict comparisons: a mesh that only touches an edge is skipped, as is one without vertices,
    // whose bounds stay empty at the origin.
    const bool overlaps = bounds.x + bounds.width > view.x && view.x + view.width > bounds.x &&
                          bounds.y + bounds.height > view.y && view.y + view.height > bounds.y;
    if (!overlaps) {
        drawVertices.clear();
        return;
    }
    platform::Graphics& mesh = *trianglesSprite->graphics();
    // The sprite is shared by all cameras; without clearing, the previous mesh would be drawn
    // again.
    mesh.clear();
    mesh.beginBitmapFill(graphic.bitmap, nullptr, repeat, smoothing);
    mesh.drawTriangles(drawVertices, indices, uvtData);
    mesh.endFill();
    platform::Matrix& m = *_helperMatrix;
    // The vertices are in camera pixels by now, so only the step from camera to buffer remains.
    if (_useBlitMatrix) {
        m = *_blitMatrix;
    } else {
        m.identity();
        m.translate(-viewMarginX, -viewMarginY);
    }
    buffer->draw(mesh, m);
}
