#pragma once

#include <string>

#include "platform/display/Sprite.h"
#include "platform/events/EventListener.h"
#include "runtime/Array.h"

class OrbText;

namespace platform {
class Event;
class Stage;
}  // namespace platform

// The notice of an unlocked achievement: a black rounded panel (420 × 130 unscaled) with the
// icon, name and description, painted once into vector fills and placed on the game object
// itself, above every camera and state. It follows the platform's frames and timer, not the
// game's update: it drops in from above the window with an elastic bounce, rests at
// `intendedY` until 3 seconds have been counted (frames 0.5 s or more apart are skipped), then
// leaves upward and destroys itself. It scales with the window's height (÷ OrbG.height).
//
// The end callback given to the constructor is kept in `onFinish` and runs once when the
// pop-up is destroyed (after leaving the screen, or when destroyed early).
class AchievementPopup : public platform::Sprite {
    RT_CLASS(AchievementPopup);

public:
    AchievementPopup(const std::string& achieve, const rt::Value& onFinish = {});
    ~AchievementPopup() override;

    // Function of no arguments, or null.
    rt::Value onFinish;
    // A slot for a tween; the pop-up itself never sets or reads it.
    rt::Value alphaTween;
    double lastScale = 1;
    // Copies of the rendered texts the fills draw from; null after deleteClonedBitmaps.
    rt::Ref<rt::Array> bitmaps = rt::make<rt::Array>();
    double lerpTime = 0;
    double countedTime = 0;
    // Platform timer (ms) at the last counted frame; negative before the first frame.
    double timePassed = -1;
    // Resting y in unscaled pixels.
    double intendedY = 0;

    // The enter-frame handler.
    void update(const rt::Ref<platform::Event>& event = nullptr);
    // The stage's resize handler.
    void onResize(const rt::Ref<platform::Event>& event = nullptr);
    void drawTextAt(OrbText* text, const std::string& str, double x, double y);
    // Leaves the registry's list and the game object, stops listening, frees the bitmaps, then
    // runs the end callback (once).
    void destroy() override;
    void deleteClonedBitmaps();

private:
    // What the stage's resize listener reaches the pop-up through; cut when the pop-up goes, so
    // a listener left on the stage calls nothing.
    struct Link : rt::Object {
        AchievementPopup* popup = nullptr;
    };
    rt::Ref<Link> link_;
    rt::Ref<platform::EventListener> frameListener_;
    rt::Ref<platform::EventListener> resizeListener_;
    // The icon's pixels, copied: the image cache frees the icon's own bitmap when the next
    // screen opens, while the pop-up goes on showing it.
    rt::Ref<platform::BitmapData> icon_;

    void drawIcon(const std::string& achieve, const rt::Value& record);
};
