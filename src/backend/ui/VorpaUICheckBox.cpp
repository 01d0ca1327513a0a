/*
 * Implements a check box that toggles on a press, and a radio item that reuses it with another
 * picture and without the event. Construction runs through build, which calls the virtual
 * boxGraphic, which loads a two-frame picture through loadBox. After that, update converts the
 * widget's position to screen coordinates, tests the pointer against the whole group and passes a
 * hit to set_checked, the callback and the event, in that order.
 */
#include "backend/ui/VorpaUICheckBox.h"

#include "backend/Paths.h"
#include "backend/ui/VorpaUIEventHandler.h"
#include "backend/ui/VorpaUIMouse.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Function.h"

std::string VorpaUICheckBox::CLICK_EVENT = "checkbox_click";

namespace {
const std::optional<std::string> FALSE_ANIM("false");
const std::optional<std::string> TRUE_ANIM("true");
}  // namespace

VorpaUICheckBox::VorpaUICheckBox(double x, double y, const std::optional<std::string>& label, int32_t textWidth,
                                 const rt::Value& callback)
    : OrbTypedSpriteGroup(x, y) {
    build(label, textWidth);
    onClick = callback;
}

void VorpaUICheckBox::build(const std::optional<std::string>& label, int32_t textWidth) {
    box = rt::make<OrbSprite>();
    boxGraphic();
    add(box.get());

    // The caption starts 4 pixels after the box: with a box 16 wide, at x = 20.
    text = rt::make<OrbText>(box->get_width() + 4, 0, textWidth, label);
    // Centres the caption on the box: heights of 16 and 12 move it down by 8 - 6 = 2 pixels.
    text->set_y(text->y + box->get_height() * 0.5 - text->get_height() * 0.5);
    add(text.get());
}

void VorpaUICheckBox::loadBox(const std::string& key) {
    box->loadGraphic(rt::Value(Paths::image(key, "embed")), true, 16, 16);
    OrbAnimationController& anims = rt::deref(box->animation);
    // Frame 0 is the unchecked picture and frame 1 the checked one, so a replacement picture must
    // keep that order.
    anims.add("false", rt::make<rt::Array>(std::initializer_list<rt::Value>{0}));
    anims.add("true", rt::make<rt::Array>(std::initializer_list<rt::Value>{1}));
    // Starts on the unchecked frame, which agrees with the initial value of checked.
    anims.play(FALSE_ANIM);
}

void VorpaUICheckBox::boxGraphic() { loadBox("vorpa-ui/checkbox"); }

std::string VorpaUICheckBox::get_label() { return rt::deref(text).text; }

std::string VorpaUICheckBox::set_label(const std::optional<std::string>& value) {
    return rt::deref(text).set_text(value.value_or(""));
}

// The state is stored even when there is no box or animation to show it.
bool VorpaUICheckBox::set_checked(bool value) {
    if (box && box->animation) box->animation->play(value ? TRUE_ANIM : FALSE_ANIM);
    return checked = value;
}

void VorpaUICheckBox::update(double elapsed) {
    // Keeps the widget alive until the end of the call, since the callback may drop the last other
    // reference to it.
    const rt::Ref<VorpaUICheckBox> self(this);
    OrbTypedSpriteGroup::update(elapsed);
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    if (!mouse.get_justPressed() || VorpaUIMouse::overOpenList()) return;

    const rt::Ref<OrbCamera> camera = get_camera();
    // Without a camera of its own the widget is measured against the scroll of the global one.
    const OrbCamera& view = camera ? *camera : rt::deref(OrbG::camera);
    const OrbBasePoint& scroll = rt::deref(view.scroll);
    const OrbBasePoint& factor = rt::deref(scrollFactor);
    // At x = 300 with the camera scrolled by 100, a factor of 1 gives 200 on screen, while a
    // factor of 0 leaves 300.
    const double screenX = x - scroll.x * factor.x;
    const double screenY = y - scroll.y * factor.y;
    const OrbBasePoint& pointer = VorpaUIMouse::inView(camera);
    const double width = get_width();
    const double height = get_height();
    if (pointer.x < screenX || pointer.x >= screenX + width || pointer.y < screenY || pointer.y >= screenY + height)
        return;

    // Toggled before the callback runs, so the handler already reads the new value.
    set_checked(!checked);
    if (!onClick.isNull()) rt::callValue(onClick);
    if (broadcastCheckBoxEvent) VorpaUIEventHandler::event(CLICK_EVENT, rt::Value(this));
}

// Uses the bare base constructor, because a virtual call made inside the base's own constructor
// would load the check box picture.
VorpaUIRadioItem::VorpaUIRadioItem(double x, double y, const std::optional<std::string>& label, int32_t textWidth)
    : VorpaUICheckBox(Deferred{}, x, y) {
    build(label, textWidth);
    broadcastCheckBoxEvent = false;
}

void VorpaUIRadioItem::boxGraphic() { loadBox("vorpa-ui/radio"); }

RT_REFLECT(VorpaUICheckBox, "backend.ui.VorpaUICheckBox", OrbTypedSpriteGroup) {
    using C = VorpaUICheckBox;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt,
                           a.integer(3, 100), a.value(4));
    });
    r.field("name", &C::name);
    r.field("box", &C::box);
    r.field("text", &C::text);
    r.property("label", &C::get_label, &C::set_label);
    // Reads take the field directly, but writes go through set_checked so that the picture follows
    // the value.
    r.property("checked", &C::checked, nullptr, &C::set_checked);
    r.functionField("onClick", &C::onClick);
    r.field("broadcastCheckBoxEvent", &C::broadcastCheckBoxEvent);
    r.staticField("CLICK_EVENT", &C::CLICK_EVENT);
    r.method("boxGraphic", &C::boxGraphic);
    r.method("update", &C::update);
}

RT_REFLECT(VorpaUIRadioItem, "backend.ui.VorpaUIRadioItem", VorpaUICheckBox) {
    using C = VorpaUIRadioItem;
    // Takes no callback, unlike the check box; onClick has to be assigned afterwards.
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt,
                           a.integer(3, 100));
    });
    r.method("boxGraphic", &C::boxGraphic);
}
