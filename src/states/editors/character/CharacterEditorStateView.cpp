// CharacterEditorState: the fixed screen furniture on the overlay camera: the two panels, the
// animation list, the tip, the zoom and frame displays and the help screen.
#include <array>

#include "orb/OrbG.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "states/editors/character/CharacterEditorState.h"

namespace {

// The help screen's lines; the empty ones keep their place.
constexpr std::array<const char*, 19> kHelpLines = {
    "CAMERA",
    "E/Q - Camera Zoom In/Out",
    "J/K/L/I - Move Camera",
    "R - Reset Camera Zoom",
    "",
    "CHARACTER",
    "Ctrl + R - Reset Current Offset",
    "Ctrl + C - Copy Current Offset",
    "Ctrl + V - Paste Copied Offset on Current Animation",
    "Ctrl + Z - Undo Last Paste or Reset",
    "W/S - Previous/Next Animation",
    "Space - Replay Animation",
    "Arrow Keys/Mouse & Right Click - Move Offset",
    "A/D - Frame Advance (Back/Forward)",
    "",
    "OTHER",
    "F12 - Toggle Silhouettes",
    "Hold Shift - Move Offsets 10x faster and Camera 4x faster",
    "Hold Control - Move camera 4x slower",
};

// An offsets list as the animation list shows it: "[x,y]"; "null" without a list.
std::string offsetsText(const rt::Value& offsets) {
    // Only a value that is not a list gives "null"; a list of any length is written out, so an
    // empty one gives "[]".
    const rt::Array* list = offsets.asArray();
    if (!list) return "null";
    std::string text = "[";
    for (int32_t i = 0; i < list->length(); ++i) {
        if (i > 0) text += ",";
        text += list->get(i).toString();
    }
    return text + "]";
}

}  // namespace

// The zero scroll factor and the HUD camera pin a text to the screen, so moving the camera over
// the scene does not carry it along. Callers still place the text themselves and add it to the
// state or to a group.
void CharacterEditorState::styleText(OrbText& text, const char* alignment) const {
    text.setFormat(std::nullopt, 16, 0xFFFFFFFF, std::string(alignment), OrbTextBorderStyle::OUTLINE_FAST, 0xFF000000);
    text.borderSize = 1;
    text.scrollFactor->set(0, 0);
    text.set_cameras(onCamHUD());
}

// The tip's wording is fixed, so no field keeps it and it is set inactive. The other three stay in
// fields, where their wording can be changed later.
void CharacterEditorState::addStatusTexts() {
    auto tip = rt::make<OrbText>(OrbG::width - 300, OrbG::height - 24, 300, "Press F1 for Help");
    styleText(*tip, "right");
    tip->active = false;
    add(tip.get());

    cameraZoomText = rt::make<OrbText>(0, 50, 200, "Zoom: 1x");
    styleText(*cameraZoomText, "center");
    cameraZoomText->screenCenter(0x01);
    add(cameraZoomText.get());

    frameAdvanceText = rt::make<OrbText>(0, 75, 350, "");
    styleText(*frameAdvanceText, "center");
    frameAdvanceText->screenCenter(0x01);
    add(frameAdvanceText.get());

    // Starts empty and hidden, so nothing shows until a message is set and the text is made
    // visible.
    messageText_ = rt::make<OrbText>(0, OrbG::height - 110, OrbG::width - 400, "");
    styleText(*messageText_, "center");
    messageText_->set_visible(false);
    add(messageText_.get());
}

void CharacterEditorState::makeUIMenu() {
    rt::deref(character);
    const auto tabs = [](std::initializer_list<rt::Value> names) { return rt::make<rt::Array>(names); };
    UI_box = rt::make<VorpaUIBox>(OrbG::width - 275, 25, 250, 120, tabs({"Ghost", "Settings"}));
    UI_box->scrollFactor->set(0, 0);
    UI_box->set_cameras(onCamHUD());
    // Starting 100 further left and being 100 wider keeps the right edges in line: width - 275 +
    // 250 and width - 375 + 350 both give width - 25. The top edge depends on the first panel's
    // measured height, so UI_box must be built first.
    UI_characterbox =
        rt::make<VorpaUIBox>(UI_box->x - 100, UI_box->y + UI_box->get_height() + 10, 350, 280, tabs({"Animations", "Character"}));
    UI_characterbox->scrollFactor->set(0, 0);
    UI_characterbox->set_cameras(onCamHUD());
    add(UI_characterbox.get());
    add(UI_box.get());

    addGhostUI();
    addSettingsUI();
    addAnimationsUI();
    addCharacterUI();
    // The pages' widgets exist now: they take the panels' camera and fixed place on screen.
    for (VorpaUIBox* box : {UI_box.get(), UI_characterbox.get()}) {
        box->set_cameras(onCamHUD());
        for (const rt::Value& tab : box->tabs->items)
            if (VorpaUITab* page = tab.as<VorpaUITab>(); page && page->menu) page->menu->scrollFactor->set(0, 0);
    }
    // Chosen last, once the pages are filled, so the panels open on their second tabs rather than
    // on "Ghost" and "Animations".
    UI_box->set_selectedName("Settings");
    UI_characterbox->set_selectedName("Character");
}

// Builds the help screen once, hidden and inactive, so that showing it only takes switching
// visibility. The dark background is added before the lines so that they lie over it.
void CharacterEditorState::addHelpScreen() {
    helpBg = rt::make<OrbSprite>();
    // One black pixel is stretched over the whole screen; updateHitbox has to follow the scale
    // change to pick up the new size.
    helpBg->makeGraphic(1, 1, 0xFF000000);
    helpBg->scale->set(OrbG::width, OrbG::height);
    helpBg->updateHitbox();
    helpBg->set_alpha(0.6);
    helpBg->set_cameras(onCamHUD());
    helpBg->set_visible(false);
    helpBg->active = false;
    add(helpBg.get());

    helpTexts = rt::make<OrbTypedSpriteGroup>();
    helpTexts->set_cameras(onCamHUD());
    for (size_t i = 0; i < kHelpLines.size(); ++i) {
        // A skipped line still uses up its index, so its neighbours end up 64 pixels apart instead
        // of 32.
        if (!*kHelpLines[i]) continue;
        auto line = rt::make<OrbText>(0, 0, 600, kHelpLines[i]);
        styleText(*line, "center");
        line->screenCenter();
        // Spreads the lines evenly around the middle of the screen. With 19 lines, index 0 moves
        // by (0 - 9.5) * 32 + 16 = -288, index 9 by 0 and index 18 by +288.
        line->y += (static_cast<double>(i) - kHelpLines.size() * 0.5) * 32 + 16;
        line->active = false;
        helpTexts->add(line.get());
    }
    helpTexts->active = false;
    helpTexts->set_visible(false);
    add(helpTexts.get());
}

// Rebuilds the whole list from anims, one line per animation, and marks the line at curAnim. A
// missing anims clears the text, and a curAnim outside the list leaves no line marked.
void CharacterEditorState::updateText() {
    if (!animsTxt) return;
    // The same format object is used again on each call, so its old range has to go before a new
    // one is added.
    animsTxt->removeFormat(selectedFormat);
    std::string text;
    const int32_t count = anims ? anims->length() : 0;
    for (int32_t n = 0; n < count; ++n) {
        if (n > 0) text += "\n";
        const rt::Value entry = anims->get(n);
        const std::string line = rt::getField(entry, "anim").toString() + ": " + offsetsText(rt::getField(entry, "offsets"));
        const int32_t start = static_cast<int32_t>(text.size());
        text += line;
        // The range runs from the line's first position to just past its last, without the
        // newline. After a first line "idle: [0,0]" of 11 characters, the second line starts at
        // 12.
        if (n == curAnim) animsTxt->addFormat(selectedFormat, start, static_cast<int32_t>(text.size()));
    }
    animsTxt->set_text(text);
}
