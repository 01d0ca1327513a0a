/*
 * Builds and animates the loading screen for the frame loop of the base class. create measures the
 * stage and stacks the pictures in one doubled buffer, update sets the bar, the text and the fades
 * from the progress alone, and destroy takes the buffer apart. update dereferences what create
 * made, so it must not run before create or after destroy; the base class's onEnterFrame keeps
 * that order.
 */
#include "orb/system/OrbPreloader.h"

#include <random>
#include <string>

#include "orb/OrbG.h"
#include "orb/system/GraphicLogoCorners.h"
#include "orb/system/GraphicLogoLight.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/OrbVersion.h"
#include "platform/display/Stage.h"
#include "platform/text/TextFormat.h"
#include "runtime/Function.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

// A value in [0, 1) for the flicker.
double flicker() {
    // Seeded once, at the first call; later calls go on drawing from the same sequence.
    static std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0, 1)(engine);
}

// Wraps class information as a value, the form createBitmap takes.
rt::Value classValue(const rt::ClassInfo* info) { return rt::Value(static_cast<const rt::Object*>(info)); }

}  // namespace

OrbPreloader::OrbPreloader(double minDisplayTime) : OrbBasePreloader(minDisplayTime) {}

rt::Ref<platform::Sprite> OrbPreloader::makeLogo() {
    auto logo = rt::make<platform::Sprite>();
    OrbAssets::drawLogo(logo->graphics());
    // Relative to the drawing area: a _height of 240 gives 240 / 8 * 0.04 = 1.2. The scale comes
    // before the centring, which needs the logo's final size.
    logo->scaleX = logo->scaleY = _height / 8.0 * 0.04;
    logo->x = (_width - logo->width()) / 2;
    logo->y = (_height - logo->height()) / 2;
    return logo;
}

void OrbPreloader::create() {
    _buffer = rt::make<platform::Sprite>();
    _buffer->scaleX = _buffer->scaleY = 2;
    addChild(_buffer);
    // The drawing area is in the buffer's units: a 640 by 480 stage at scale 2 gives 320 by 240,
    // fractions dropped. This comes before the pictures and makeLogo, which are sized from it, and
    // needs the preloader to be on the stage already.
    _width = int32_t(rt::deref(stage()).stageWidth() / _buffer->scaleX);
    _height = int32_t(stage()->stageHeight() / _buffer->scaleY);

    // Later children lie over earlier ones, so the opaque field goes in first and the scan lines
    // last.
    _buffer->addChild(rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(_width, _height, false, 0x00345E)));

    // createBitmap runs the callback before it returns, so the light already has its size and
    // place when it joins the buffer.
    auto light = createBitmap(classValue(GraphicLogoLight::staticClass()),
                              rt::Value(rt::makeFunction("place", 1, [this](std::span<const rt::Value> args) {
                                  auto* bitmap = args[0].as<platform::Bitmap>();
                                  bitmap->setWidth(_height);
                                  bitmap->setHeight(_height);
                                  bitmap->x = (_width - bitmap->width()) / 2;
                                  return rt::Value();
                              })));
    light->smoothing = true;
    _buffer->addChild(light);

    // One pixel wide, so that update can use scaleX as the bar's width in pixels.
    _bmpBar = rt::make<platform::Bitmap>(rt::make<platform::BitmapData>(1, 7, false, 0x5F6AFF));
    _bmpBar->x = 4;
    // The bar is 7 high, so starting 11 above the bottom leaves a margin of 4, the same as on its
    // left.
    _bmpBar->y = _height - 11;
    _buffer->addChild(_bmpBar);

    _text = rt::make<platform::TextField>();
    _text->setDefaultTextFormat(rt::make<platform::TextFormat>(OrbAssets::FONT_DEFAULT, 8.0, 0x5F6AFFu));
    _text->embedFonts = true;
    _text->selectable = false;
    _text->multiline = false;
    _text->x = 2;
    _text->y = _bmpBar->y - 11;
    _text->setWidth(200);
    _buffer->addChild(_text);

    _logo = makeLogo();
    _buffer->addChild(_logo);
    // A second emblem over the first, so that update can fade the glow apart from the emblem
    // itself.
    _logoGlow = makeLogo();
    _logoGlow->blendMode = platform::BlendMode::SCREEN;
    _buffer->addChild(_logoGlow);

    auto corners = createBitmap(classValue(GraphicLogoCorners::staticClass()),
                                rt::Value(rt::makeFunction("fit", 1, [this](std::span<const rt::Value> args) {
                                    auto* bitmap = args[0].as<platform::Bitmap>();
                                    bitmap->setWidth(_width);
                                    bitmap->setHeight(_height);
                                    return rt::Value();
                                })));
    corners->smoothing = true;
    _buffer->addChild(corners);

    auto lines = rt::make<platform::BitmapData>(_width, _height, false, 0xFFFFFF);
    lines->lock();
    // Rows 0, 2, 4 and so on turn black and the odd rows stay white; the overlay at quarter
    // strength makes faint stripes of them.
    for (int y = 0; y < _height; y += 2) lines->fillRect({0, double(y), double(_width), 1}, 0xFF000000);
    lines->unlock();
    auto scanLines = rt::make<platform::Bitmap>(lines);
    scanLines->blendMode = platform::BlendMode::OVERLAY;
    scanLines->setAlpha(0.25);
    _buffer->addChild(scanLines);

    OrbBasePreloader::create();
}

// The base class calls this even when it made no screen, so the buffer may be null here.
void OrbPreloader::destroy() {
    if (_buffer) {
        // A buffer a script put in the field may not be a child of the preloader.
        if (_buffer->parent() == this) removeChild(_buffer.get());
        // The stage may go on holding the buffer as what the pointer was last over, until the
        // pointer moves; its pictures (two of them the screen's size) are let go now all the same.
        while (_buffer->numChildren() > 0) _buffer->removeChildAt(_buffer->numChildren() - 1);
    }
    _buffer = nullptr;
    _bmpBar = nullptr;
    _text = nullptr;
    _logo = nullptr;
    _logoGlow = nullptr;
    OrbBasePreloader::destroy();
}

void OrbPreloader::update(double percent) {
    // The full bar leaves 4 on either side: with a _width of 320 it is 312 long at 1 and 156 at
    // 0.5.
    _bmpBar->scaleX = percent * (double(_width) - 8);
    _text->setText(OrbG::VERSION->toString() + " " + std::to_string(rt::saturate<int32_t>(percent * 100)) + "%");
    // The first matching band decides, so exactly 0.1 belongs to the second. From 0.7 to 0.8, and
    // at exactly 0.9, no branch matches and the alphas keep their last values.
    if (percent < 0.1) {
        _logoGlow->setAlpha(0);
        _logo->setAlpha(0);
    } else if (percent < 0.15) {
        _logoGlow->setAlpha(flicker());
        _logo->setAlpha(0);
    } else if (percent < 0.2) {
        _logoGlow->setAlpha(0);
        _logo->setAlpha(0);
    } else if (percent < 0.25) {
        _logoGlow->setAlpha(0);
        _logo->setAlpha(flicker());
    } else if (percent < 0.7) {
        // The ramp crosses 0 at 0.45 and is near 0.55 when this band ends.
        _logoGlow->setAlpha((percent - 0.45) / 0.45);
        _logo->setAlpha(1);
    } else if (percent > 0.8 && percent < 0.9) {
        _logoGlow->setAlpha(1 - (percent - 0.8) / 0.1);
        _logo->setAlpha(0);
    } else if (percent > 0.9) {
        // Fading the buffer fades its children with it: 0.95 gives about half, 1 gives nothing
        // visible.
        _buffer->setAlpha(1 - (percent - 0.9) / 0.1);
    }
}

RT_REFLECT(OrbPreloader, "orb.system.OrbPreloader", OrbBasePreloader) {
    r.construct([](rt::Args a) { return rt::make<OrbPreloader>(a.num(0)); });
    r.field("_buffer", &OrbPreloader::_buffer);
    r.field("_bmpBar", &OrbPreloader::_bmpBar);
    r.field("_text", &OrbPreloader::_text);
    r.field("_logo", &OrbPreloader::_logo);
    r.field("_logoGlow", &OrbPreloader::_logoGlow);
    r.method("create", &OrbPreloader::create);
    r.method("destroy", &OrbPreloader::destroy);
    r.method("update", &OrbPreloader::update);
}
