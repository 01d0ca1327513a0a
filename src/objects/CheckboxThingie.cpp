/*
 * Shows a boolean as a four-pose animation and keeps it beside another sprite. A change of value
 * starts a transition, and the controller's finish callback then calls animationFinished, which
 * settles on the matching resting pose. Each pose has its own drawing offset, so poses are changed
 * through show, which sets both together. The callback holds a small link object instead of the
 * box, and the destructor cuts that link.
 */
#include "objects/CheckboxThingie.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/Function.h"

namespace {

constexpr double kFrameRate = 24;
constexpr double kSize = 0.9;
constexpr double kTrackerX = -130;
constexpr double kTrackerY = 30;

}  // namespace

CheckboxThingie::CheckboxThingie(double x, double y, bool checked) : OrbSprite(x, y) {
    set_frames(Paths::getSparrowAtlas("checkboxanim"));
    // The trailing 0 belongs to the frame number and keeps the prefix from matching the longer
    // "checkbox anim" names; "checkbox anim0" likewise leaves out "checkbox anim reverse".
    animation->addByPrefix("unchecked", "checkbox0", kFrameRate, false);
    animation->addByPrefix("unchecking", "checkbox anim reverse", kFrameRate, false);
    animation->addByPrefix("checking", "checkbox anim0", kFrameRate, false);
    animation->addByPrefix("checked", "checkbox finish", kFrameRate, false);

    set_antialiasing(rt::deref(ClientPrefs::data).antialiasing);
    setGraphicSize(std::trunc(kSize * get_width()));
    updateHitbox();

    // Goes straight to the resting pose, so a box built as checked does not play its transition.
    // The set_daValue call at the end then finds the pose right and only stores the value.
    animationFinished(checked ? "checking" : "unchecking");
    link_ = rt::make<Link>();
    link_->box = this;
    rt::Ref<Link> link = link_;
    const auto finished = [link](std::span<const rt::Value> args) {
        if (CheckboxThingie* box = link->box) {
            // Holds the box for the length of the call, in case its last other reference is
            // dropped meanwhile.
            const rt::Ref<CheckboxThingie> keep(box);
            box->animationFinished(args.empty() ? std::string() : args[0].toString());
        }
        return rt::Value();
    };
    animation->finishCallback = rt::Value(rt::makeFunction("animationFinished", 1, finished));
    set_daValue(checked);
}

// The callback may outlive the box; with a null pointer in the link it does nothing.
CheckboxThingie::~CheckboxThingie() {
    if (link_) link_->box = nullptr;
}

void CheckboxThingie::show(const char* pose, double x, double y) {
    if (animation) animation->play(pose, true);
    if (offset) offset->set(x, y);
}

bool CheckboxThingie::set_daValue(bool value) {
    // Decides by the pose on show, not by daValue, so setting the same value twice does not
    // restart a running transition.
    const std::string current = animation ? animation->get_name().value_or("") : "";
    if (value) {
        if (current != "checked" && current != "checking") show("checking", 34, 25);
    } else if (current != "unchecked" && current != "unchecking") {
        show("unchecking", 25, 28);
    }
    daValue = value;
    return value;
}

void CheckboxThingie::animationFinished(const std::string& name) {
    if (name == "checking") show("checked", 3, 12);
    else if (name == "unchecking") show("unchecked", 0, 2);
}

void CheckboxThingie::update(double elapsed) {
    // The position is taken over before the sprite's own update runs.
    if (sprTracker) {
        setPosition(sprTracker->x + kTrackerX + offsetX, sprTracker->y + kTrackerY + offsetY);
        if (copyAlpha) set_alpha(sprTracker->alpha);
    }
    OrbSprite::update(elapsed);
}

RT_REFLECT(CheckboxThingie, "objects.CheckboxThingie", OrbSprite) {
    r.construct([](rt::Args a) { return rt::make<CheckboxThingie>(a.num(0), a.num(1), a.flag(2)); });
    r.field("sprTracker", &CheckboxThingie::sprTracker);
    // Assignment by name goes through the setter, so it animates as well.
    r.property("daValue", &CheckboxThingie::daValue, nullptr, &CheckboxThingie::set_daValue);
    r.field("copyAlpha", &CheckboxThingie::copyAlpha);
    r.field("offsetX", &CheckboxThingie::offsetX);
    r.field("offsetY", &CheckboxThingie::offsetY);
    r.method("animationFinished", &CheckboxThingie::animationFinished);
    r.method("update", &CheckboxThingie::update);
}
