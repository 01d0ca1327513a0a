/*
 * Loads, swaps and releases what a sprite shows, and exposes the sprite to scripts. A successful
 * load passes through `set_frames`, which drops the old animations, moves the use count to the new
 * graphic, picks the first frame and resizes the hitbox to it. Hitbox, baked angle and animations
 * must therefore be set after that call, never before. `set_frame` then either copies the chosen
 * frame into `_frame` at once or leaves the copy owed until it is needed. `destroy` undoes the
 * work of `initVars`, and the reflection table at the end routes script writes through the setters
 * where a write has side effects.
 */
#include "orb/OrbSprite.h"

#include <algorithm>
#include <string>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/util/OrbBitmapDataUtil.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Record.h"

bool OrbSprite::defaultAntialiasing = false;

// The base gets `NoInit`, so the real work waits for `constructSprite`, where the sprite's own
// `initVars` and setters are reached.
OrbSprite::OrbSprite(double x, double y, const rt::Value& graphic) : OrbObject(rt::NoInit{}) {
    constructSprite(x, y, graphic);
}

// For subclasses: nothing is set up here, so the subclass has to call `constructSprite` at the end
// of its own constructor before the sprite is used.
OrbSprite::OrbSprite(rt::NoInit) : OrbObject(rt::NoInit{}) {}

// A sprite freed without `destroy` (one a script made and dropped) gives up its use of its
// graphic all the same: the cache's next clearing of unused graphics frees one only it used,
// which would otherwise be counted in use for good. The graphic alone is touched, never the
// cache, which may be gone when the last sprites go at the process's exit.
OrbSprite::~OrbSprite() {
    // `destroy` leaves `graphic` null through `set_graphic`, so a sprite that was destroyed first
    // doesn't lower the count a second time.
    if (graphic) graphic->useCount = rt::saturatingAdd(graphic->useCount, -1);
}

void OrbSprite::constructSprite(double x, double y, const rt::Value& graphic) {
    // Must come first: it runs `initVars`, which makes the animation controller, the points and
    // the rectangles that loading a graphic dereferences. The size starts at 0 by 0 and stays so
    // when no graphic is given.
    construct(x, y, 0, 0);
    set_useFramePixels(OrbG::renderBlit);
    if (!graphic.isNull()) loadGraphic(graphic);
}

rt::Ref<OrbAnimationController> OrbSprite::newAnimationController() {
    return rt::make<OrbAnimationController>(this);
}

// The pooled points made here are owned by the sprite and go back in `destroy`. Members marked
// with `makeWhenUsed` cost nothing until something first reads them. The two rectangles are made
// at once because `resetSize` and `resetHelpers` write to them on every load.
void OrbSprite::initVars() {
    OrbObject::initVars();
    animation = newAnimationController();
    _flashPoint.makeWhenUsed();
    _flashRect = rt::make<platform::RectangleObject>();
    _flashRect2 = rt::make<platform::RectangleObject>();
    _flashPointZero.makeWhenUsed();
    offset = OrbBasePoint::get();
    origin = OrbBasePoint::get();
    scale = OrbBasePoint::get(1, 1);
    _halfSize = OrbBasePoint::get();
    _matrix.makeWhenUsed();
    colorTransform.makeWhenUsed();
    _scaledOrigin.makeWhenUsed();
}

void OrbSprite::destroy() {
    OrbObject::destroy();
    // The controller goes before the frames do: with `animation` null, `set_frames(nullptr)`
    // further down skips its calls into it.
    if (animation) animation->destroy();
    animation = nullptr;
    for (auto* point : {&offset, &origin, &scale, &_halfSize}) {
        if (*point) (*point)->put();
        *point = nullptr;
    }
    // `peek` doesn't create the point, so a sprite that never used it doesn't make one just to
    // hand it back.
    if (OrbBasePoint* scratch = _scaledOrigin.peek()) scratch->put();
    _scaledOrigin = nullptr;
    if (framePixels) framePixels->dispose();
    framePixels = nullptr;
    _flashPoint = nullptr;
    _flashRect = nullptr;
    _flashRect2 = nullptr;
    _flashPointZero = nullptr;
    _matrix = nullptr;
    colorTransform = nullptr;
    set_blend(std::nullopt);
    // Clears `frames` before asking for a null frame, so `set_frame` finds no collection to fall
    // back on and returns before it would touch the points already released above. It also gives
    // up the use of the graphic.
    set_frames(nullptr);
    set_graphic(nullptr);
    if (_frame) _frame->destroy();
    _frame = nullptr;
    // `set_frame(nullptr)` returns without touching an owed copy, so the reference to its source
    // frame is let go here.
    owedFrameOf_ = nullptr;
    dropFrameGraphic();
    shader = nullptr;
}

// The copy shares the frames collection and takes over animations, baked angle, antialiasing and
// clip rectangle. Position, scale and colour aren't carried over.
rt::Ref<OrbSprite> OrbSprite::clone() {
    auto copy = rt::make<OrbSprite>();
    copy->loadGraphicFromSprite(this);
    return copy;
}

OrbSprite* OrbSprite::loadGraphicFromSprite(rt::Ref<OrbSprite> sprite) {
    OrbSprite& source = rt::deref(sprite);
    // Resets `bakedRotationAngle` to 0, destroys this sprite's animations and sizes the hitbox to
    // the frame. The baked angle, hitbox and animations are copied afterwards for that reason.
    set_frames(source.frames);
    bakedRotationAngle = source.bakedRotationAngle;
    // A prerotated sprite may have a hitbox smaller than its cell, so the source's size replaces
    // the frame size that `set_frames` has just applied.
    if (bakedRotationAngle > 0) {
        set_width(source.get_width());
        set_height(source.get_height());
        centerOffsets();
    }
    set_antialiasing(source.antialiasing);
    rt::deref(animation).copyFrom(source.animation.get());
    graphicLoaded();
    set_clipRect(source.clipRect);
    return this;
}

namespace {

// Warns that a requested frame side exceeds the graphic's.
void warnLarger(const char* name, int32_t size, const char* side, int32_t graphicSize) {
    // Reads, for a 100 pixel request on a 64 pixel wide graphic, "frameWidth:100 is larger than
    // the graphic's width:64". It only reports: the caller goes on with the requested size.
    OrbG::log->warn(rt::Value(std::string(name) + ":" + std::to_string(size) + " is larger than the graphic's " +
                              side + ":" + std::to_string(graphicSize)));
}

}  // namespace

OrbSprite* OrbSprite::loadGraphic(const rt::Value& source, bool animated, int32_t frameWidth, int32_t frameHeight,
                                  bool unique, std::optional<std::string> key) {
    const rt::Ref<OrbGraphic> loaded = OrbG::bitmap->add(source, unique, std::move(key));
    // A failed load leaves the sprite with the frames, animations and hitbox it had.
    if (!loaded) return this;

    // Zero means "work it out". An animated 64x16 strip gives min(16, 64) = 16, so cells as wide
    // as the strip is high. A tall 16x64 one gives min(64, 16) = 16, so the cell never gets wider
    // than the graphic. A still image uses its full width.
    if (frameWidth == 0) {
        frameWidth = std::min(animated ? loaded->height : loaded->width, loaded->width);
    } else if (frameWidth > loaded->width) {
        warnLarger("frameWidth", frameWidth, "width", loaded->width);
    }
    // Depends on `frameWidth` being settled already: an animated sheet defaults to square cells,
    // limited by the graphic's height. The 64x16 strip ends with 16x16 cells, four in a row.
    if (frameHeight == 0) {
        frameHeight = std::min(animated ? frameWidth : loaded->height, loaded->height);
    } else if (frameHeight > loaded->height) {
        warnLarger("frameHeight", frameHeight, "height", loaded->height);
    }

    if (animated) {
        set_frames(OrbTileFrames::fromGraphic(loaded, OrbBasePoint::get(frameWidth, frameHeight)));
    } else {
        set_frames(loaded->get_imageFrame());
    }
    return this;
}

OrbSprite* OrbSprite::loadRotatedGraphic(const rt::Value& source, int32_t rotations, int32_t frameIndex,
                                         bool antialiasing, bool autoBuffer, std::optional<std::string> key) {
    const rt::Ref<OrbGraphic> brushGraphic = OrbG::bitmap->add(source, false, std::move(key));
    if (!brushGraphic) return this;
    // A sheet needs at least one cell, and the angle between cells must stay finite.
    rotations = std::max(rotations, 1);
    // From here on `brush` is the image to turn, and `sheetKey` grows with each choice that was
    // made, so that a sheet generated earlier can be found again in the cache.
    rt::Ref<platform::BitmapData> brush = brushGraphic->bitmap;
    std::string sheetKey = brushGraphic->key.value_or("null");

    if (frameIndex >= 0) {
        // One square frame of a horizontal strip.
        const int32_t side = brush->height();
        // A 128x32 strip holds 128 / 32 = 4 cells, so index 5 wraps to 1 and the copy starts at x
        // = 32. The height test avoids dividing by zero. Wrapping before the index joins the key
        // lets 5 and 1 share one sheet.
        const int32_t count = side > 0 ? brush->width() / side : 0;
        if (count != 0 && frameIndex >= count) frameIndex %= count;
        sheetKey += ":" + std::to_string(frameIndex);
        auto cell = rt::make<platform::BitmapData>(side, side, true, 0);
        cell->copyPixels(*brush, {double(frameIndex) * side, 0, double(side), double(side)}, {0, 0});
        brush = cell;
    }
    sheetKey += ":" + std::to_string(rotations) + ":" + (autoBuffer ? "true" : "false");

    // Generating the turned copies is the costly step, so it runs only when the cache has no sheet
    // under this key.
    rt::Ref<OrbGraphic> sheet = OrbG::bitmap->get(sheetKey);
    if (!sheet) {
        sheet = OrbGraphic::fromBitmapData(OrbBitmapDataUtil::generateRotations(*brush, rotations, antialiasing, autoBuffer),
                                           false, sheetKey);
    }
    // The cell is a square on the longer side, enlarged by half when buffered so that turned
    // corners have room: a 32x20 brush gets 32x32 cells, or 48x48 with `autoBuffer`. It must match
    // the layout that `generateRotations` produced.
    int32_t cellSide = std::max(brush->width(), brush->height());
    if (autoBuffer) cellSide = rt::toInt32(cellSide * 1.5);
    set_frames(OrbTileFrames::fromGraphic(sheet, OrbBasePoint::get(cellSide, cellSide)));
    if (autoBuffer) {
        // The hitbox keeps the unturned size inside the larger cell.
        set_width(brush->width());
        set_height(brush->height());
        centerOffsets();
    }
    // Set after `set_frames`, which zeroes it. 16 rotations give 22.5 degrees between cells. The
    // prerotated animation also has to wait, since `set_frames` destroys existing animations.
    bakedRotationAngle = 360.0 / rotations;
    rt::deref(animation).createPrerotated();
    return this;
}

// Paints the frame into a graphic of its own and turns that. The key joins the parent's key with
// the frame's name, or with its rectangle when unnamed, so a repeated call finds the painted
// graphic. Index -1 makes the whole image the brush.
OrbSprite* OrbSprite::loadRotatedFrame(rt::Ref<OrbFrame> source, int32_t rotations, bool antialiasing,
                                       bool autoBuffer) {
    const OrbFrame& brush = rt::deref(source);
    const std::string key = (brush.parent ? brush.parent->key.value_or("null") : "null") + ":" +
                            (brush.name ? *brush.name : brush.frame->toString());
    rt::Ref<OrbGraphic> graphic = OrbG::bitmap->get(key);
    if (!graphic) graphic = OrbGraphic::fromBitmapData(brush.paint(), false, key);
    return loadRotatedGraphic(rt::Value(graphic), rotations, -1, antialiasing, autoBuffer);
}

// Goes through `set_frames` like a loaded image, so animations are dropped and the hitbox becomes
// that of the new image.
OrbSprite* OrbSprite::makeGraphic(int32_t width, int32_t height, uint32_t color, bool unique,
                                  std::optional<std::string> key) {
    set_frames(OrbG::bitmap->create(width, height, color, unique, std::move(key))->get_imageFrame());
    return this;
}

// With `saveAnimations` the existing animations go on over the new frames, so the new collection
// should hold matching frames at the same indices.
OrbSprite* OrbSprite::setFrames(rt::Ref<OrbFramesCollection> value, bool saveAnimations) {
    if (!saveAnimations) {
        set_frames(value);
        return this;
    }
    OrbAnimationController& controller = rt::deref(animation);
    // The map is taken away while the frames change, so that nothing in it is destroyed.
    const rt::Ref<rt::StringMap> animations = controller._animations;
    // The playing state is read before the swap, because `set_frames` resets the frame index to 0.
    const int32_t frameIndex = controller.frameIndex;
    const rt::Ref<OrbAnimation> current = controller._curAnim;
    const bool reversed = current && current->reversed;
    const int32_t currentFrame = current ? current->curFrame : 0;
    const std::optional<std::string> name = current ? current->name : std::nullopt;
    controller._animations = nullptr;
    set_frames(value);
    // An index beyond the new collection gives null from `frameAt`, which `set_frame` turns into
    // the first frame.
    set_frame(frameAt(frameIndex));
    controller._animations = animations;
    if (current) controller.play(name, false, reversed, currentFrame);
    return this;
}

// Brings everything derived from the frame and graphic up to date. The frame size comes first,
// since the hitbox is taken from it. A hitbox set by hand is overwritten here.
void OrbSprite::resetHelpers() {
    resetFrameSize();
    resetSizeFromFrame();
    _flashRect2->x = 0;
    _flashRect2->y = 0;
    if (graphic) {
        _flashRect2->width = graphic->width;
        _flashRect2->height = graphic->height;
    }
    centerOrigin();
    // Blitting draws from `framePixels`, so these are rebuilt at once and not left to the next
    // draw.
    if (OrbG::renderBlit) {
        dirty = true;
        updateFramePixels();
    }
}

// Runs the whole of `set_frame` again for the current frame, renewing sizes and the working copy.
void OrbSprite::resetFrame() { set_frame(frame); }

// A destroyed sprite has neither rectangle nor half size: sizing it is a script error.
void OrbSprite::resetSize() { rt::deref(_flashRect).setTo(0, 0, frameWidth, frameHeight); }

void OrbSprite::resetFrameSize() {
    // Without a usable frame the former size stays, and only the half size and rectangle are
    // recomputed from it. A 33 pixel wide frame has a half width of 16.5.
    if (frame && !frame->destroyed()) {
        frameWidth = rt::toInt32(frame->sourceSize->x);
        frameHeight = rt::toInt32(frame->sourceSize->y);
    }
    rt::deref(_halfSize).set(0.5 * frameWidth, 0.5 * frameHeight);
    resetSize();
}

// Uses the virtual setters and the unscaled frame size, so `scale` has no part in the result.
void OrbSprite::resetSizeFromFrame() {
    set_width(frameWidth);
    set_height(frameHeight);
}

// Spares a sprite without an image a failing load on each check. If the miss was noted at library
// change 3, loading is skipped while the count is still 3, the sprite has no graphic and the cache
// lacks the key. When errors are raised by the log, the load is attempted every time.
bool OrbSprite::placeholderStillMissing() const {
    static const std::string key = PLACEHOLDER_KEY;
    return _placeholderMissingAt == static_cast<int64_t>(platform::Assets::libraryChanges()) && !graphic &&
           !OrbG::bitmap->get(key) && !LogFrontEnd::raises(LogStyle::ERROR);
}

void OrbSprite::replaceEmptyFrame() {
    if (!hasDrawnFrame()) {
        if (placeholderStillMissing()) return;
        loadGraphic(rt::Value(PLACEHOLDER_KEY));
        const bool missing = !hasDrawnFrame() && !graphic && !platform::Assets::exists(PLACEHOLDER_KEY);
        // Remembers the library state of a failed load. The value -1 means that no miss is on
        // record, so the next check tries to load.
        _placeholderMissingAt = missing ? static_cast<int64_t>(platform::Assets::libraryChanges()) : -1;
    } else if (graphic && graphic->get_isDestroyed()) {
        // The hitbox survives the swap to the placeholder.
        const double oldWidth = get_width();
        // Both sizes are read before the load, because loading resizes the hitbox to the
        // placeholder's frame.
        const double oldHeight = get_height();
        OrbG::log->error(rt::Value("Cannot render a destroyed graphic, the placeholder image will be used instead"));
        loadGraphic(rt::Value(PLACEHOLDER_KEY));
        set_width(oldWidth);
        set_height(oldHeight);
    }
}

// Null means "the first frame" while a collection has frames. Otherwise the sprite is left without
// a frame and null is returned, with `dirty` and `_frame` untouched.
rt::Ref<OrbFrame> OrbSprite::set_frame(rt::Ref<OrbFrame> value) {
    frame = value;
    if (value) {
        resetFrameSize();
    } else if (frames && get_numFrames() > 0) {
        frame = frames->frames.front();
    } else {
        return nullptr;
    }
    dirty = true;
    if (OrbG::renderTile) dropFrameGraphic();
    // Clipping needs its result now, so it is never owed. Otherwise only the source is noted, and
    // several frame changes between two draws cost one copy. The old `_frame` is passed along in
    // both cases. Until an owed copy is settled, `_frame` still holds the earlier frame.
    if (clipRect || !framesCopiedWhenDrawn) {
        owedFrameOf_ = nullptr;
        _frame = clipRect ? frame->clipTo(clipRect, _frame) : frame->copyTo(_frame);
    } else {
        owedFrameOf_ = frame;
    }
    return frame;
}

// Call only while a copy is owed: the source is dereferenced without a test.
void OrbSprite::copyOwedFrame() {
    // Taken first: the copy is owed no more, whatever copying does.
    const rt::Ref<OrbFrame> source = std::move(owedFrameOf_);
    _frame = source->copyTo(_frame);
}

rt::Ref<OrbGraphic> OrbSprite::set_graphic(rt::Ref<OrbGraphic> value) {
    // Setting the same graphic again must not change the count, as one sprite stands for one use.
    if (value == graphic) return value;
    if (value) value->incrementUseCount();
    // Kept alive until stored over: lowering its count may destroy it.
    const rt::Ref<OrbGraphic> old = graphic;
    if (old) old->decrementUseCount();
    graphic = value;
    return value;
}

rt::Ref<OrbFramesCollection> OrbSprite::set_frames(rt::Ref<OrbFramesCollection> value) {
    if (animation) animation->destroyAnimations();
    if (value) {
        set_graphic(value->parent.get());
        // Stored before `set_frame`, whose null case reads `frames`. An empty collection thus
        // leaves `frame` null, and the size stays as it was.
        frames = value;
        set_frame(value->frames.empty() ? nullptr : value->frames.front());
        resetHelpers();
        // A new collection isn't prerotated unless the caller says so afterwards, as
        // `loadRotatedGraphic` does.
        bakedRotationAngle = 0;
        if (animation) animation->set_frameIndex(0);
        graphicLoaded();
    } else {
        frames = nullptr;
        set_frame(nullptr);
        set_graphic(nullptr);
    }
    return value;
}

// Null for a missing collection or an index out of range, so callers can pass any index.
rt::Ref<OrbFrame> OrbSprite::frameAt(int32_t index) const {
    const bool inside = frames && index >= 0 && index < get_numFrames();
    return inside ? frames->frames[static_cast<size_t>(index)] : nullptr;
}

// After `setFacingFlip(LEFT, true, false)`, facing LEFT sets `flipX` to true and `flipY` to false.
// A direction without an entry changes `facing` and leaves both flips as they are.
int32_t OrbSprite::set_facing(int32_t direction) {
    // An unused table is empty.
    const rt::IntMap* flipping = _facingFlip.peek();
    const rt::Value entry = flipping ? flipping->get(direction) : rt::Value();
    if (const rt::Record* flips = entry.asRecord()) {
        set_flipX(flips->get("x").toBool());
        set_flipY(flips->get("y").toBool());
    }
    return facing = direction;
}

bool OrbSprite::set_flipX(bool value) {
    if (OrbG::renderTile) _facingHorizontalMult = value ? -1 : 1;
    // Keeps an earlier pending redraw: setting an unchanged value neither marks the sprite dirty
    // nor clears the mark.
    dirty = flipX != value || dirty;
    return flipX = value;
}

bool OrbSprite::set_flipY(bool value) {
    if (OrbG::renderTile) _facingVerticalMult = value ? -1 : 1;
    dirty = flipY != value || dirty;
    return flipY = value;
}

// Only records the pair. The current flips change at the next `set_facing` with this direction,
// even if the sprite already faces that way.
void OrbSprite::setFacingFlip(int32_t direction, bool flipX, bool flipY) {
    _facingFlip->set(direction, rt::Value(rt::make<rt::Record>(
                                    std::initializer_list<std::pair<rt::Name, rt::Value>>{{"x", flipX}, {"y", flipY}})));
}

// A member whose setter does more than store is registered as a property with that setter, so that
// script writes keep counts, sizes and `dirty` in step. Registering it as a plain field would
// bypass this.
RT_REFLECT(OrbSprite, "orb.OrbSprite", OrbObject) {
    r.construct([](rt::Args a) { return rt::make<OrbSprite>(a.num(0), a.num(1), a.value(2)); });
    r.field("animation", &OrbSprite::animation);
    r.field("framePixels", &OrbSprite::framePixels);
    r.property("useFramePixels", &OrbSprite::useFramePixels, nullptr, &OrbSprite::set_useFramePixels);
    r.property("antialiasing", &OrbSprite::antialiasing, nullptr, &OrbSprite::set_antialiasing);
    r.field("dirty", &OrbSprite::dirty);
    r.property("pixels", &OrbSprite::get_pixels, &OrbSprite::set_pixels);
    r.property("frame", &OrbSprite::frame, &OrbSprite::get_frame, &OrbSprite::set_frame);
    r.field("frameWidth", &OrbSprite::frameWidth);
    r.field("frameHeight", &OrbSprite::frameHeight);
    // Has a getter and no setter, because the count follows from `frames`.
    r.property("numFrames", &OrbSprite::get_numFrames);
    r.property("frames", &OrbSprite::frames, &OrbSprite::get_frames, &OrbSprite::set_frames);
    r.property("graphic", &OrbSprite::graphic, &OrbSprite::get_graphic, &OrbSprite::set_graphic);
    r.field("bakedRotationAngle", &OrbSprite::bakedRotationAngle);
    r.property("alpha", &OrbSprite::alpha, nullptr, &OrbSprite::set_alpha);
    r.property("facing", &OrbSprite::facing, nullptr, &OrbSprite::set_facing);
    r.property("flipX", &OrbSprite::flipX, nullptr, &OrbSprite::set_flipX);
    r.property("flipY", &OrbSprite::flipY, nullptr, &OrbSprite::set_flipY);
    r.field("origin", &OrbSprite::origin);
    r.field("offset", &OrbSprite::offset);
    r.field("scale", &OrbSprite::scale);
    r.property("blend", &OrbSprite::blend, nullptr, &OrbSprite::set_blend);
    r.property("color", &OrbSprite::color, nullptr, &OrbSprite::set_color);
    r.field("colorTransform", &OrbSprite::colorTransform);
    r.field("useColorTransform", &OrbSprite::useColorTransform);
    r.property("clipRect", &OrbSprite::clipRect, nullptr, &OrbSprite::set_clipRect);
    r.field("shader", &OrbSprite::shader);
    // Registered with `settleFrame` because the copy may still be owed when a script reads it.
    r.field("_frame", &OrbSprite::_frame, &OrbSprite::settleFrame);
    r.property("_frameGraphic", &OrbSprite::_frameGraphic, nullptr, &OrbSprite::set_frameGraphic);
    r.field("_facingHorizontalMult", &OrbSprite::_facingHorizontalMult);
    r.field("_facingVerticalMult", &OrbSprite::_facingVerticalMult);
    r.field("_flashPoint", &OrbSprite::_flashPoint);
    r.field("_flashRect", &OrbSprite::_flashRect);
    r.field("_flashRect2", &OrbSprite::_flashRect2);
    r.field("_flashPointZero", &OrbSprite::_flashPointZero);
    r.field("_matrix", &OrbSprite::_matrix);
    r.field("_halfSize", &OrbSprite::_halfSize);
    r.field("_scaledOrigin", &OrbSprite::_scaledOrigin);
    r.field("_sinAngle", &OrbSprite::_sinAngle);
    r.field("_cosAngle", &OrbSprite::_cosAngle);
    r.field("_angleChanged", &OrbSprite::_angleChanged);
    r.field("_facingFlip", &OrbSprite::_facingFlip);
    r.staticField("defaultAntialiasing", &OrbSprite::defaultAntialiasing);

    // Stands for an omitted optional argument. The lists below give defaults for the trailing
    // parameters, so `loadGraphic` still requires its source, and their order must follow the C++
    // signatures.
    const rt::Value none;
    r.method("initVars", &OrbSprite::initVars);
    r.method("destroy", &OrbSprite::destroy);
    r.method("clone", &OrbSprite::clone);
    r.method("loadGraphicFromSprite", &OrbSprite::loadGraphicFromSprite);
    r.method("loadGraphic", &OrbSprite::loadGraphic, {false, 0, 0, false, none});
    r.method("loadRotatedGraphic", &OrbSprite::loadRotatedGraphic, {16, -1, false, false, none});
    r.method("loadRotatedFrame", &OrbSprite::loadRotatedFrame, {16, false, false});
    // The cast stores the opaque white default as a signed 32-bit integer, -1, with the same bits
    // as 0xFFFFFFFF.
    r.method("makeGraphic", &OrbSprite::makeGraphic, {rt::Value(static_cast<int32_t>(0xFFFFFFFF)), false, none});
    r.method("setFrames", &OrbSprite::setFrames, {true});
    r.method("resetHelpers", &OrbSprite::resetHelpers);
    r.method("resetFrame", &OrbSprite::resetFrame);
    r.method("resetSize", &OrbSprite::resetSize);
    r.method("resetFrameSize", &OrbSprite::resetFrameSize);
    r.method("resetSizeFromFrame", &OrbSprite::resetSizeFromFrame);
    r.method("graphicLoaded", &OrbSprite::graphicLoaded);
    r.method("checkEmptyFrame", &OrbSprite::checkEmptyFrame);
    r.method("get_numFrames", &OrbSprite::get_numFrames);
    r.method("centerOrigin", &OrbSprite::centerOrigin);
    r.method("centerOffsets", &OrbSprite::centerOffsets, {false});
    r.method("updateHitbox", &OrbSprite::updateHitbox);
    r.method("setGraphicSize", &OrbSprite::setGraphicSize, {0.0, 0.0});
    r.method("getGraphicMidpoint", &OrbSprite::getGraphicMidpoint, {none});
    r.method("getScreenBounds", &OrbSprite::getScreenBounds, {none, none});
    r.method("getRotatedBounds", &OrbSprite::getRotatedBounds, {none});
    r.method("isOnScreen", &OrbSprite::isOnScreen, {none});
    r.method("set_angle", &OrbSprite::set_angle);
    r.method("updateTrig", &OrbSprite::updateTrig);
    r.method("setFacingFlip", &OrbSprite::setFacingFlip);
    r.method("checkFlipX", &OrbSprite::checkFlipX);
    r.method("checkFlipY", &OrbSprite::checkFlipY);
    r.method("update", &OrbSprite::update);
    r.method("updateAnimation", &OrbSprite::updateAnimation);
    r.method("draw", &OrbSprite::draw);
    r.method("isSimpleRender", &OrbSprite::isSimpleRender, {none});
    r.method("isSimpleRenderBlit", &OrbSprite::isSimpleRenderBlit, {none});
    r.method("drawSimple", &OrbSprite::drawSimple);
    r.method("drawComplex", &OrbSprite::drawComplex);
    r.method("drawFrame", &OrbSprite::drawFrame, {false});
    r.method("updateColorTransform", &OrbSprite::updateColorTransform);
    r.method("setColorTransform", &OrbSprite::setColorTransform, {1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0});
    r.method("calcFrame", &OrbSprite::calcFrame, {false});
    r.method("updateFramePixels", &OrbSprite::updateFramePixels);
    r.method("stamp", &OrbSprite::stamp, {0, 0});
    r.method("replaceColor", &OrbSprite::replaceColor, {false});
    r.method("pixelsOverlapPoint", &OrbSprite::pixelsOverlapPoint, {0xFF, none});
    r.method("getPixelAt", &OrbSprite::getPixelAt, {none});
    r.method("getPixelAtScreen", &OrbSprite::getPixelAtScreen, {none});
    r.method("transformWorldToPixels", &OrbSprite::transformWorldToPixels, {none, none});
    r.method("transformScreenToPixels", &OrbSprite::transformScreenToPixels, {none, none});
    r.method("transformWorldToPixelsSimple", &OrbSprite::transformWorldToPixelsSimple, {none});
    r.method("get_pixels", &OrbSprite::get_pixels);
    r.method("set_pixels", &OrbSprite::set_pixels);
    r.method("set_frame", &OrbSprite::set_frame);
    r.method("set_facing", &OrbSprite::set_facing);
    r.method("set_alpha", &OrbSprite::set_alpha);
    r.method("set_color", &OrbSprite::set_color);
    r.method("set_blend", &OrbSprite::set_blend);
    r.method("set_graphic", &OrbSprite::set_graphic);
    r.method("set_clipRect", &OrbSprite::set_clipRect);
    r.method("set_frames", &OrbSprite::set_frames);
    r.method("set_flipX", &OrbSprite::set_flipX);
    r.method("set_flipY", &OrbSprite::set_flipY);
    r.method("set_antialiasing", &OrbSprite::set_antialiasing);
    r.method("set_useFramePixels", &OrbSprite::set_useFramePixels);
}
