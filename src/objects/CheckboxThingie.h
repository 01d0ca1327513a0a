#pragma once

#include <string>

#include "orb/OrbSprite.h"

// The animated check box beside a true-or-false option row: it plays "checking" or
// "unchecking" when its value changes, then rests on "checked" or "unchecked" (sheet
// "checkboxanim"), and every update stands left of its tracked sprite, taking its alpha.
class CheckboxThingie : public OrbSprite {
    RT_CLASS(CheckboxThingie);

public:
    explicit CheckboxThingie(double x = 0, double y = 0, bool checked = false);
    ~CheckboxThingie() override;

    rt::Ref<OrbSprite> sprTracker;
    bool daValue = false;
    bool copyAlpha = true;
    double offsetX = 0;
    double offsetY = 0;

    // Starts the transition toward the value (unless already there or heading there).
    bool set_daValue(bool value);
    // The animation controller's finish callback: a finished transition rests on its pose.
    void animationFinished(const std::string& name);
    void update(double elapsed) override;

private:
    // What the finish callback reaches the box through; cut when the box goes.
    struct Link : rt::Object {
        CheckboxThingie* box = nullptr;
    };
    rt::Ref<Link> link_;

    void show(const char* pose, double offsetX, double offsetY);
};
