#pragma once

// A drop-down chosen from as a user does: a click on its button opens the list, a click on the
// option's row picks it.

#include <gtest/gtest.h>

#include <string>

#include "backend/ui/VorpaUIDropDownItem.h"
#include "backend/ui/VorpaUIDropDownMenu.h"

// `game` is a fixture with SdlInput's click.
template <class Game>
void chooseOption(Game& game, VorpaUIDropDownMenu& menu, const std::string& label) {
    OrbSprite& button = *menu.button;
    game.click(int32_t(button.x + button.get_width() / 2), int32_t(button.y + button.get_height() / 2));
    for (const rt::Value& entry : menu._items->items)
        if (auto* item = entry.as<VorpaUIDropDownItem>(); item && item->visible && item->label == label) {
            game.click(int32_t(item->x + 20), int32_t(item->y + 3));
            return;
        }
    ADD_FAILURE() << "no option " << label;
}
