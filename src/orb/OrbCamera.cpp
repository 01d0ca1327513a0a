/*
 * Builds a camera's tree of display objects and keeps it in step with the camera's position, size,
 * zoom, tint and angle. flashSprite holds _scrollRect, which clips the view and holds either a
 * bitmap, when OrbG::renderBlit is on, or a canvas. The setters store a value and then recompute
 * what depends on it, such as margins, clip rectangle and sprite positions, mostly multiplied by
 * the stage scale. update advances following, scrolling, effects and filters; destroy takes the
 * tree apart and gives pooled points back. The reflection table at the end decides what scripts
 * can reach.
 */
#include "orb/OrbCamera.h"

#include <algorithm>

#include "orb/OrbCameraScale.h"
#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/util/OrbSignal1.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Graphics.h"
#include "platform/geom/ColorTransformObject.h"
#include "platform/geom/PointObject.h"
#include "platform/geom/RectangleObject.h"
#include "runtime/Error.h"

// Used wherever a zoom of 0 is given, both in the constructor and in set_zoom.
double OrbCamera::defaultZoom = 1.0;
// Null until it is assigned. Until then an object without cameras of its own has nothing to fall
// back on, and OrbBasic::get_camera throws.
rt::Ref<rt::Array> OrbCamera::_defaultCameras;
// Both list heads are static, so all cameras draw on the same spare items.
rt::Ref<OrbDrawQuadsItem> OrbCamera::_storageTilesHead;
rt::Ref<OrbDrawTrianglesItem> OrbCamera::_storageTrianglesHead;
std::vector<double> OrbCamera::drawVertices;
// This sprite and the point and rectangle after it are made during static initialisation, so what
// they call must work before main runs.
rt::Ref<platform::Sprite> OrbCamera::trianglesSprite = rt::make<platform::Sprite>();
rt::Ref<OrbBasePoint> OrbCamera::renderPoint = OrbBasePoint::get();
rt::Ref<OrbRect> OrbCamera::renderRect = OrbRect::get();

// A width or height of 0 or less takes the game's size, and a zoom of 0 takes defaultZoom.
// followLerp starts from the update rate: 60 updates a second give 1, 120 give 0.5.
OrbCamera::OrbCamera(double x, double y, int32_t width, int32_t height, double zoom)
    : followLerp(60.0 / OrbG::updateFramerate) {
    set_x(x);
    set_y(y);
    // The stored size is still 0, so both take effect.
    set_width(width <= 0 ? OrbG::width : width);
    set_height(height <= 0 ? OrbG::height : height);
    _flashRect = rt::make<platform::RectangleObject>(0, 0, this->width, this->height);
    flashSprite->addChild(_scrollRect);
    // updateScrollRect returns early while there is no clip rectangle; this gives it one to fill
    // in, and the real size comes from the calls further down.
    _scrollRect->scrollRect = platform::Rectangle{};
    pixelPerfectRender = OrbG::renderBlit;
    if (OrbG::renderBlit) {
        screen = rt::make<OrbSprite>();
        buffer = rt::make<platform::BitmapData>(this->width, this->height, true, 0);
        // screen and _flashBitmap are given the same buffer, so pixels written there serve both.
        // The origin at 0, 0 keeps the screen sprite anchored at its top left corner.
        screen->set_pixels(buffer);
        screen->origin->set(0, 0);
        _flashBitmap = rt::make<platform::Bitmap>(buffer);
        _scrollRect->addChild(_flashBitmap);
        _fill = rt::make<platform::BitmapData>(this->width, this->height, true, 0);
    } else {
        canvas = rt::make<platform::Sprite>();
        _scrollRect->addChild(canvas);
    }
    set_color(0xFFFFFFFF);
    // Must be set before set_zoom, because margins are measured against initialZoom. A new camera
    // at zoom 2 then gets a margin of 0.5 * width * (2 - 2) / 2 = 0 and shows its full width.
    initialZoom = zoom == 0 ? defaultZoom : zoom;
    set_zoom(zoom);
    updateScrollRect();
    // setScale leaves the flash offset alone, and the one worked out by the size setters used the
    // earlier initialZoom. It is redone here, and the sprite position after it, since that adds
    // the offset.
    updateFlashOffset();
    updateFlashSpritePosition();
    updateInternalSpritePositions();
    // Without a camera front end to ask, the background is opaque black.
    bgColor = OrbG::cameras ? OrbG::cameras->get_bgColor() : 0xFF000000;
}

// Changes the scale but not `zoom`, which set_zoom records. The totals come first because the
// bitmap scale and the canvas placement read them: a scale of 2 on a stage scale of 1.5 gives a
// total of 3. Neither argument may be 0, as the margins divide by them.
void OrbCamera::setScale(double x, double y) {
    scaleX = x;
    scaleY = y;
    totalScaleX = scaleX * stageScaleX();
    totalScaleY = scaleY * stageScaleY();
    if (OrbG::renderBlit) {
        updateBlitMatrix();
        if (_flashBitmap) {
            // The blit matrix already contains the camera's scale, so while it is in use the
            // bitmap takes only the initial zoom and the stage scale; with the total scale the
            // zoom would count twice.
            _flashBitmap->scaleX = _useBlitMatrix ? initialZoom * stageScaleX() : totalScaleX;
            _flashBitmap->scaleY = _useBlitMatrix ? initialZoom * stageScaleY() : totalScaleY;
        }
    }
    calcMarginX();
    calcMarginY();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
}

// Returns the zoom that took effect, not the argument: set_zoom(0) returns defaultZoom. The resize
// signal goes out even when the zoom is the same as before.
double OrbCamera::set_zoom(double value) {
    zoom = value == 0 ? defaultZoom : value;
    setScale(zoom, zoom);
    return zoom;
}

int32_t OrbCamera::set_width(int32_t value) { return resizeAxis(width, value, &OrbCamera::calcMarginX); }
int32_t OrbCamera::set_height(int32_t value) { return resizeAxis(height, value, &OrbCamera::calcMarginY); }

// `size` refers to the width or height member itself, and calcMargin is the margin method of the
// same axis. A value that is not positive, or equals the present size, changes nothing and sends
// no signal, yet it is still returned: set_width(-5) gives -5 while width stays. The size is
// stored first because every later step reads it.
int32_t OrbCamera::resizeAxis(int32_t& size, int32_t value, void (OrbCamera::*calcMargin)()) {
    if (value > 0 && value != size) {
        size = value;
        (this->*calcMargin)();
        updateFlashOffset();
        updateScrollRect();
        updateInternalSpritePositions();
        dispatchResized();
    }
    return value;
}

// When both sizes change, the resize signal is sent twice, and listeners to the first one still
// see the old height.
void OrbCamera::setSize(int32_t width, int32_t height) {
    set_width(width);
    set_height(height);
}

// Moves the view on the stage, not what it looks at: `scroll` is untouched.
double OrbCamera::set_x(double value) {
    x = value;
    updateFlashSpritePosition();
    return value;
}

double OrbCamera::set_y(double value) {
    y = value;
    updateFlashSpritePosition();
    return value;
}

void OrbCamera::setPosition(double x, double y) {
    set_x(x);
    set_y(y);
}

// Passing the present scales again makes setScale rebuild the totals, margins and clip rectangle
// from the current stage scale. flashSprite itself takes the new offset at the next update.
void OrbCamera::onResize() {
    updateFlashOffset();
    setScale(scaleX, scaleY);
}

// The strip hidden on each side, in unscaled units. With width 1280, scale 2 and initialZoom 1 it
// is 0.5 * 1280 * (2 - 1) / 2 = 320, which leaves 640 of the width in view. It is negative when
// the scale is below initialZoom, as more than the width is then shown.
void OrbCamera::calcMarginX() { viewMarginX = 0.5 * width * (scaleX - initialZoom) / scaleX; }
void OrbCamera::calcMarginY() { viewMarginY = 0.5 * height * (scaleY - initialZoom) / scaleY; }

// Sizes the clip by initialZoom rather than the current scale, so zooming changes what is seen and
// not the area covered. Width 1280 at initialZoom 1 and stage scale 1.5 gives a clip 1920 wide,
// placed at -960, which puts its centre on flashSprite's origin.
void OrbCamera::updateScrollRect() {
    if (!_scrollRect || !_scrollRect->scrollRect) return;
    platform::Rectangle& clip = *_scrollRect->scrollRect;
    clip = {0, 0, width * initialZoom * stageScaleX(), height * initialZoom * stageScaleY()};
    _scrollRect->x = -0.5 * clip.width;
    _scrollRect->y = -0.5 * clip.height;
}

// Half the clip's size, the same figure that updateScrollRect shifts the clip back by. The two
// must keep matching or the view drifts from x and y.
void OrbCamera::updateFlashOffset() {
    _flashOffset->x = width * 0.5 * stageScaleX() * initialZoom;
    _flashOffset->y = height * 0.5 * stageScaleY() * initialZoom;
}

void OrbCamera::updateFlashSpritePosition() {
    if (!flashSprite) return;
    flashSprite->x = x * stageScaleX() + _flashOffset->x;
    flashSprite->y = y * stageScaleY() + _flashOffset->y;
}

// The canvas is moved back by the hidden margin in stage units, so zooming keeps the centre in
// place. Width 1280, scale 2, initialZoom 1 and stage scale 1 give -640, the margin of 320 times
// the scale. Without a canvas only the bitmap is reset.
void OrbCamera::updateInternalSpritePositions() {
    if (_flashBitmap) {
        _flashBitmap->x = 0;
        _flashBitmap->y = 0;
    }
    if (!canvas) return;
    canvas->x = -0.5 * width * (scaleX - initialZoom) * stageScaleX();
    canvas->y = -0.5 * height * (scaleY - initialZoom) * stageScaleY();
    canvas->scaleX = totalScaleX;
    canvas->scaleY = totalScaleY;
}

// The margin is in unscaled units, so the shift has to come before the scaling. With a margin of
// -400 and a scale of 0.5, x 0 goes to (0 + 400) * 0.5 = 200 and x 800 to 600, which centres the
// smaller picture in a width of 800.
void OrbCamera::updateBlitMatrix() {
    _blitMatrix->identity();
    _blitMatrix->translate(-viewMarginX, -viewMarginY);
    _blitMatrix->scale(scaleX, scaleY);
    // One axis scaled below initialZoom is enough to switch the matrix on for both.
    _useBlitMatrix = scaleX < initialZoom || scaleY < initialZoom;
}

// The field is clamped but the return value is not: set_alpha(1.5) stores 1 and returns 1.5.
double OrbCamera::set_alpha(double value) {
    alpha = std::clamp(value, 0.0, 1.0);
    // The display object clamps what it shows itself.
    if (platform::DisplayObject* shown = view()) shown->setAlpha(value);
    return value;
}

// Turns the view about its centre, because the clip inside flashSprite is shifted back by half its
// size.
double OrbCamera::set_angle(double value) {
    angle = value;
    flashSprite->rotation = value;
    return value;
}

// Only red, green and blue become multipliers; the top byte is stored in `color` but does not
// affect opacity, which belongs to set_alpha. For example 0xFFFF8000 gives red 1, green 128 / 255,
// about 0.5, and blue 0. The transform is taken by reference, so the writes reach the display
// object directly.
uint32_t OrbCamera::set_color(uint32_t value) {
    color = value;
    platform::DisplayObject* shown = view();
    if (!shown) return value;
    platform::ColorTransform& tint = shown->colorTransform;
    tint.redMultiplier = ((value >> 16) & 0xFF) / 255.0;
    tint.greenMultiplier = ((value >> 8) & 0xFF) / 255.0;
    tint.blueMultiplier = (value & 0xFF) / 255.0;
    return value;
}

// Takes effect at once on the bitmap; with a canvas the flag is just stored here.
bool OrbCamera::set_antialiasing(bool value) {
    if (_flashBitmap) _flashBitmap->smoothing = value;
    return antialiasing = value;
}

// The object that carries alpha and tint: the canvas if there is one, else the bitmap. It is null
// when neither exists, as after destroy, so callers check it. The pointer is borrowed from the
// camera's own reference.
platform::DisplayObject* OrbCamera::view() const {
    if (canvas) return canvas.get();
    return _flashBitmap.get();
}

// Hiding flashSprite hides all that hangs below it. After destroy the sprite is gone and only the
// flag changes.
bool OrbCamera::set_visible(bool value) {
    if (flashSprite) flashSprite->visible = value;
    return OrbBasic::set_visible(value);
}

// Takes over scroll bounds, target and deadzone, but not position, size, zoom or effects. When the
// other camera has no target, this one loses its target and keeps its deadzone. The deadzone is
// copied into a rectangle of its own, so later changes to one camera's do not reach the other.
// Returns this camera for chaining.
OrbCamera* OrbCamera::copyFrom(const rt::Ref<OrbCamera>& camera) {
    const OrbCamera& other = rt::deref(camera);
    setScrollBounds(other.minScrollX, other.maxScrollX, other.minScrollY, other.maxScrollY);
    target = other.target;
    if (target) {
        if (!other.deadzone) {
            deadzone = nullptr;
        } else {
            if (!deadzone) deadzone = OrbRect::get();
            deadzone->copyFrom(other.deadzone);
        }
    }
    return this;
}

// Following runs before updateScroll so that the scroll is settled after the target has been taken
// into account.
void OrbCamera::update(double elapsed) {
    if (target) updateFollow();
    updateScroll();
    updateFlash(elapsed);
    updateFade(elapsed);
    // Handed over anew on each update, so a change of `filters` or `filtersEnabled` shows from the
    // next one, and switching filters off keeps the list.
    flashSprite->filters = filtersEnabled ? filters : rt::Value();
    // Places the sprite from x and y again, dropping any offset it was given since. It comes
    // before updateShake, as the other way round it would overwrite whatever that call does to the
    // position.
    updateFlashSpritePosition();
    updateShake(elapsed);
}

OrbCamera::~OrbCamera() {
    // Each chain is walked and every link cut (a script may have unhooked one of the heads); not
    // back to the reuse lists, which may already be gone when a static camera goes at exit.
    const auto cut = [](rt::Ref<OrbDrawBaseItem> item, rt::Ref<OrbDrawBaseItem> OrbDrawBaseItem::*along) {
        while (item) {
            // The next link is moved out before the item's links are cleared; otherwise the rest
            // of the chain would be lost to the walk.
            rt::Ref<OrbDrawBaseItem> following = std::move((*item).*along);
            item->next = item->nextTyped = nullptr;
            item = std::move(following);
        }
    };
    // These items are cut directly, whether or not a chain still leads to them.
    for (const rt::Ref<OrbDrawBaseItem>& item : drawItems) item->next = item->nextTyped = nullptr;
    // The whole draw stack is linked through `next`, while tiles and triangles each have a chain
    // through `nextTyped`, hence the member pointer passed along.
    cut(std::move(_headOfDrawStack), &OrbDrawBaseItem::next);
    cut(std::move(_headTiles), &OrbDrawBaseItem::nextTyped);
    cut(std::move(_headTriangles), &OrbDrawBaseItem::nextTyped);
}

// Detaches children before dropping the references. Each removal first checks the parent, because
// scripts can reach these objects and may have moved them elsewhere. The camera is not usable for
// drawing afterwards, though setting x or y still works and only stores the number.
void OrbCamera::destroy() {
    if (flashSprite && _scrollRect && _scrollRect->parent() == flashSprite.get()) flashSprite->removeChild(_scrollRect.get());
    if (_scrollRect && canvas && canvas->parent() == _scrollRect.get()) _scrollRect->removeChild(canvas.get());
    if (canvas) {
        while (canvas->numChildren() > 0) canvas->removeChildAt(0);
        canvas = nullptr;
    }
    clearDrawStack();
    if (_scrollRect && _flashBitmap && _flashBitmap->parent() == _scrollRect.get()) _scrollRect->removeChild(_flashBitmap.get());
    if (screen) screen->destroy();
    screen = nullptr;
    buffer = nullptr;
    _flashBitmap = nullptr;
    if (_fill) _fill->dispose();
    _fill = nullptr;
    _blitMatrix = nullptr;
    _helperMatrix = nullptr;
    _helperPoint = nullptr;
    _bounds = nullptr;
    // scroll and targetOffset come from a pool and go back to it, as does the deadzone below.
    // Clearing the reference right away keeps a second call from returning the same point twice.
    for (rt::Ref<OrbBasePoint>* point : {&scroll, &targetOffset}) {
        if (*point) (*point)->put();
        *point = nullptr;
    }
    if (deadzone) deadzone->put();
    deadzone = nullptr;
    target = nullptr;
    flashSprite = nullptr;
    _scrollRect = nullptr;
    _flashRect = nullptr;
    _flashPoint = nullptr;
    // Drops the callbacks without calling them, so an effect cut short here never reports its end
    // and nothing the callbacks hold is kept alive.
    _fxFlashComplete = _fxFadeComplete = _fxShakeComplete = rt::Value();
    // Left to the end: it marks the camera as no longer existing once its own parts are released.
    OrbBasic::destroy();
}

// A camera is what objects draw to and has no cameras itself. The four inherited accessors throw,
// so that a mistaken camera.camera is noticed instead of quietly yielding the default camera.
rt::Ref<OrbCamera> OrbCamera::get_camera() { throw rt::Error(rt::Value(std::string("don't reference camera.camera"))); }
rt::Ref<OrbCamera> OrbCamera::set_camera(rt::Ref<OrbCamera>) {
    throw rt::Error(rt::Value(std::string("don't reference camera.camera")));
}
rt::Ref<rt::Array> OrbCamera::get_cameras() { throw rt::Error(rt::Value(std::string("don't reference camera.cameras"))); }
rt::Ref<rt::Array> OrbCamera::set_cameras(rt::Ref<rt::Array>) {
    throw rt::Error(rt::Value(std::string("don't reference camera.cameras")));
}

// With no camera front end the change goes unannounced.
void OrbCamera::dispatchResized() {
    if (OrbG::cameras) OrbG::cameras->cameraResized->dispatch1(rt::Value(this));
}

// Entries with a setter route script writes through it, so that dependent state follows. Plain
// fields such as scaleX or viewMarginX are written as they are, with nothing recomputed; scripts
// that want the scale applied call setScale.
RT_REFLECT(OrbCamera, "orb.OrbCamera", OrbBasic) {
    r.construct([](rt::Args a) {
        return rt::make<OrbCamera>(a.num(0), a.num(1), a.integer(2), a.integer(3), a.num(4));
    });
    r.property("x", &OrbCamera::x, nullptr, &OrbCamera::set_x);
    r.property("y", &OrbCamera::y, nullptr, &OrbCamera::set_y);
    r.field("scaleX", &OrbCamera::scaleX);
    r.field("scaleY", &OrbCamera::scaleY);
    r.field("totalScaleX", &OrbCamera::totalScaleX);
    r.field("totalScaleY", &OrbCamera::totalScaleY);
    r.field("style", &OrbCamera::style);
    r.field("target", &OrbCamera::target);
    r.field("targetOffset", &OrbCamera::targetOffset);
    r.property("followLerp", &OrbCamera::followLerp, nullptr, &OrbCamera::set_followLerp);
    r.field("deadzone", &OrbCamera::deadzone);
    r.field("minScrollX", &OrbCamera::minScrollX);
    r.field("maxScrollX", &OrbCamera::maxScrollX);
    r.field("minScrollY", &OrbCamera::minScrollY);
    r.field("maxScrollY", &OrbCamera::maxScrollY);
    r.field("scroll", &OrbCamera::scroll);
    r.field("buffer", &OrbCamera::buffer);
    r.field("bgColor", &OrbCamera::bgColor);
    r.field("screen", &OrbCamera::screen);
    r.field("useBgAlphaBlending", &OrbCamera::useBgAlphaBlending);
    r.field("flashSprite", &OrbCamera::flashSprite);
    r.field("pixelPerfectRender", &OrbCamera::pixelPerfectRender);
    r.field("pixelPerfectShake", &OrbCamera::pixelPerfectShake);
    r.property("width", &OrbCamera::width, nullptr, &OrbCamera::set_width);
    r.property("height", &OrbCamera::height, nullptr, &OrbCamera::set_height);
    r.property("zoom", &OrbCamera::zoom, nullptr, &OrbCamera::set_zoom);
    r.field("viewMarginX", &OrbCamera::viewMarginX);
    r.field("viewMarginY", &OrbCamera::viewMarginY);
    r.property("viewOffsetX", &OrbCamera::get_viewOffsetX, &OrbCamera::set_viewOffsetX);
    r.property("viewOffsetY", &OrbCamera::get_viewOffsetY, &OrbCamera::set_viewOffsetY);
    // From here to viewBottom there is a getter and no setter: these values are derived from
    // others.
    r.property("viewOffsetWidth", &OrbCamera::get_viewOffsetWidth);
    r.property("viewOffsetHeight", &OrbCamera::get_viewOffsetHeight);
    r.property("viewMarginLeft", &OrbCamera::get_viewMarginLeft);
    r.property("viewMarginTop", &OrbCamera::get_viewMarginTop);
    r.property("viewMarginRight", &OrbCamera::get_viewMarginRight);
    r.property("viewMarginBottom", &OrbCamera::get_viewMarginBottom);
    r.property("viewWidth", &OrbCamera::get_viewWidth);
    r.property("viewHeight", &OrbCamera::get_viewHeight);
    r.property("viewX", &OrbCamera::get_viewX);
    r.property("viewY", &OrbCamera::get_viewY);
    r.property("viewLeft", &OrbCamera::get_viewLeft);
    r.property("viewTop", &OrbCamera::get_viewTop);
    r.property("viewRight", &OrbCamera::get_viewRight);
    r.property("viewBottom", &OrbCamera::get_viewBottom);
    r.field("_blitMatrix", &OrbCamera::_blitMatrix);
    r.field("_useBlitMatrix", &OrbCamera::_useBlitMatrix);
    r.property("alpha", &OrbCamera::alpha, nullptr, &OrbCamera::set_alpha);
    r.property("angle", &OrbCamera::angle, nullptr, &OrbCamera::set_angle);
    r.property("color", &OrbCamera::color, nullptr, &OrbCamera::set_color);
    r.property("antialiasing", &OrbCamera::antialiasing, nullptr, &OrbCamera::set_antialiasing);
    r.field("followLead", &OrbCamera::followLead);
    r.field("filtersEnabled", &OrbCamera::filtersEnabled);
    r.field("_flashRect", &OrbCamera::_flashRect);
    r.field("_flashPoint", &OrbCamera::_flashPoint);
    r.field("_flashOffset", &OrbCamera::_flashOffset);
    r.field("_fxFlashColor", &OrbCamera::_fxFlashColor);
    r.field("_fxFlashDuration", &OrbCamera::_fxFlashDuration);
    r.field("_fxFlashAlpha", &OrbCamera::_fxFlashAlpha);
    r.field("_fxFadeColor", &OrbCamera::_fxFadeColor);
    r.field("_lastTargetPosition", &OrbCamera::_lastTargetPosition);
    r.field("_scrollTarget", &OrbCamera::_scrollTarget);
    r.field("_fxFadeDuration", &OrbCamera::_fxFadeDuration);
    r.field("_fxFadeIn", &OrbCamera::_fxFadeIn);
    r.field("_fxFadeAlpha", &OrbCamera::_fxFadeAlpha);
    r.field("_fxShakeIntensity", &OrbCamera::_fxShakeIntensity);
    r.field("_fxShakeDuration", &OrbCamera::_fxShakeDuration);
    r.field("_fxShakeAxes", &OrbCamera::_fxShakeAxes);
    r.field("_point", &OrbCamera::_point);
    r.field("filters", &OrbCamera::filters);
    r.property("_filters", &OrbCamera::get__filters, &OrbCamera::set__filters);
    r.field("initialZoom", &OrbCamera::initialZoom);
    r.field("_fill", &OrbCamera::_fill);
    r.field("_flashBitmap", &OrbCamera::_flashBitmap);
    r.field("_scrollRect", &OrbCamera::_scrollRect);
    r.field("_bounds", &OrbCamera::_bounds);
    r.field("canvas", &OrbCamera::canvas);
    r.field("_helperMatrix", &OrbCamera::_helperMatrix);
    r.field("_helperPoint", &OrbCamera::_helperPoint);
    r.field("_currentDrawItem", &OrbCamera::_currentDrawItem);
    r.field("_headOfDrawStack", &OrbCamera::_headOfDrawStack);
    r.field("_headTiles", &OrbCamera::_headTiles);
    r.field("_headTriangles", &OrbCamera::_headTriangles);
    // Completion callbacks are reachable by name but stay out of the field list.
    r.functionField("_fxFlashComplete", &OrbCamera::_fxFlashComplete);
    r.functionField("_fxFadeComplete", &OrbCamera::_fxFadeComplete);
    r.functionField("_fxShakeComplete", &OrbCamera::_fxShakeComplete);
    r.property("camera", &OrbCamera::get_camera, &OrbCamera::set_camera);
    r.property("cameras", &OrbCamera::get_cameras, &OrbCamera::set_cameras);

    r.method("setScale", &OrbCamera::setScale);
    r.method("setSize", &OrbCamera::setSize);
    r.method("setPosition", &OrbCamera::setPosition, {0.0, 0.0});
    r.method("onResize", &OrbCamera::onResize);
    r.method("calcMarginX", &OrbCamera::calcMarginX);
    r.method("calcMarginY", &OrbCamera::calcMarginY);
    r.method("calcOffsetX", &OrbCamera::calcOffsetX);
    r.method("calcOffsetY", &OrbCamera::calcOffsetY);
    r.method("updateScrollRect", &OrbCamera::updateScrollRect);
    r.method("updateFlashOffset", &OrbCamera::updateFlashOffset);
    r.method("updateFlashSpritePosition", &OrbCamera::updateFlashSpritePosition);
    r.method("updateInternalSpritePositions", &OrbCamera::updateInternalSpritePositions);
    r.method("updateBlitMatrix", &OrbCamera::updateBlitMatrix);
    r.method("checkResize", &OrbCamera::checkResize);
    r.method("copyFrom", &OrbCamera::copyFrom);
    r.method("update", &OrbCamera::update);
    r.method("destroy", &OrbCamera::destroy);

    r.method("follow", &OrbCamera::follow, {rt::Value(), rt::Value()});
    r.method("snapToTarget", &OrbCamera::snapToTarget);
    r.method("focusOn", &OrbCamera::focusOn);
    r.method("setScrollBounds", &OrbCamera::setScrollBounds);
    r.method("setScrollBoundsRect", &OrbCamera::setScrollBoundsRect, {0.0, 0.0, 0.0, 0.0, false});
    r.method("bindScrollPos", &OrbCamera::bindScrollPos);
    r.method("updateScroll", &OrbCamera::updateScroll);
    r.method("updateFollow", &OrbCamera::updateFollow);

    // The colour defaults are cast to signed 32-bit integers: opaque white 0xFFFFFFFF becomes -1
    // with the same bits.
    r.method("flash", &OrbCamera::flash, {rt::Value(static_cast<int32_t>(0xFFFFFFFFu)), 1.0, rt::Value(), false});
    r.method("fade", &OrbCamera::fade, {rt::Value(static_cast<int32_t>(0xFF000000u)), 1.0, false, rt::Value(), false});
    r.method("shake", &OrbCamera::shake, {0.05, 0.5, rt::Value(), true, rt::Value()});
    r.method("stopFX", &OrbCamera::stopFX);
    r.method("completeFade", &OrbCamera::completeFade);
    r.method("updateFlash", &OrbCamera::updateFlash);
    r.method("updateFade", &OrbCamera::updateFade);
    r.method("updateShake", &OrbCamera::updateShake);
    r.method("drawFX", &OrbCamera::drawFX);
    r.method("fill", &OrbCamera::fill, {true, 1.0, rt::Value()});
    r.method("setFilters", &OrbCamera::setFilters);

    r.method("getViewMarginRect", &OrbCamera::getViewMarginRect, {rt::Value()});
    // A second script name for the method registered just above; both calls give the same
    // rectangle.
    r.method("getViewRect", &OrbCamera::getViewMarginRect, {rt::Value()});
    r.method("containsPoint", &OrbCamera::containsPoint, {0.0, 0.0});
    r.method("containsRect", &OrbCamera::containsRect);
    r.method("transformPoint", &OrbCamera::transformPoint);
    r.method("transformVector", &OrbCamera::transformVector);
    r.method("transformRect", &OrbCamera::transformRect);
    r.method("transformObject", &OrbCamera::transformObject);

    r.method("drawPixels", &OrbCamera::drawPixels, {rt::Value(), rt::Value(), false, rt::Value()});
    r.method("copyPixels", &OrbCamera::copyPixels, {rt::Value(), rt::Value(), false, rt::Value()});
    r.method("startQuadBatch", &OrbCamera::startQuadBatch, {false, rt::Value(), false, rt::Value()});
    // Script arrays arrive as vectors.
    r.method("drawTriangles",
             [](OrbCamera* camera, const rt::Ref<OrbGraphic>& graphic, const std::vector<double>& vertices,
                const std::vector<int32_t>& indices, const std::vector<double>& uvtData,
                const std::vector<int32_t>& colors, OrbBasePoint* position, std::optional<platform::BlendMode> blend,
                bool repeat, bool smoothing, const platform::ColorTransform* transform,
                const rt::Ref<OrbGraphicsShader>& shader) {
                 camera->drawTriangles(graphic, vertices, indices, uvtData, colors, position, blend, repeat,
                                       smoothing, transform, shader);
             },
             {rt::Value(), rt::Value(), rt::Value(), false, false, rt::Value(), rt::Value()});
    r.method("startTrianglesBatch", &OrbCamera::startTrianglesBatch,
             {false, false, rt::Value(), false, rt::Value()});
    r.method("getNewDrawTrianglesItem", &OrbCamera::getNewDrawTrianglesItem,
             {false, false, rt::Value(), false, rt::Value()});
    r.method("clearDrawStack", &OrbCamera::clearDrawStack);
    r.method("render", &OrbCamera::render);

    r.staticField("defaultZoom", &OrbCamera::defaultZoom);
    r.staticField("_defaultCameras", &OrbCamera::_defaultCameras);
    r.staticField("_storageTilesHead", &OrbCamera::_storageTilesHead);
    r.staticField("_storageTrianglesHead", &OrbCamera::_storageTrianglesHead);
    r.staticField("drawVertices", &OrbCamera::drawVertices);
    r.staticField("trianglesSprite", &OrbCamera::trianglesSprite);
    r.staticField("renderPoint", &OrbCamera::renderPoint);
    r.staticField("renderRect", &OrbCamera::renderRect);
    // Leads to the same array as the `_defaultCameras` field, but through the accessors.
    r.staticProperty("defaultCameras", &OrbCamera::_defaultCameras, &OrbCamera::get_defaultCameras,
                     &OrbCamera::set_defaultCameras);
}
