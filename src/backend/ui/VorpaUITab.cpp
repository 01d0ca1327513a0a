/*
 * Draws and updates a tab together with the two objects it owns, its caption and its page. The box
 * passes itself to drawMenu() and updateMenu(), which take the page's position and scroll factor
 * from it. Both owned objects may be null, so the methods test them before use.
 */
#include "backend/ui/VorpaUITab.h"

#include "backend/ui/VorpaUIBox.h"
#include "orb/OrbCamera.h"
#include "orb/util/OrbDestroyUtil.h"

VorpaUITab::VorpaUITab(const std::optional<std::string>& name) {
    menu = rt::make<OrbTypedSpriteGroup>(0, 0);
    makeGraphic(1, 1, 0xFFFFFFFF);
    set_color(0xFF000000);
    set_alpha(0.6);
    this->name = name;
    text = rt::make<OrbText>(0, 0, 100, name);
    text->set_alignment("center");
}

std::optional<std::string> VorpaUITab::set_name(const std::optional<std::string>& value) {
    // A missing name shows as an empty caption, while `name` itself stays empty rather than
    // becoming "".
    if (text) text->set_text(value.value_or(""));
    return name = value;
}

void VorpaUITab::resize(int32_t width, int32_t height) {
    setGraphicSize(width, height);
    updateHitbox();
    // The field is as wide as the tab, so the centred text needs no horizontal offset in draw().
    if (text) text->set_fieldWidth(width);
}

void VorpaUITab::drawMenu(VorpaUIBox* box) {
    if (!box || !menu || !menu->exists || !menu->visible) return;
    const double pageX = box->x;
    const double pageY = box->y + box->tabHeight;
    // Moving a page walks all its widgets, so it moves only when the box did.
    const rt::Ref<OrbTypedSpriteGroup> page = menu;
    if (page->x != pageX || page->y != pageY) page->setPosition(pageX, pageY);
    page->draw();
}

void VorpaUITab::updateMenu(VorpaUIBox* box, double elapsed) {
    // Tests `active`, not `visible`: a hidden page that is still active goes on updating.
    if (!box || !menu || !menu->exists || !menu->active) return;
    // A widget on the page may destroy the box, and with it the page, while it updates.
    const rt::Ref<OrbTypedSpriteGroup> page = menu;
    VorpaUIBox::shareScrollFactor(*box, *page);
    page->update(elapsed);
}

void VorpaUITab::destroy() {
    text = OrbDestroyUtil::destroy(text);
    menu = OrbDestroyUtil::destroy(menu);
    OrbSprite::destroy();
}

void VorpaUITab::draw() {
    OrbSprite::draw();
    if (!visible || !text || !text->exists || !text->visible) return;
    // Placed on each draw, so the caption follows a moved tab. A 20-pixel tab with a 12-pixel
    // caption puts the text 4 pixels below the tab's top.
    text->set_x(x);
    text->set_y(y + get_height() / 2 - text->get_height() / 2);
    text->draw();
}

rt::Ref<OrbCamera> VorpaUITab::set_camera(rt::Ref<OrbCamera> camera) {
    // The caption and the page take their copies first, because the last line moves the reference
    // away.
    if (text) text->set_camera(camera);
    if (menu) menu->set_camera(camera);
    return OrbSprite::set_camera(std::move(camera));
}

rt::Ref<rt::Array> VorpaUITab::set_cameras(rt::Ref<rt::Array> cameras) {
    if (text) text->set_cameras(cameras);
    if (menu) menu->set_cameras(cameras);
    return OrbSprite::set_cameras(std::move(cameras));
}

RT_REFLECT(VorpaUITab, "backend.ui.VorpaUITab", OrbSprite) {
    using C = VorpaUITab;
    r.construct([](rt::Args a) {
        return rt::make<C>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt);
    });
    r.property("name", &C::name, nullptr, &C::set_name);
    r.field("text", &C::text);
    r.field("menu", &C::menu);
    r.method("resize", &C::resize);
    r.method("drawMenu", &C::drawMenu);
    r.method("updateMenu", &C::updateMenu);
    r.method("draw", &C::draw);
    r.method("destroy", &C::destroy);
}
