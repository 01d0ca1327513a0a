/*
 * Stores the frame index an animation selects and passes it on to the sprite through the
 * controller. Every new index is kept, but it is shown only while the controller's current
 * animation is this one, so an animation that starts before becoming current leaves the picture
 * alone.
 */
#include "orb/animation/OrbBaseAnimation.h"

#include "orb/animation/OrbAnimationController.h"

OrbBaseAnimation::OrbBaseAnimation(OrbAnimationController* parent, std::optional<std::string> name)
    : parent(parent), name(std::move(name)) {}

int32_t OrbBaseAnimation::set_curIndex(int32_t index) {
    curIndex = index;
    if (OrbAnimationController* controller = parent; controller && controller->_curAnim.get() == this)
        controller->set_frameIndex(index);
    return index;
}

void OrbBaseAnimation::destroy() {
    // Once this is null, `set_curIndex` still stores an index but no longer reaches a controller.
    parent = nullptr;
    name.reset();
}

void OrbBaseAnimation::update(double) {}

rt::Ref<OrbBaseAnimation> OrbBaseAnimation::clone(OrbAnimationController*) { return nullptr; }

RT_REFLECT(OrbBaseAnimation, "orb.animation.OrbBaseAnimation", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbBaseAnimation>(a.object<OrbAnimationController>(0),
                                          rt::Convert<std::optional<std::string>>::fromValue(a.value(1)));
    });
    r.field("parent", &OrbBaseAnimation::parent);
    r.field("name", &OrbBaseAnimation::name);
    // Writing the property runs the setter, so it can change the shown frame too.
    r.property("curIndex", &OrbBaseAnimation::curIndex, nullptr, &OrbBaseAnimation::set_curIndex);
    r.method("destroy", &OrbBaseAnimation::destroy);
    r.method("update", &OrbBaseAnimation::update);
    r.method("clone", &OrbBaseAnimation::clone);
}
