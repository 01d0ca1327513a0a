#pragma once

#include <string>

#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"

// Why the game left the screen before this one, across the bottom of the screen: the message in
// white on a dark red band, fixed on the screen, shown in full for `shownFor` seconds and then
// faded out over one, after which the notice is dead.
class ErrorNotice : public OrbTypedGroup<OrbSprite> {
    RT_CLASS(ErrorNotice);

public:
    explicit ErrorNotice(const std::string& message = "");

    rt::Ref<OrbSprite> band;
    rt::Ref<OrbText> text;
    // Seconds left before the fade.
    double shownFor = 10;

    void update(double elapsed) override;
};
