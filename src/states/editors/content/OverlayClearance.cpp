#include "states/editors/content/OverlayClearance.h"

#include <algorithm>

#include "main/Main.h"
#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/system/scaleModes/BaseScaleMode.h"

namespace {

// Room left between the overlay and the first text.
constexpr double kGap = 2;

}  // namespace

void OverlayClearance::keepClear(OrbState& state, std::initializer_list<OrbObject*> texts) {
    auto keeper = rt::make<OverlayClearance>();
    keeper->visible = false;
    for (OrbObject* text : texts)
        if (text) keeper->texts_.emplace_back(text);
    keeper->update(0);
    state.add(keeper.get());
}

double OverlayClearance::overlayBottom() {
    const FPSCounter* overlay = Main::fpsVar.get();
    if (!overlay || !overlay->visible || !OrbG::scaleMode) return 0;
    // The overlay is placed in window pixels; the game's screen sits at the scale mode's offset
    // and scale in the window.
    const BaseScaleMode& mode = *OrbG::scaleMode;
    const double scale = mode.scale && mode.scale->y > 0 ? mode.scale->y : 1;
    const double offset = mode.offset ? mode.offset->y : 0;
    return std::max(0.0, (overlay->y + overlay->height() - offset) / scale);
}

void OverlayClearance::update(double) {
    if (texts_.empty()) return;
    // Where the highest text would be without the overlay.
    double top = texts_.front()->y;
    for (const rt::Ref<OrbObject>& text : texts_) top = std::min(top, text->y);
    top -= shift_;
    const double bottom = overlayBottom();
    const double shift = bottom > 0 ? std::max(0.0, bottom + kGap - top) : 0;
    if (shift == shift_) return;
    // Moved by the change only, so a place a script gives a text meanwhile is kept.
    for (const rt::Ref<OrbObject>& text : texts_) text->set_y(text->y + shift - shift_);
    shift_ = shift;
}

RT_REFLECT(OverlayClearance, "states.editors.content.OverlayClearance", OrbBasic) {}
