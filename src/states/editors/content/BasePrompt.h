#pragma once

#include <optional>
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"

// The editors' modal box: a dark rectangle centred on the game area with a title, drawn on the
// top-most camera, opened as a sub-state over an editor. The opener's `onCreate` adds the
// content; Escape closes it once the first tenth of a second has passed (so the press that
// opened it does not close it again). Having no `UIEvent`, it swallows every widget event
// while it is open.
class BasePrompt : public MusicBeatSubstate {
    RT_CLASS(BasePrompt);

public:
    // Seconds after opening during which Escape is ignored.
    static constexpr double BLOCK_INPUT = 0.1;

    explicit BasePrompt(double width = 420, double height = 160, const std::optional<std::string>& title = std::nullopt,
                        const rt::Value& onCreate = rt::Value(), const rt::Value& onUpdate = rt::Value());

    double _sizeX = 420;
    double _sizeY = 160;
    std::optional<std::string> _title;
    // (prompt) -> nothing, or null.
    rt::Value onCreate;
    // (prompt, elapsed seconds) -> nothing, or null.
    rt::Value onUpdate;
    rt::Ref<OrbSprite> bg;
    rt::Ref<OrbText> titleText;
    double _blockInput = BLOCK_INPUT;

    // Destroys every member, then the sub-state.
    void destroy() override;
    void update(double elapsed) override;
    void create() override;
};
