/*
 * Draws the logo straight on the stage, advances it by timers and ends in a state switch. `create`
 * saves and overrides the global settings, fills the three step arrays, starts one timer for each
 * entry of `kTimes` and places the display objects. Each timer calls `timerCallback`, which moves
 * `_curPart` on; the last step starts two tweens, and the emblem's tween calls `complete`.
 * `startOutro` or `destroy` puts the settings back through `restore`, and whether the emblem is
 * still on the stage tells `destroy` if that remains to be done.
 */
#include "orb/system/OrbSplash.h"

#include <span>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "platform/display/Stage.h"
#include "platform/text/TextFormat.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

// Read once, in `create`: a change made later does not stop a jingle that is already playing.
bool OrbSplash::muted = false;

namespace {

constexpr const char* kEngineName = "Orb Engine";
// Seconds after `create`, in rising order. A timer does not say which step it stands for,
// `timerCallback` just counts, so only the rising order gives piece i its time i.
constexpr double kTimes[] = {0.041, 0.184, 0.334, 0.495, 0.636};
// In the order of `painters`, with the same values the draw methods fill with; a colour changed
// here alone would make the name differ from its piece.
constexpr uint32_t kColors[] = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
// The fade starts with the last step, so it ends about 0.636 + 3.0 = 3.636 seconds after `create`.
constexpr double kFadeSeconds = 3.0;

// One solid piece of the emblem: an outline of points (x, y) around the emblem's centre.
void fillPiece(platform::Graphics& gfx, uint32_t rgb, std::span<const double> points) {
    gfx.beginFill(rgb, 1.0);
    gfx.moveTo(points[0], points[1]);
    // Takes the numbers in pairs after the first point: 12 numbers give one move and five lines.
    // An odd number at the end is left out, but `points` needs at least the first pair.
    for (size_t i = 2; i + 1 < points.size(); i += 2) gfx.lineTo(points[i], points[i + 1]);
    gfx.endFill();
}

rt::Value record(std::initializer_list<std::pair<rt::Name, rt::Value>> fields) {
    auto made = rt::make<rt::Record>();
    for (const auto& [name, value] : fields) made->set(name, value);
    return rt::Value(made);
}

}  // namespace

OrbSplash::OrbSplash(NextState next) : nextState(std::move(next)) {}

void OrbSplash::create() {
    // Each setting is saved before it is overwritten, since `restore` has nothing else to put
    // back.
    _cachedBgColor = OrbG::cameras->get_bgColor();
    OrbG::cameras->set_bgColor(0xFF000000);
    _cachedTimestep = OrbG::fixedTimestep;
    OrbG::fixedTimestep = false;
    _cachedAutoPause = OrbG::autoPause;
    OrbG::autoPause = false;
    OrbG::keys->enabled = false;

    _times = rt::make<rt::Array>();
    _colors = rt::make<rt::Array>();
    _functions = rt::make<rt::Array>();
    void (OrbSplash::*const painters[])() = {&OrbSplash::drawGreen, &OrbSplash::drawYellow, &OrbSplash::drawRed,
                                             &OrbSplash::drawBlue, &OrbSplash::drawLightBlue};
    // The colours are below 0x01000000, so they fit a signed integer and come back unchanged in
    // `timerCallback`.
    for (size_t i = 0; i < std::size(kTimes); ++i) {
        _times->push(rt::Value(kTimes[i]));
        _colors->push(rt::Value(int32_t(kColors[i])));
        // The painters belong to the splash, so they do not keep it alive.
        _functions->push(rt::Value(rt::makeFunction("paint", 0, [this, paint = painters[i]](std::span<const rt::Value>) {
            (this->*paint)();
            return rt::Value();
        })));
    }
    // One function serves all the timers. It holds a reference to the splash, which therefore
    // lives at least as long as a timer holds the function.
    const rt::Ref<OrbSplash> self(this);
    const rt::Value step(rt::makeFunction("timerCallback", 1, [self](std::span<const rt::Value> args) {
        self->timerCallback(args.empty() ? rt::Value() : args[0]);
        return rt::Value();
    }));
    for (const double time : kTimes) rt::make<OrbTimer>()->start(time, step);

    platform::Stage* stage = OrbG::get_stage();
    const int32_t stageWidth = stage->stageWidth();
    const int32_t stageHeight = stage->stageHeight();
    _sprite = rt::make<platform::Sprite>();
    stage->addChild(_sprite);
    _gfx = _sprite->graphics();

    _text = rt::make<platform::TextField>();
    _text->selectable = false;
    _text->embedFonts = true;
    auto format = rt::make<platform::TextFormat>(OrbAssets::FONT_DEFAULT, 16.0, 0xFFFFFFu);
    format->align = platform::TextFormatAlign::CENTER;
    _text->setDefaultTextFormat(format);
    _text->setText(kEngineName);
    stage->addChild(_text);

    // Sets the first position and scale; it must follow the making of both display objects, or
    // `onResize` would return before placing them.
    onResize(stageWidth, stageHeight);

    if (!muted) {
        // Without the jingle's asset the splash runs silently.
        if (auto jingle = OrbG::sound->load(rt::Value(OrbAssets::getSound("orb/sounds/orb")))) jingle->play();
    }
}

// `_curPart` is the step to show and the count of steps done. The fourth call leaves it at 4 and
// returns; the fifth paints index 4, raises it to 5 and goes on to the fades.
void OrbSplash::timerCallback(const rt::Value&) {
    rt::callValue(_functions ? _functions->get(_curPart) : rt::Value());
    _text->setTextColor(uint32_t(_colors->get(_curPart).toInt()));
    _text->setText(kEngineName);
    if (++_curPart != int32_t(std::size(kTimes))) return;

    const rt::Ref<OrbSplash> self(this);
    const rt::Value ease = OrbEase::byName("quadOut");
    const rt::Value onFaded(rt::makeFunction("complete", 1, [self](std::span<const rt::Value>) {
        self->complete();
        return rt::Value();
    }));
    // Only the emblem's tween reports its end. Both fades last equally long, and a second
    // `onComplete` would request the state switch twice.
    OrbTween::tween(rt::Value(_sprite), record({{"alpha", rt::Value(0)}}), kFadeSeconds,
                    record({{"ease", ease}, {"onComplete", onFaded}}));
    OrbTween::tween(rt::Value(_text), record({{"alpha", rt::Value(0)}}), kFadeSeconds, record({{"ease", ease}}));
}

void OrbSplash::complete() { OrbG::switchState(nextState); }

void OrbSplash::onResize(int32_t width, int32_t height) {
    OrbState::onResize(width, height);
    // Nothing to place before `create` or after `destroy`.
    if (!_sprite || !_text) return;
    // With a 1280 by 720 stage and a scale of 2, the emblem's centre lies at (640, 360 - 40 = 320)
    // and the name's top at 320 + 160 = 480. The name's width is set to 1280 / 2 = 640, which its
    // own scale brings back to 1280.
    const double sx = OrbG::game->scaleX, sy = OrbG::game->scaleY;
    _sprite->x = width * 0.5;
    _sprite->y = height * 0.5 - 20 * sy;
    _text->setWidth(width / sx);
    _text->x = 0;
    _text->y = _sprite->y + 80 * sy;
    _text->scaleX = sx;
    _sprite->scaleX = sx;
    _text->scaleY = sy;
    _sprite->scaleY = sy;
}

// Needs `_sprite` and `_text` still set to take them off the stage, so it has to run before
// `destroy` drops them. Removing the emblem also marks the work as done.
void OrbSplash::restore() {
    OrbG::cameras->set_bgColor(_cachedBgColor);
    OrbG::fixedTimestep = _cachedTimestep;
    OrbG::autoPause = _cachedAutoPause;
    OrbG::keys->enabled = true;
    for (platform::DisplayObject* shown : {static_cast<platform::DisplayObject*>(_sprite.get()),
                                           static_cast<platform::DisplayObject*>(_text.get())})
        if (shown && shown->parent()) shown->parent()->removeChild(shown);
}

void OrbSplash::startOutro(const rt::Value& onOutroComplete) {
    // Comes before the base call, which may complete the outro at once; whatever follows then
    // finds the settings already restored.
    restore();
    OrbState::startOutro(onOutroComplete);
}

void OrbSplash::destroy() {
    // A game reset leaves without the outro: what the splash changed is undone all the same.
    if (_sprite && _sprite->parent()) restore();
    // From here on `onResize` places nothing.
    _sprite = nullptr;
    _gfx = nullptr;
    _text = nullptr;
    _times = nullptr;
    _colors = nullptr;
    _functions = nullptr;
    OrbState::destroy();
}

// The middle piece: nine points, the last repeating the first to close the outline. Its four
// slanted edges are shared with the corner pieces, so a point moved here has to move there too.
void OrbSplash::drawGreen() {
    constexpr double points[] = {0, -37, 1, -37, 37, 0, 37, 1, 1, 37, 0, 37, -37, 1, -37, 0, 0, -37};
    fillPiece(*_gfx, 0x00B922, points);
}

void OrbSplash::drawYellow() {
    // The upper left corner of a square reaching from -50 to 50; the edge from (0, -37) to (-37,
    // 0) is the green piece's.
    constexpr double points[] = {-50, -50, -25, -50, 0, -37, -37, 0, -50, -25, -50, -50};
    fillPiece(*_gfx, 0xFFC132, points);
}

void OrbSplash::drawRed() {
    constexpr double points[] = {50, -50, 25, -50, 1, -37, 37, 0, 50, -25, 50, -50};
    fillPiece(*_gfx, 0xF5274E, points);
}

void OrbSplash::drawBlue() {
    constexpr double points[] = {-50, 50, -25, 50, 0, 37, -37, 1, -50, 25, -50, 50};
    fillPiece(*_gfx, 0x3641FF, points);
}

void OrbSplash::drawLightBlue() {
    constexpr double points[] = {50, 50, 25, 50, 1, 37, 37, 1, 50, 25, 50, 50};
    fillPiece(*_gfx, 0x04CDFB, points);
}

// `restore` is not registered, so by name it is reached only through `startOutro` and `destroy`.
RT_REFLECT(OrbSplash, "orb.system.OrbSplash", OrbState) {
    r.construct([](rt::Args a) { return rt::make<OrbSplash>(NextState(a.value(0))); });
    r.field("_sprite", &OrbSplash::_sprite);
    r.field("_gfx", &OrbSplash::_gfx);
    r.field("_text", &OrbSplash::_text);
    r.field("_times", &OrbSplash::_times);
    r.field("_colors", &OrbSplash::_colors);
    r.field("_functions", &OrbSplash::_functions);
    r.field("_curPart", &OrbSplash::_curPart);
    r.field("_cachedBgColor", &OrbSplash::_cachedBgColor);
    r.field("_cachedTimestep", &OrbSplash::_cachedTimestep);
    r.field("_cachedAutoPause", &OrbSplash::_cachedAutoPause);
    r.field("nextState", &OrbSplash::nextState);
    r.staticField("muted", &OrbSplash::muted);
    r.method("create", &OrbSplash::create);
    r.method("destroy", &OrbSplash::destroy);
    r.method("onResize", &OrbSplash::onResize);
    r.method("startOutro", &OrbSplash::startOutro);
    r.method("timerCallback", &OrbSplash::timerCallback, {rt::Value()});
    r.method("complete", &OrbSplash::complete);
    r.method("drawGreen", &OrbSplash::drawGreen);
    r.method("drawYellow", &OrbSplash::drawYellow);
    r.method("drawRed", &OrbSplash::drawRed);
    r.method("drawBlue", &OrbSplash::drawBlue);
    r.method("drawLightBlue", &OrbSplash::drawLightBlue);
}
