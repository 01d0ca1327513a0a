/*
 * Builds a static help screen in the constructor and closes it from update. A translucent black
 * backdrop goes in first, then the centred key list, then a legend in the bottom right corner, so
 * the text is drawn over the dimming. Nothing is kept in fields, since no part changes once it is
 * built.
 */
#include "states/editors/notesplash/NoteSplashEditorHelpSubState.h"

#include "backend/Controls.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/text/OrbText.h"

namespace {
// An empty string is a blank row: it gets no text object but still takes up its 32 pixels of
// height. The constructor's loop bound of 12 and its centring offset of 6 both follow from the
// number of entries here, so they must change together with it.
constexpr const char* LINES[] = {"Click on a Strum or Press Space",
                                 "to spawn a Splash",
                                 "",
                                 "Arrow Keys - Move Offset",
                                 "Hold Shift - Move Offsets 10x faster",
                                 "",
                                 "Ctrl + C - Copy Current Offset",
                                 "Ctrl + V - Paste Copied Offset on Current Splash",
                                 "Ctrl + R - Reset Current Offset",
                                 "",
                                 "On every 4 subsequent note datas",
                                 "an extra set of animations will be added"};
}  // namespace

NoteSplashEditorHelpSubState::NoteSplashEditorHelpSubState() {
    auto backdrop = rt::make<OrbSprite>(0, 0);
    backdrop->makeGraphic(OrbG::width, OrbG::height, 0xFF000000);
    backdrop->set_alpha(0.6);
    add(backdrop.get());

    auto group = rt::make<OrbTypedSpriteGroup>();
    for (int32_t index = 0; index < 12; ++index) {
        if (!*LINES[index]) continue;
        auto line = rt::make<OrbText>(0, 0, 0, std::string(LINES[index]), 24);
        line->setFormat(std::nullopt, 24, 0xFFFFFFFF, std::string("center"), OrbTextBorderStyle::OUTLINE_FAST, 0xFF000000);
        line->set_borderSize(1);
        line->scrollFactor->set(0, 0);
        line->screenCenter();
        // Spreads the rows evenly around the screen's middle: index 0 moves by -6 * 32 + 16 = -176
        // and index 11 by 5 * 32 + 16 = 176.
        line->set_y(line->y + (index - 6) * 32 + 16);
        group->add(line.get());
    }
    add(group.get());

    auto legend = rt::make<OrbText>();
    legend->setFormat(std::nullopt, 24, 0xFFFFFFFF, std::string("right"), OrbTextBorderStyle::OUTLINE_FAST, 0xFF000000);
    legend->set_text("NOTE DATAS:\nLEFT: 0\nDOWN: 1\nUP: 2\nRIGHT: 3");
    // Position comes after format and text because both decide the measured size, which keeps the
    // legend 5 pixels from the edges.
    legend->set_x(OrbG::width - legend->get_width() - 5);
    legend->set_y(OrbG::height - legend->get_height() - 5);
    add(legend.get());
}

void NoteSplashEditorHelpSubState::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    if (rt::deref(Controls::instance).get_BACK() || rt::deref(rt::deref(OrbG::keys).justPressed).check(OrbKey::F1)) close();
}

RT_REFLECT(NoteSplashEditorHelpSubState, "states.editors.NoteSplashEditorHelpSubState", MusicBeatSubstate) {
    using C = NoteSplashEditorHelpSubState;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.method("update", &C::update);
}
