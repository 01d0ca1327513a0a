/*
 * Shows the list of editors and opens the chosen one, and lets the player pick which mod directory
 * is loaded. Up and down move curSelected through options; left and right move curDirectory
 * through directories, whose choice is written to the shared Mods::currentModDirectory. create
 * finds the directory already loaded and then calls both change methods with 0 to bring the screen
 * up to date. Each frame, update handles the keys first and then places the lines around the
 * selected one.
 */
#include "states/editors/MasterEditorMenu.h"

#include <algorithm>
#include <cctype>

#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/WeekData.h"
#include "objects/Character.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbSubState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "orb/sound/OrbSound.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Numbers.h"
#include "states/FreeplayState.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/week/WeekEditorState.h"

namespace {

constexpr double SCROLL_VOLUME = 0.4;
constexpr int32_t BAR_HEIGHT = 42;

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char can hold for bytes beyond ASCII.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void openState(const rt::Ref<OrbState>& state) { MusicBeatState::switchState(NextState(state)); }

// The editors that take a while to prepare come in through the loading screen.
void loadInto(const rt::Ref<OrbState>& state) { openState(LoadingState::getNextState(state, false, true)); }

}  // namespace

// The order of the names must match the case numbers in openSelected. The null entry that starts
// directories stands for no mod directory.
MasterEditorMenu::MasterEditorMenu()
    : options(rt::make<rt::Array>(std::initializer_list<rt::Value>{
          "Chart Editor", "Character Editor", "Stage Editor", "Week Editor", "Menu Character Editor",
          "Dialogue Editor", "Dialogue Portrait Editor", "Note Splash Editor"})),
      directories(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value()})) {}

void MasterEditorMenu::create() {
    OrbG::camera->bgColor = 0xFF000000;
    DiscordClient::changePresence("Editors Main Menu", std::nullopt);

    auto bg = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("menuDesat")));
    bg->scrollFactor->set(0, 0);
    bg->set_color(0xFF353535);
    add(bg.get());

    grpTexts = rt::make<OrbTypedGroup<Alphabet>>();
    add(grpTexts.get());
    for (int32_t i = 0; i < options->length(); ++i) {
        auto line = rt::make<Alphabet>(90, 320, options->get(i).toString(), true);
        line->isMenuItem = true;
        line->targetY = i;
        grpTexts->add(line.get());
        // Puts the line in its place at once, so the list does not slide in when the menu opens;
        // targetY has to be set before it.
        line->snapToPosition();
    }

    auto bar = rt::make<OrbSprite>(0, OrbG::height - BAR_HEIGHT);
    bar->makeGraphic(OrbG::width, BAR_HEIGHT, 0xFF000000);
    bar->set_alpha(0.6);
    add(bar.get());

    directoryTxt = rt::make<OrbText>(bar->x, bar->y + 4, OrbG::width, std::string(), 32);
    directoryTxt->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"));
    directoryTxt->scrollFactor->set(0, 0);
    add(directoryTxt.get());

    // Folders are added behind the null entry, so position 0 stays "none" and the first mod folder
    // is at 1.
    for (const std::string& folder : Mods::getModDirectories()) directories->push(rt::Value(folder));
    curDirectory = 0;
    for (int32_t i = 0; i < directories->length(); ++i) {
        const rt::Value entry = directories->get(i);
        // Null and empty entries both count as none and match an empty current directory. With
        // null, "a" and "b" listed and "b" loaded, curDirectory becomes 2; a directory not in the
        // list leaves it at 0.
        const bool none = entry.isNull() || entry.toString().empty();
        if (none ? Mods::currentModDirectory.empty() : entry.toString() == Mods::currentModDirectory) {
            curDirectory = i;
            break;
        }
    }
    // A change of 0 keeps the position but still does the rest: this call writes the directory
    // line, and both calls play the scroll sound.
    changeDirectory(0);
    changeSelection(0);

    OrbG::mouse->set_visible(false);
    MusicBeatState::create();
}

void MasterEditorMenu::update(double elapsed) {
    Controls& controls = *Controls::instance;
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);
    if (controls.get_UI_LEFT_P()) changeDirectory(-1);
    if (controls.get_UI_RIGHT_P()) changeDirectory(1);
    if (controls.get_BACK()) openState(rt::make<MainMenuState>());
    // Read after the movement keys, so an accept in the same frame as a move opens the newly
    // selected editor.
    if (controls.get_ACCEPT()) {
        openSelected();
        // Only silenced, not stopped, so the music object remains for later use.
        if (OrbG::sound->music) OrbG::sound->music->set_volume(0);
        FreeplayState::destroyFreeplayVocals();
    }

    int32_t index = 0;
    grpTexts->forEachMember([&](Alphabet* line) {
        // Positions are counted from the selected line: with curSelected 2 the targets run -2, -1,
        // 0, 1 and so on to 5 for the eight editors. The line at 0 is opaque, the others are
        // dimmed.
        line->targetY = index++ - curSelected;
        line->set_alpha(line->targetY == 0 ? 1 : 0.6);
    });
    MusicBeatState::update(elapsed);
}

// The case numbers are positions in options, so a name inserted there shifts every case after it.
// A position without a case opens nothing.
void MasterEditorMenu::openSelected() {
    switch (curSelected) {
        case 0: loadInto(rt::make<ChartingState>()); break;
        // The false is the editor's _goToPlayState, which would be true by default.
        case 1: loadInto(rt::make<CharacterEditorState>(Character::DEFAULT_CHARACTER, false)); break;
        case 2: loadInto(rt::make<StageEditorState>()); break;
        case 3: openState(rt::make<WeekEditorState>()); break;
        case 4: openState(rt::make<MenuCharacterEditorState>()); break;
        case 5: loadInto(rt::make<DialogueEditorState>()); break;
        case 6: loadInto(rt::make<DialogueCharacterEditorState>()); break;
        case 7: openState(rt::make<NoteSplashEditorState>()); break;
        default: break;
    }
}

void MasterEditorMenu::changeSelection(int32_t change) {
    menufx::playSound("scrollMenu", SCROLL_VOLUME);
    // Wraps at both ends: with eight editors, up from 0 gives 7 and down from 7 gives 0.
    curSelected = OrbMath::wrap(rt::wrapAdd(curSelected, change), 0, options->length() - 1);
}

// Stepping past either end lands on the opposite one: with three entries, left from 0 gives 2 and
// right from 2 gives 0. A larger step past the end also lands on 0 and does not carry the
// remainder.
void MasterEditorMenu::changeDirectory(int32_t change) {
    menufx::playSound("scrollMenu", SCROLL_VOLUME);
    curDirectory = rt::wrapAdd(curDirectory, change);
    if (curDirectory < 0) curDirectory = directories->length() - 1;
    if (curDirectory >= directories->length()) curDirectory = 0;

    // Called before the entry is applied, so a chosen folder is the last value written to
    // currentModDirectory. The null entry writes none itself.
    WeekData::setDirectoryFromWeek();
    const rt::Value entry = directories->get(curDirectory);
    std::string line = "< No Mod Directory Loaded >";
    if (!entry.isNull() && !entry.toString().empty()) {
        Mods::currentModDirectory = entry.toString();
        line = "< Loaded Mod Directory: " + Mods::currentModDirectory + " >";
    }
    // Only the displayed line is put in capitals; currentModDirectory keeps the folder's own
    // spelling, which file systems may distinguish by case.
    directoryTxt->set_text(upper(line));
}

// options and directories are registered too, so code using reflection can reach both lists;
// openSelected is not registered.
RT_REFLECT(MasterEditorMenu, "states.editors.MasterEditorMenu", MusicBeatState) {
    using C = MasterEditorMenu;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.field("options", &C::options);
    r.field("grpTexts", &C::grpTexts);
    r.field("directories", &C::directories);
    r.field("curSelected", &C::curSelected);
    r.field("curDirectory", &C::curDirectory);
    r.field("directoryTxt", &C::directoryTxt);
    r.method("update", &C::update);
    r.method("create", &C::create);
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("changeDirectory", &C::changeDirectory, {0});
}
