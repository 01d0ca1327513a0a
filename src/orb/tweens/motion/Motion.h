#pragma once

#include "orb/tweens/OrbTween.h"
#include "runtime/Array.h"

// Base of the tweens that move one game object: holds the current position, places the object
// there (its `setPosition`, by name) and keeps the object `immovable` while it moves it, so that
// collisions do not push it; the flag is put back when the motion ends (a motion already destroyed
// has no object left to put it back on, and ends without it).
class Motion : public OrbTween {
    RT_CLASS(Motion);

public:
    explicit Motion(rt::Value options = {}, rt::Ref<OrbTweenManager> manager = nullptr);

    // A null object raises the null-reference error, leaving the motion without one.
    Motion* setObject(const rt::Ref<rt::Object>& object);
    // Back to the state of a new motion with these options, for the manager to reuse it.
    void renew(rt::Value options, rt::Ref<OrbTweenManager> manager);
    // The base step, then the object is placed at the position of the previous step.
    void update(double elapsed) override;
    void postUpdate();
    void onEnd() override;
    void destroy() override;
    bool isTweenOf(const rt::Value& object, const rt::Value& field) override;

    double x = 0;
    double y = 0;
    rt::Ref<rt::Object> _object;
    bool _wasObjectImmovable = false;

protected:
    // A list field of a path; one that scripts have set to null raises the null-reference error.
    static rt::Array& listOf(const rt::Ref<rt::Array>& list);
};
