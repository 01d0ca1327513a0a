/*
 * Shows an achievement as a box that springs in from above the window, rests and leaves upwards.
 * The constructor draws the background, icon and texts once into the sprite's graphics, then hooks
 * up two listeners: the frame listener drives the movement in `update`, and the stage's resize
 * listener rescales the box. Positions are worked out in game pixels and multiplied by
 * `lastScale`, which every step must share. `destroy` ends the popup by undoing the listeners,
 * releasing the cloned bitmaps and calling the end callback.
 */
#include "objects/AchievementPopup.h"

#include <algorithm>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/text/OrbText.h"
#include "orb/tweens/OrbEase.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "runtime/Function.h"

namespace {

constexpr double kWidth = 420;
constexpr double kHeight = 130;
constexpr double kCorner = 16;
constexpr double kIconAt = 15;
constexpr double kIconSize = 100;
constexpr double kIconBox = 110;
constexpr double kTextX = 130;
constexpr double kNameY = 35;
constexpr double kDescriptionY = 65;
constexpr double kTextWidth = 270;
constexpr int32_t kTextSize = 16;
constexpr double kLeft = 20;
constexpr double kRestY = 20;
constexpr double kShowSeconds = 3;
// Frames of this many seconds or longer are left out of the animation.
constexpr double kSkippedFrame = 0.5;

// The stage the game shows on (or, without a game on one, the application's).
platform::Stage* currentStage() {
    if (OrbG::game && OrbG::game->stage()) return OrbG::game->stage();
    platform::Sprite* root = platform::Lib::current();
    return root ? root->stage() : nullptr;
}

// Window pixels per game pixel, vertically.
double windowScale() {
    // A stage 1080 pixels high showing a game of height 720 gives 1.5. Without a stage the two
    // heights are equal and the result is 1.
    const platform::Stage* stage = currentStage();
    const double height = stage ? stage->stageHeight() : OrbG::height;
    return OrbG::height > 0 ? height / OrbG::height : 1;
}

}  // namespace

AchievementPopup::AchievementPopup(const std::string& achieve, const rt::Value& onFinish) : onFinish(onFinish) {
    platform::Graphics& g = *graphics();
    g.beginFill(0x000000, 1);
    g.drawRoundRect(0, 0, kWidth, kHeight, kCorner, kCorner);

    // For an unknown achievement the record stays null, and the placeholder name and description
    // are drawn.
    const rt::Value record = Achievements::exists(achieve) ? Achievements::get(achieve) : rt::Value();
    drawIcon(achieve, record);

    std::string name = "Unknown";
    std::string description = "Description not found";
    if (!record.isNull()) {
        if (const rt::Value given = rt::getField(record, "name"); !given.isNull())
            name = Language::getPhrase("achievement_" + achieve, given);
        if (const rt::Value given = rt::getField(record, "description"); !given.isNull())
            description = Language::getPhrase("description_" + achieve, given);
    }

    // A single text object renders both lines. It can be reused and then destroyed because
    // `drawTextAt` fills from a copy of its bitmap.
    auto text = rt::make<OrbText>(0, 0, kTextWidth, std::string("TEST!!!"), kTextSize);
    text->setFormat(Paths::font("vcr.ttf"), kTextSize, 0xFFFFFFFF, std::string("left"));
    drawTextAt(text.get(), name, kTextX, kNameY);
    drawTextAt(text.get(), description, kTextX, kDescriptionY);
    g.endFill();
    if (text->graphic && text->graphic->bitmap) text->graphic->bitmap->dispose();
    text->destroy();

    // The stage's listener holds this small link instead of the popup, so it neither keeps the
    // popup alive nor is left with a dangling pointer: `destroy` and the destructor both clear
    // `popup`.
    link_ = rt::make<Link>();
    link_->popup = this;
    rt::Ref<Link> link = link_;
    resizeListener_ = platform::EventListener::make([link](platform::Event&) {
        if (AchievementPopup* popup = link->popup) {
            // Holds a reference for the length of the call, so the popup cannot be freed in the
            // middle of it.
            const rt::Ref<AchievementPopup> keep(popup);
            popup->onResize();
        }
    });
    // This listener is registered on the popup itself, which is why it can do with a bare pointer
    // where the resize listener needs the link.
    frameListener_ = platform::EventListener::make([this](platform::Event&) { update(); });
    if (platform::Stage* stage = currentStage()) stage->addEventListener(platform::Event::RESIZE, resizeListener_);
    addEventListener(platform::Event::ENTER_FRAME, frameListener_);
    if (OrbG::game) OrbG::game->addChild(rt::Ref<platform::DisplayObject>(this));

    // Starts just out of sight above the window: at scale 1.5, x is 30 and y is -195.
    lastScale = windowScale();
    x = kLeft * lastScale;
    y = -kHeight * lastScale;
    scaleX = scaleY = lastScale;
    intendedY = kRestY;
}

AchievementPopup::~AchievementPopup() {
    if (link_) link_->popup = nullptr;
}

void AchievementPopup::drawIcon(const std::string& achieve, const rt::Value& record) {
    bool smoothing = rt::deref(ClientPrefs::data).antialiasing;
    const std::string image = "achievements/" + achieve;
    // Image paths are looked up with the achievement's own mod as current directory. The former
    // value is put back straight after the lookup, so other loading is not diverted.
    const std::string previousMod = Mods::currentModDirectory;
    if (!record.isNull()) {
        const rt::Value mod = rt::getField(record, "mod");
        Mods::currentModDirectory = mod.isNull() ? std::string() : mod.toString();
    }
    rt::Ref<OrbGraphic> graphic;
    // A "-pixel" image takes precedence and is drawn without smoothing, to keep its edges hard.
    if (Paths::fileExists("images/" + image + "-pixel.png", "IMAGE")) {
        graphic = Paths::image(image + "-pixel", std::nullopt, false);
        smoothing = false;
    } else {
        graphic = Paths::image(image, std::nullopt, false);
    }
    Mods::currentModDirectory = previousMod;
    if (!graphic) graphic = Paths::image("unknownMod", std::nullopt, false);

    const rt::Ref<platform::BitmapData> bitmap = graphic ? graphic->bitmap : nullptr;
    if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) return;
    // The popup draws from its own copy, so `destroy` can dispose of it without touching the
    // graphic that `Paths` returned.
    icon_ = bitmap->clone();
    platform::Matrix matrix;
    // Scales any image to 100 by 100: a width of 150 gives a factor of about 0.67. The size check
    // above rules out a division by zero.
    matrix.a = kIconSize / icon_->width();
    matrix.d = kIconSize / icon_->height();
    matrix.tx = kIconAt;
    matrix.ty = kIconAt;
    graphics()->beginBitmapFill(icon_, &matrix, false, smoothing);
    graphics()->drawRect(kIconAt, kIconAt, kIconBox, kIconBox);
}

void AchievementPopup::drawTextAt(OrbText* text, const std::string& str, double x, double y) {
    if (!text) return;
    text->set_text(str);
    text->updateHitbox();
    const rt::Ref<platform::BitmapData> source = text->graphic ? text->graphic->bitmap : nullptr;
    if (!source) return;
    const rt::Ref<platform::BitmapData> copy = source->clone();
    if (!bitmaps) bitmaps = rt::make<rt::Array>();
    // Copies are collected here so that `deleteClonedBitmaps` can dispose of them when the popup
    // ends.
    bitmaps->push(rt::Value(copy));
    platform::Matrix matrix;
    // Moves the bitmap's origin to the drawing position; otherwise the fill would be aligned with
    // the sprite's corner.
    matrix.tx = x;
    matrix.ty = y;
    graphics()->beginBitmapFill(copy, &matrix, false, false);
    graphics()->drawRect(x, y, text->get_width() + x, text->get_height() + y);
}

void AchievementPopup::update(const rt::Ref<platform::Event>&) {
    const double now = platform::Lib::getTimer();
    // A negative value means no frame has been timed yet, so the first call only notes the clock.
    if (timePassed < 0) {
        timePassed = now;
        return;
    }
    const double elapsed = (now - timePassed) / 1000.0;
    timePassed = now;
    // The clock has already been moved on, so a long stall is dropped: it neither uses up display
    // time nor makes the box jump.
    if (elapsed >= kSkippedFrame) return;

    countedTime += elapsed;
    if (countedTime < kShowSeconds) {
        // Reaches 1 after one second of counted time and stays there for the rest of the display
        // time.
        lerpTime = std::min(1.0, lerpTime + elapsed);
        // The easing runs from 0 to 1, which takes y from -130 to (20 + 130) - 130 = 20 before
        // scaling.
        y = ((intendedY + kHeight) * OrbEase::elasticOut(lerpTime) - kHeight) * lastScale;
    } else {
        // Leaves at two game heights a second: with a height of 720, the 150 game pixels from rest
        // to hidden take about a tenth of a second.
        y -= OrbG::height * 2 * elapsed * lastScale;
        if (y <= -kHeight * lastScale) destroy();
    }
}

void AchievementPopup::onResize(const rt::Ref<platform::Event>&) {
    const double mult = windowScale();
    scaleX = scaleY = mult;
    // Converts the current position from the old scale to the new one, so a running movement goes
    // on from the same place: y 20 at scale 1 becomes 30 at 1.5. `lastScale` must be updated last.
    x = x * mult / lastScale;
    y = y * mult / lastScale;
    lastScale = mult;
}

void AchievementPopup::destroy() {
    // Removing the popup from the list and from the game may drop the last references to it; this
    // one keeps it alive to the end of the method.
    const rt::Ref<AchievementPopup> keep(this);
    if (rt::Array* popups = Achievements::_popups.get()) {
        auto& items = popups->items;
        const auto found = std::find(items.begin(), items.end(), rt::Value(this));
        if (found != items.end()) items.erase(found);
    }
    // Fetched before the removal below, after which the popup has no stage of its own.
    platform::Stage* stage = this->stage() ? this->stage() : currentStage();
    if (OrbG::game && OrbG::game->contains(this)) OrbG::game->removeChild(this);
    if (stage && resizeListener_) stage->removeEventListener(platform::Event::RESIZE, resizeListener_);
    if (frameListener_) removeEventListener(platform::Event::ENTER_FRAME, frameListener_);
    if (link_) link_->popup = nullptr;
    deleteClonedBitmaps();
    if (icon_) icon_->dispose();
    icon_ = nullptr;

    // The end callback, once; anything else a script stored there is let go uncalled, since a
    // destroy raises nothing.
    const rt::Value callback = onFinish;
    // Cleared before the call, so a callback that destroys the popup again does not run twice.
    onFinish = rt::Value();
    if (callback.asFunction()) rt::callValue(callback, std::span<const rt::Value>());
}

void AchievementPopup::deleteClonedBitmaps() {
    // The array is open to scripts through reflection, so entries that are not bitmaps are
    // skipped.
    if (bitmaps)
        for (const rt::Value& value : bitmaps->items)
            if (auto* bitmap = value.as<platform::BitmapData>()) bitmap->dispose();
    bitmaps = nullptr;
}

RT_REFLECT(AchievementPopup, "objects.AchievementPopup", platform::Sprite) {
    r.construct([](rt::Args a) { return rt::make<AchievementPopup>(a.str(0), a.value(1)); });
    r.functionField("onFinish", &AchievementPopup::onFinish);
    r.field("alphaTween", &AchievementPopup::alphaTween);
    r.field("lastScale", &AchievementPopup::lastScale);
    r.field("bitmaps", &AchievementPopup::bitmaps);
    r.field("lerpTime", &AchievementPopup::lerpTime);
    r.field("countedTime", &AchievementPopup::countedTime);
    r.field("timePassed", &AchievementPopup::timePassed);
    r.field("intendedY", &AchievementPopup::intendedY);
    // The null default lets scripts call this without an event.
    r.method("update", &AchievementPopup::update, {rt::Value()});
    r.method("destroy", &AchievementPopup::destroy);
    r.method("onResize", &AchievementPopup::onResize, {rt::Value()});
    r.method("drawTextAt", &AchievementPopup::drawTextAt);
    r.method("deleteClonedBitmaps", &AchievementPopup::deleteClonedBitmaps);
}
