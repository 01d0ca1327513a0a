/*
 * Builds a message band along the bottom edge of the screen and fades it out by a countdown. The
 * constructor lays out the text first, because the band's height and both positions come from the
 * measured text. After that update alone drives it, until it kills the group.
 */
#include "objects/ErrorNotice.h"

#include <algorithm>

#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "orb/text/OrbTextBorderStyle.h"

namespace {

constexpr double kMargin = 16;
constexpr double kBandAlpha = 0.85;

}  // namespace

ErrorNotice::ErrorNotice(const std::string& message) {
    text = rt::make<OrbText>(kMargin * 2, 0, OrbG::width - kMargin * 4, message, 20);
    text->setFormat(Paths::font("vcr.ttf"), 20, 0xFFFFFFFF, std::string("center"), OrbTextBorderStyle::OUTLINE,
                    0xFF000000);
    text->set_borderSize(1);
    text->scrollFactor->set(0, 0);
    // Measured with the message laid out: every line of it stands above the screen's bottom.
    const double height = text->get_height() + kMargin * 2;
    // With text 40 high the band is 72 high, and the text starts 16 below the band's top.
    text->y = OrbG::height - height + kMargin;
    band = rt::make<OrbSprite>(0, OrbG::height - height);
    band->makeGraphic(1, 1, 0xFF4A0D12);
    // One pixel stretched to the full width; updateHitbox has to follow so that size and placement
    // match the new scale.
    band->scale->set(OrbG::width, height);
    band->updateHitbox();
    band->set_alpha(kBandAlpha);
    band->scrollFactor->set(0, 0);
    add(band.get());
    add(text.get());
}

void ErrorNotice::update(double elapsed) {
    OrbGroup::update(elapsed);
    shownFor -= elapsed;
    if (shownFor > 0) return;
    // shownFor runs on below zero as the fade's clock: at -0.25 the text has alpha 0.75 and the
    // band 0.85 * 0.75, about 0.64. At -1 nothing is left.
    const double left = std::max(0.0, 1 + shownFor);
    if (band) band->set_alpha(kBandAlpha * left);
    if (text) text->set_alpha(left);
    if (left == 0) kill();
}

RT_REFLECT(ErrorNotice, "objects.ErrorNotice", OrbGroup) {
    r.construct([](rt::Args a) { return rt::make<ErrorNotice>(a.str(0)); });
    r.field("band", &ErrorNotice::band);
    r.field("text", &ErrorNotice::text);
    r.field("shownFor", &ErrorNotice::shownFor);
}
