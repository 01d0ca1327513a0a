/*
 * Shows the options menu as a centred list and opens the page that belongs to the chosen label.
 * create() builds the list and the two selector texts before the first changeSelection(), which
 * needs them all; update() then turns key presses into moves, a way back or a call of
 * openSelectedSubstate(). The label text itself picks the page, either a class named in the code
 * or one found by its registered name. Settings are saved when the menu is built and again when
 * closeSubState() runs.
 */
#include "options/OptionsState.h"

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "options/ControlsSubState.h"
#include "options/GameplaySettingsSubState.h"
#include "options/GraphicsSettingsSubState.h"
#include "options/NoteOffsetState.h"

#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/math/OrbRandom.h"
#include "platform/text/TextField.h"
#include "runtime/ClassInfo.h"
#include "runtime/Numbers.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"

namespace {

rt::Ref<OrbSprite> background() {
    auto bg = rt::make<OrbSprite>(0, 0);
    switch (OrbG::random->int_(1, 3)) {
        case 1:
            bg->set_frames(Paths::getSparrowAtlas("Hollowtinkers_Menu/Ek_Freeplay"));
            bg->animation->addByPrefix("idle", "ek-background", 24, true);
            bg->animation->play(std::string("idle"));
            break;
        case 2:
            bg->set_frames(Paths::getSparrowAtlas("Hollowtinkers_Menu/Mevvo_BG"));
            bg->animation->addByPrefix("idle", "mevvo_background", 24, true);
            bg->animation->play(std::string("idle"));
            break;
        default:
            bg->loadGraphic(rt::Value(Paths::image("Hollowtinkers_Menu/Rumrum_BG")));
            break;
    }
    bg->setGraphicSize(1280, 720);
    bg->updateHitbox();
    bg->screenCenter();
    bg->antialiasing = menufx::antialiasing();
    return bg;
}

rt::Ref<OrbText> menuText(double width, const std::string& text, const char* alignment) {
    auto line = rt::make<OrbText>(0, 0, width, text, 48, true);
    line->setFormat(Paths::font("plasdrpe.ttf"), 48, 0xFFFFFFFF, std::string(alignment));
    return line;
}

// The first of the page classes registered under these names, opened over the list.
void openRegistered(OrbState& list, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const rt::ClassInfo* info = rt::ClassInfo::byName(name);
        if (!info) continue;
        if (auto* page = info->construct({}).as<OrbSubState>()) list.openSubState(rt::Ref<OrbSubState>(page));
        // The search stops at the first registered name even if its object is not an OrbSubState;
        // in that case nothing opens.
        return;
    }
}

}  // namespace

// Read when BACK is pressed: true leads to a new PlayState, false to the main menu.
bool OptionsState::onPlayState = false;
// Static, so a newly built menu starts on the entry that was selected last.
int32_t OptionsState::curSelected = 0;

// openSelectedSubstate() compares these texts exactly, so a label changed here must be changed
// there too.
OptionsState::OptionsState()
    : options(rt::make<rt::Array>(std::initializer_list<rt::Value>{
          "Note Colors", "Controls", "Adjust Delay and Combo", "Graphics", "Visuals and UI", "Gameplay"})) {}

void OptionsState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    DiscordClient::changePresence("Options Menu");
    add(background().get());

    grpOptions = rt::make<OrbTypedGroup<OrbText>>();
    add(grpOptions.get());
    const int32_t count = options->length();
    for (int32_t i = 0; i < count; ++i) {
        auto entry = menuText(OrbG::width, options->get(i).toString(), "center");
        entry->screenCenter();
        // Spaces the entries 100 apart around the middle: with six, the first moves by (0 - 3) *
        // 100 + 50 = -250 and the last by 250. Dividing by 2.0 keeps an odd count centred too:
        // with five, the third moves by 0.
        entry->y += (i - count / 2.0) * 100 + 50;
        entry->ID = i;
        grpOptions->add(entry.get());
    }
    selectorLeft = menuText(0, "> ", "left");
    add(selectorLeft.get());
    selectorRight = menuText(0, " <", "left");
    add(selectorRight.get());
    // A step of 0 keeps the selection and only places the selectors and dims the other entries.
    changeSelection(0);
    ClientPrefs::saveSettings();
    MusicBeatState::create();
}

void OptionsState::changeSelection(int32_t change) {
    const int32_t count = options->length();
    curSelected = rt::wrapAdd(curSelected, change);
    // Past either end the selection jumps to the other end, whatever the size of the step: from 0,
    // both -1 and -2 lead to the last entry.
    if (curSelected < 0) curSelected = count - 1;
    if (curSelected >= count) curSelected = 0;
    grpOptions->forEachMember([this](OrbText* entry) {
        entry->set_alpha(0.6);
        if (entry->ID != curSelected) return;
        entry->set_alpha(1);
        const double lineWidth = entry->textField->textWidth();
        // The entry is as wide as the screen, so the selectors are placed by the measured text
        // instead. For an entry at x 0 that is 1280 wide with a text of 400, the left one goes to
        // 640 - 200 - 40 = 400 and the right one to 640 + 200 + 10 = 850.
        selectorLeft->x = entry->x + entry->width / 2 - lineWidth / 2 - 40;
        selectorRight->x = entry->x + entry->width / 2 + lineWidth / 2 + 10;
        selectorLeft->y = selectorRight->y = entry->y;
    });
}

void OptionsState::update(double elapsed) {
    MusicBeatState::update(elapsed);
    Controls& controls = *Controls::instance;
    if (controls.get_UI_UP_P()) {
        menufx::playSound("scrollMenu");
        changeSelection(-1);
    }
    if (controls.get_UI_DOWN_P()) {
        menufx::playSound("scrollMenu");
        changeSelection(1);
    }
    if (controls.get_BACK()) {
        menufx::playSound("cancelMenu");
        const rt::Ref<OrbState> next = onPlayState ? rt::Ref<OrbState>(rt::make<PlayState>())
                                                   : rt::Ref<OrbState>(rt::make<MainMenuState>());
        MusicBeatState::switchState(NextState(next));
    }
    if (controls.get_ACCEPT()) openSelectedSubstate(options->get(curSelected).toString());
}

// The delay and combo entry replaces this state, while the other labels open a page over it. An
// unknown label, or one whose names are all unregistered, does nothing.
void OptionsState::openSelectedSubstate(const std::string& label) {
    if (label == "Controls") openSubState(rt::make<ControlsSubState>());
    else if (label == "Graphics") openSubState(rt::make<GraphicsSettingsSubState>());
    else if (label == "Gameplay") openSubState(rt::make<GameplaySettingsSubState>());
    else if (label == "Adjust Delay and Combo")
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<NoteOffsetState>())));
    else if (label == "Note Colors")
        openRegistered(*this, {"options.NotesSubState", "options.NoteSettingsSubState", "options.NotesColorSubState"});
    else if (label == "Visuals and UI")
        openRegistered(*this, {"options.VisualsUISubState", "options.VisualsSettingsSubState", "options.VisualsSubState"});
}

void OptionsState::closeSubState() {
    MusicBeatState::closeSubState();
    ClientPrefs::saveSettings();
}

RT_REFLECT(OptionsState, "options.OptionsState", MusicBeatState) {
    using C = OptionsState;
    r.construct([](rt::Args) { return rt::make<OptionsState>(); });
    r.field("options", &C::options);
    r.field("grpOptions", &C::grpOptions);
    r.field("selectorLeft", &C::selectorLeft);
    r.field("selectorRight", &C::selectorRight);
    r.staticField("onPlayState", &C::onPlayState);
    r.staticField("curSelected", &C::curSelected);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("closeSubState", &C::closeSubState);
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("openSelectedSubstate", &C::openSelectedSubstate);
}
