/*
 * Builds a push button from a stretched one-pixel graphic and a caption, and turns pointer state
 * into a look and a click. Each update runs in a fixed order: group update, release of a held
 * press, pointer test, styling, then the click itself. isClicked carries a press from one update
 * to the next and locks the look meanwhile, and forceCheckNext asks for a pointer test when the
 * mouse itself gives no cause for one.
 */
#include "backend/ui/VorpaUIButton.h"

#include "backend/ui/VorpaUIEventHandler.h"
#include "backend/ui/VorpaUIMouse.h"
#include "backend/ui/VorpaUIStyle.h"
#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/Function.h"

std::string VorpaUIButton::CLICK_EVENT = "button_click";

VorpaUIButton::VorpaUIButton(double x, double y, const std::optional<std::string>& label, const rt::Value& onClick,
                             int32_t width, int32_t height)
    : OrbTypedSpriteGroup(x, y) {
    clickStyle = VorpaUIStyle::make(0xFF000000, 0xFFFFFFFF, 1.0);
    hoverStyle = VorpaUIStyle::make(0xFFFFFFFF, 0xFF000000, 1.0);
    normalStyle = VorpaUIStyle::make(0xFFAAAAAA, 0xFF000000, 1.0);

    bg = rt::make<OrbSprite>();
    // A single white pixel takes its size from the scale and its shown colour from the tint, so
    // resizing and restyling need no new graphic.
    bg->makeGraphic(1, 1, 0xFFFFFFFF);
    add(bg.get());
    bg->set_color(0xFFAAAAAA);
    bg->set_alpha(0.6);

    text = rt::make<OrbText>(0, 0, 1, std::string());
    text->set_alignment("center");
    add(text.get());

    // Must come after both parts exist, because resize dereferences them; it also replaces the
    // caption's provisional width of 1.
    resize(width, height);
    set_label(label);
    this->onClick = onClick;
    // Lets a button created under a resting pointer find out about it on its first update.
    forceCheckNext = true;
}

void VorpaUIButton::resize(int32_t width, int32_t height) {
    OrbSprite& background = rt::deref(bg);
    OrbText& caption = rt::deref(text);
    background.setGraphicSize(width, height);
    background.updateHitbox();
    caption.set_fieldWidth(width);
    caption.set_x(background.x);
    // With a height of 20 and a caption 12 high, the caption starts 10 - 6 = 4 pixels below the
    // top of the background.
    caption.set_y(background.y + height / 2.0 - caption.get_height() / 2.0);
}

std::string VorpaUIButton::set_label(const std::optional<std::string>& value) {
    label = value.value_or("");
    if (text && text->exists) text->set_text(label);
    return label;
}

void VorpaUIButton::applyStyle(const rt::Ref<rt::Record>& style) { VorpaUIStyle::apply(style.get(), bg.get(), text.get()); }

void VorpaUIButton::update(double elapsed) {
    // The callback or the receiver may drop the last other reference to this button.
    const rt::Ref<VorpaUIButton> self(this);
    OrbTypedSpriteGroup::update(elapsed);

    // Styling waits for the first update, so a normalStyle set by the owner after construction is
    // the one used.
    if (_firstFrame) {
        applyStyle(normalStyle);
        _firstFrame = false;
    }
    OrbMouse& mouse = rt::deref(OrbG::mouse);
    // Has to run before the early return below: a release without movement would otherwise leave
    // the click look in place.
    if (isClicked && (mouse.get_released() || mouse.get_justReleased())) {
        isClicked = false;
        forceCheckNext = true;
    }
    if (!forceCheckNext && !mouse.get_justMoved() && !mouse.get_justPressed()) return;

    const bool overlapping = mouse.overlaps(bg.get(), get_camera());
    forceCheckNext = false;
    // While the press is held the click look stays, even when the pointer leaves the button.
    if (!isClicked) applyStyle(overlapping ? hoverStyle : normalStyle);
    // A press that belongs to an open drop-down list ends here, after the hover look has already
    // been applied.
    if (!overlapping || !mouse.get_justPressed() || VorpaUIMouse::overOpenList()) return;

    isClicked = true;
    applyStyle(clickStyle);
    if (!onClick.isNull()) rt::callValue(onClick);
    if (broadcastButtonEvent) VorpaUIEventHandler::event(CLICK_EVENT, rt::Value(this));
}

RT_REFLECT(VorpaUIButton, "backend.ui.VorpaUIButton", OrbTypedSpriteGroup) {
    using C = VorpaUIButton;
    // The default size repeats the one in the C++ constructor's declaration, so the two must
    // change together.
    r.construct([](rt::Args a) {
        return rt::make<C>(a.num(0), a.num(1), a.has(2) ? std::optional<std::string>(a.str(2)) : std::nullopt,
                           a.value(3), a.integer(4, 80), a.integer(5, 20));
    });
    r.field("name", &C::name);
    r.property("label", &C::label, nullptr, &C::set_label);
    r.field("bg", &C::bg);
    r.field("text", &C::text);
    r.field("clickStyle", &C::clickStyle);
    r.field("hoverStyle", &C::hoverStyle);
    r.field("normalStyle", &C::normalStyle);
    r.field("isClicked", &C::isClicked);
    r.field("forceCheckNext", &C::forceCheckNext);
    r.field("broadcastButtonEvent", &C::broadcastButtonEvent);
    r.field("_firstFrame", &C::_firstFrame);
    r.functionField("onClick", &C::onClick);
    r.staticField("CLICK_EVENT", &C::CLICK_EVENT);
    r.method("resize", &C::resize);
    r.method("update", &C::update);
}
