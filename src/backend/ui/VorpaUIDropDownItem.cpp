/*
 * Implements one row of a drop-down list: a stretched pixel as the bar and a caption centred on
 * it. The menu that owns the row sets its label, place and visibility, while update picks the look
 * from the pointer and reports a press through onClick. Styles are records, so scripts can replace
 * them or change single fields.
 */
#include "backend/ui/VorpaUIDropDownItem.h"

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

const rt::Name kBgColor("bgColor"), kTextColor("textColor"), kBgAlpha("bgAlpha");

rt::Value style(uint32_t bgColor, uint32_t textColor, double bgAlpha) {
    auto record = rt::make<rt::Record>();
    // Colours are stored as signed 32-bit integers, so 0xFFFFFFFF becomes -1; update casts them
    // back to unsigned, which restores the same bits.
    record->set(kBgColor, rt::Value(int32_t(bgColor)));
    record->set(kTextColor, rt::Value(int32_t(textColor)));
    record->set(kBgAlpha, rt::Value(bgAlpha));
    return rt::Value(record);
}

}  // namespace

VorpaUIDropDownItem::VorpaUIDropDownItem(double x, double y, double width) : OrbTypedSpriteGroup(x, y) {
    normalStyle = style(0xFFFFFFFF, 0xFF000000, 1);
    hoverStyle = style(0xFF0066FF, 0xFFFFFFFF, 1);
    bg = rt::make<OrbSprite>();
    bg->makeGraphic(1, 1, 0xFFFFFFFF);
    // The height of 20 is provisional; set_label fits the bar to its text.
    bg->setGraphicSize(width, 20);
    bg->updateHitbox();
    add(bg.get());
    text = rt::make<OrbText>(0, 0, width, std::nullopt, 8);
    text->set_color(0xFF000000);
    add(text.get());
}

std::optional<std::string> VorpaUIDropDownItem::set_label(const std::optional<std::string>& value) {
    // A null label stays null here although it is shown as empty text, so the menu can still tell
    // it from "".
    label = value;
    if (text) text->set_text(value.value_or(""));
    if (bg && text) {
        // The graphic is one pixel high, so the scale is the height in pixels: text 14 high gives
        // a bar of 20.
        bg->scale->set_y(text->get_height() + 6);
        bg->updateHitbox();
    }
    return value;
}

void VorpaUIDropDownItem::update(double elapsed) {
    const rt::Ref<VorpaUIDropDownItem> keep(this);
    OrbTypedSpriteGroup::update(elapsed);
    if (!bg || !text) return;
    OrbMouse* mouse = OrbG::mouse.get();
    // A forced restyle stays pending while there is no mouse, since the flag is cleared only
    // inside this block.
    if (mouse && (mouse->get_justMoved() || mouse->get_justPressed() || forceNextUpdate)) {
        const bool over = mouse->overlaps(bg.get(), get_camera());
        const rt::Value& look = over ? hoverStyle : normalStyle;
        bg->set_color(uint32_t(rt::getField(look, kBgColor).toInt()));
        text->set_color(uint32_t(rt::getField(look, kTextColor).toInt()));
        bg->set_alpha(rt::getField(look, kBgAlpha).toFloat());
        forceNextUpdate = false;
        if (over && mouse->get_justPressed() && !onClick.isNull()) rt::callValue(onClick);
    }
    // Runs whether or not the look changed, because the menu moves rows; a bar of 20 with text 14
    // high puts the text 3 pixels down.
    text->set_x(bg->x);
    text->set_y(bg->y + bg->get_height() / 2 - text->get_height() / 2);
}

RT_REFLECT(VorpaUIDropDownItem, "backend.ui.VorpaUIDropDownItem", OrbTypedSpriteGroup) {
    using T = VorpaUIDropDownItem;
    r.construct([](rt::Args a) { return rt::make<T>(a.num(0), a.num(1), a.num(2, 100)); });
    r.field("hoverStyle", &T::hoverStyle);
    r.field("normalStyle", &T::normalStyle);
    r.field("bg", &T::bg);
    r.field("text", &T::text);
    r.functionField("onClick", &T::onClick);
    r.field("forceNextUpdate", &T::forceNextUpdate);
    r.property("label", &T::label, nullptr, &T::set_label);
    r.method("update", &T::update);
}
