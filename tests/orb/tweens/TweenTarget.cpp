/*
 * Publishes the target's members under their script names so that tweens can reach them.
 * Properties go through their setters, so a write to x by name also lands in xWrites; xWrites and
 * positions are not published and are read from C++.
 */
#include "TweenTarget.h"

RT_REFLECT(TweenTarget, "test.TweenTarget", rt::Object) {
    r.property("x", &TweenTarget::x, nullptr, &TweenTarget::set_x);
    r.field("y", &TweenTarget::y);
    r.property("angle", &TweenTarget::angle, nullptr, &TweenTarget::set_angle);
    r.property("alpha", &TweenTarget::alpha, nullptr, &TweenTarget::set_alpha);
    r.property("color", &TweenTarget::color, nullptr, &TweenTarget::set_color);
    r.field("immovable", &TweenTarget::immovable);
    r.field("width", &TweenTarget::width);
    r.field("height", &TweenTarget::height);
    r.field("label", &TweenTarget::label);
    r.field("nothing", &TweenTarget::nothing);
    r.field("offset", &TweenTarget::offset);
    r.field("scale", &TweenTarget::scale);
    r.field("child", &TweenTarget::child);
    r.method("setPosition", &TweenTarget::setPosition);
}
