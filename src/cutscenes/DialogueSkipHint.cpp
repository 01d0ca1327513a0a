/*
 * Places the skip hint from the screen size: at 1280 by 720 its field starts at (960, 690),
 * leaving 20 px on the right.
 */
#include "cutscenes/DialogueSkipHint.h"

#include "backend/Language.h"
#include "orb/OrbG.h"

rt::Ref<OrbText> DialogueSkipHint::make() {
    auto hint = rt::make<OrbText>(OrbG::width - 320.0, OrbG::height - 30.0, 300,
                                  Language::getPhrase("dialogue_skip", rt::Value("Press BACK to Skip")), 16);
    hint->setFormat(std::nullopt, 16, 0xFFFFFFFF, std::string("right"), OrbTextBorderStyle::OUTLINE_FAST, 0xFF000000);
    hint->set_borderSize(2);
    return hint;
}
