#pragma once

#include <initializer_list>
#include <vector>

#include "orb/OrbBasic.h"
#include "orb/OrbObject.h"

class OrbState;

// Keeps an editor's texts in the top-left corner of the screen clear of the FPS and memory
// overlay, which the game draws over that corner of the window: while the overlay shows, the
// texts move down together until the highest of them starts below it, and they go back up by as
// much when it hides. The overlay stays where the game's own screens have it. The keeper is a
// member of the editor's state, so it follows the overlay every frame (the window's size and the
// overlay's text can change) and goes with the state.
class OverlayClearance : public OrbBasic {
    RT_CLASS(OverlayClearance);

public:
    // Adds to `state` a keeper of `texts` (nulls are skipped), moving them at once.
    static void keepClear(OrbState& state, std::initializer_list<OrbObject*> texts);

    void update(double elapsed) override;

    // How far down the screen the overlay reaches, in game pixels; 0 while it does not show.
    static double overlayBottom();

private:
    std::vector<rt::Ref<OrbObject>> texts_;
    // How far the texts are moved down now.
    double shift_ = 0;
};
