/*
 * Builds one sprite when the effect is constructed, then on each start sets a single property of
 * it and tweens that property to its end value. The direction in the transition data is read
 * twice: by the constructor to choose the picture, and by start to choose the property and its two
 * ends. The two must agree, since the path is worked out from the size and layout of the picture.
 * The completion handler goes into the data's option record, leads through finishTween to the base
 * class's delayed finish, and is taken out again by destroy.
 */
#include "orb/addons/transition/TransitionFade.h"

#include <cmath>

#include "orb/OrbG.h"
#include "orb/addons/transition/GraphicDiagonalGradient.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbGradient.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

// Also the first part of the key for the stretched copy, whose added size keeps the two apart in
// the cache.
constexpr const char* kGradientPath = "orb/images/transitions/diagonal_gradient.png";

// The graphic's pixels where the band's fading half goes: the gradient replaces them, alpha
// included.
void paintGradient(OrbSprite& sprite, const platform::BitmapData& gradient, double x, double y) {
    sprite.get_pixels()->copyPixels(gradient, gradient.rect(), {x, y});
}

}  // namespace

TransitionFade::TransitionFade(rt::Ref<TransitionData> data) : TransitionEffect(std::move(data)) {
    back = makeSprite(_data->direction->x, _data->direction->y, _data->region);
    // A scroll factor of 0 keeps the cover fixed to the screen while the camera scrolls.
    back->scrollFactor->set(0, 0);
    add(back.get());
}

// The colour is written as a signed number: 0xFF000000 gives a key that starts with
// "transition-16777216x".
std::string TransitionFade::getBitmapKey(double dirX, double dirY, uint32_t color) {
    return "transition" + std::to_string(int32_t(color)) + "x" + rt::Value(dirX).toString() + "y" +
           rt::Value(dirY).toString();
}

rt::Ref<OrbSprite> TransitionFade::makeSprite(double dirX, double dirY, const rt::Ref<OrbRect>& region) {
    auto sprite = rt::make<OrbSprite>(region->x, region->y);
    sprite->set_antialiasing(false);
    const uint32_t color = _data->color;
    const std::string key = getBitmapKey(dirX, dirY, color);
    const OrbGradient::Colors colors = {color, 0x00000000};
    // One pixel scaled up to the region, in whole units because of the truncation.
    if (dirX == 0 && dirY == 0) {
        sprite->makeGraphic(1, 1, color, false, key);
        sprite->scale->set(std::trunc(region->width), std::trunc(region->height));
        sprite->updateHitbox();
    } else if (dirX == 0) {
        // With a region 720 high the bitmap is 1 by 1440 and the gradient covers 720 rows, from
        // row 720 for a downward direction and from row 0 otherwise. The solid half is then the
        // one that lies over the screen at the covering end of the slide.
        sprite->makeGraphic(1, int32_t(2 * region->height), color, false, key);
        auto gradient = OrbGradient::createGradientBitmapData(1, uint32_t(region->height), colors, 1, dirY > 0 ? 90 : 270);
        paintGradient(*sprite, *gradient, 0, dirY > 0 ? region->height : 0);
        sprite->scale->set(region->width, 1);
        // setTweenValues takes its distances from the sprite's width and height, so these must
        // follow the scale first.
        sprite->updateHitbox();
    } else if (dirY == 0) {
        sprite->makeGraphic(int32_t(2 * region->width), 1, color, false, key);
        auto gradient = OrbGradient::createGradientBitmapData(uint32_t(region->width), 1, colors, 1, dirX > 0 ? 0 : 180);
        paintGradient(*sprite, *gradient, dirX > 0 ? region->width : 0, 0);
        sprite->scale->set(1, region->height);
        sprite->updateHitbox();
    } else {
        // Tint and mirroring are set on the sprite, so one cached picture serves all colours and
        // all four diagonals.
        sprite->loadGraphic(rt::Value(getGradient()));
        sprite->set_color(color);
        sprite->set_flipX(dirX < 0);
        sprite->set_flipY(dirY < 0);
    }
    return sprite;
}

rt::Ref<OrbGraphic> TransitionFade::getGradient() {
    rt::Ref<OrbGraphic> source = OrbG::bitmap->add(rt::Value(kGradientPath));
    // Without the asset library the same picture comes from the program itself.
    if (!source) source = OrbGraphic::fromClass(rt::Value(GraphicDiagonalGradient::staticClass()));
    const std::string key = std::string(kGradientPath) + ":" + std::to_string(OrbG::width) + "x" + std::to_string(OrbG::height);
    if (rt::Ref<OrbGraphic> cached = OrbG::bitmap->get(key)) return cached;
    // A game of 1280 by 720 gets a picture of 3200 by 720.
    const int32_t width = int32_t(std::floor(OrbG::width * 2.5));
    // Starts fully transparent, so the gradient's own alpha is what remains after drawing.
    auto stretched = rt::make<platform::BitmapData>(width, OrbG::height, true, 0x00000000);
    platform::Matrix matrix;
    matrix.scale(double(width) / source->bitmap->width(), double(OrbG::height) / source->bitmap->height());
    stretched->draw(*source->bitmap, matrix, true);
    rt::Ref<OrbGraphic> graphic = OrbG::bitmap->add(rt::Value(stretched), false, key);
    // Keeps the picture cached when no sprite uses it, otherwise the lookup above would miss and
    // the next fade would stretch it again.
    graphic->persist = true;
    graphic->set_destroyOnNoUse(false);
    return graphic;
}

void TransitionFade::start(int32_t status) {
    TransitionEffect::start(status);
    auto values = rt::make<rt::Record>();
    // The sprite must stand at its start value before the tween is created below.
    setTweenValues(status == TransitionStatus::IN, _data->direction->x, _data->direction->y, back, rt::Value(values));
    // Options that are null or not a record are replaced in the data itself, so the new record
    // stays there after this effect.
    if (!_data->tweenOptions.as<rt::Record>()) _data->tweenOptions = rt::Value(rt::make<rt::Record>());
    rt::Ref<TransitionFade> self(this);
    // A call without arguments still finishes the transition, as finishTween does not look at the
    // tween.
    _onTweenComplete = rt::Value(rt::makeFunction("finishTween", 1, [self](std::span<const rt::Value> args) {
        self->finishTween(rt::Ref<OrbTween>(args.empty() ? nullptr : args[0].as<OrbTween>()));
        return rt::Value();
    }));
    _data->tweenOptions.as<rt::Record>()->set("onComplete", _onTweenComplete);
    OrbTween::tween(rt::Value(back), rt::Value(values), _data->duration, _data->tweenOptions);
}

void TransitionFade::setTweenValues(bool isIn, double dirX, double dirY, const rt::Ref<OrbSprite>& sprite,
                                    const rt::Value& values) {
    const double w = back->get_width(), h = back->get_height();
    const double W = OrbG::width, H = OrbG::height;
    auto* record = values.as<rt::Record>();
    // Start value, end value: the covering move when in, the uncovering one otherwise.
    const auto move = [&](const char* property, double covered, double away) {
        const double from = isIn ? away : covered, to = isIn ? covered : away;
        rt::setProperty(rt::Value(sprite), property, rt::Value(from));
        record->set(property, rt::Value(to));
    };
    // The order of the tests matters: a leftward diagonal must be caught before the plain leftward
    // case. In a game 1280 wide, direction (-1, 0) with a band of 2560 runs between -1280
    // (covered) and 1280 (away). Direction (-1, 1) with the gradient of 3200 runs between -1920
    // and 1280. Rightward directions, straight or diagonal, run between 0 and minus the width.
    if (dirX == 0 && dirY == 0) move("alpha", 1, 0);
    else if (dirX > 0) move("x", 0, -w);
    else if (dirX < 0 && dirY != 0) move("x", W - w, W);
    else if (dirX < 0) move("x", -w / 2, W);
    else if (dirY > 0) move("y", 0, -h);
    else move("y", -h / 2, H);
}

void TransitionFade::finishTween(rt::Ref<OrbTween>) { delayThenFinish(); }

void TransitionFade::destroy() {
    // The handler holds this effect: left in the shared options it would keep it alive.
    auto* options = _data ? _data->tweenOptions.as<rt::Record>() : nullptr;
    // Removed only while it is still this effect's handler, so one that another effect has since
    // put there survives.
    if (options && !_onTweenComplete.isNull() && options->get("onComplete") == _onTweenComplete)
        options->set("onComplete", {});
    _onTweenComplete = {};
    TransitionEffect::destroy();
    back = nullptr;
}

RT_REFLECT(TransitionFade, "orb.addons.transition.TransitionFade", TransitionEffect) {
    r.construct([](rt::Args a) { return rt::make<TransitionFade>(rt::Ref(a.object<TransitionData>(0))); });
    r.field("back", &TransitionFade::back);
    r.method("makeSprite", &TransitionFade::makeSprite);
    r.method("getGradient", &TransitionFade::getGradient);
    r.method("finishTween", &TransitionFade::finishTween);
    r.method("getBitmapKey", &TransitionFade::getBitmapKey);
    r.method("setTweenValues", &TransitionFade::setTweenValues);
}
