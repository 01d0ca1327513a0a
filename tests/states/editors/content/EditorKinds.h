/*
 * Lets one parameterised test treat quite different editors alike, through a table of entries that
 * work on the common MusicBeatState type. A test makes an editor from an entry and opens it, then
 * has the entry edit it through EditingGame's input helpers and keeps the text it holds. Later it
 * compares that text with what the editor still holds, or with what backupHolds reads from a
 * backup file. The comparison is by exact string, so both sides have to be printed in the same
 * layout. The fixture loads a chart into static state before each test and clears those statics
 * afterwards.
 */
#pragma once

// Every editor as the tests over all of them use it: how it is made, an edit made in it by keys
// or clicks, what it holds (its file as its save writes it) and whether that is unsaved.

#include <functional>
#include <string>
#include <vector>

#include "../EditorGame.h"
#include "backend/Song.h"
#include "runtime/Json.h"
#include "states/PlayState.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/VorpaJsonPrinter.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"
#include "states/editors/notesplash/NoteSplashEditorState.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/week/WeekEditorFreeplayState.h"

// The editors' game with the generated song's chart loaded and the helpers the tables use.
class EditingGame : public EditorGame {
public:
    void SetUp() override {
        EditorGame::SetUp();
        Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
    }
    // These are statics and outlive the fixture, so a value left here would reach the next test in
    // the same process. The base fixture is taken down last, the reverse of SetUp.
    void TearDown() override {
        PlayState::SONG = rt::Value();
        PlayState::chartingMode = false;
        Song::chartPath = std::nullopt;
        EditorGame::TearDown();
    }
    using EditorGame::findButton;
    using EditorGame::frame;
    using EditorGame::frames;
    // The edit functions in the table are lambdas outside this class, so they reach the inherited
    // input helpers through public names such as this one.
    void press(SDL_Keycode key) { tap(key); }
    void retypeField(VorpaUIInputText& field, const std::string& text) { retype(field, text); }
    void clickOnObject(OrbObject& object) { clickOn(object); }
    void clickAt(int32_t x, int32_t y) { click(x, y); }
};

// The functions take the base state, and most entries cast it to their own editor with as<>. Call
// an entry's functions only with an editor that its own `make` returned.
struct EditorKind {
    const char* name;
    std::function<rt::Ref<MusicBeatState>()> make;
    std::function<void(EditingGame&, MusicBeatState&)> edit;
    std::function<std::string(MusicBeatState&)> holds;
    std::function<bool(MusicBeatState&)> unsaved;
};

inline const EditorKind kChartEditor{
    "chart", [] { return rt::make<ChartingState>(); },
    [](EditingGame& t, MusicBeatState& s) {
        const ChartingState& chart = as<ChartingState>(s);
        // Aims at the middle of the third column: 2.5 cells from the grid's left edge, which would
        // be 100 pixels if a cell were 40 wide. Taking scrollY off turns the grid's position into
        // one on the screen, and the click lands 60 pixels below that.
        t.clickAt(static_cast<int32_t>(chart.gridBg->x + ChartingState::GRID_SIZE * 2.5),
                  static_cast<int32_t>(chart.gridBg->y - chart.scrollY + 60));
    },
    [](MusicBeatState& s) { return as<ChartingState>(s).chartText(); },
    [](MusicBeatState& s) { return as<ChartingState>(s).hasUnsavedEdits(); }};
inline const EditorKind kCharacterEditor{
    "character", [] { return rt::make<CharacterEditorState>("bf", false); },
    [](EditingGame& t, MusicBeatState& s) { t.clickOnObject(*as<CharacterEditorState>(s).noAntialiasingCheckBox->box); },
    [](MusicBeatState& s) { return as<CharacterEditorState>(s).characterText(); },
    [](MusicBeatState& s) { return as<CharacterEditorState>(s).hasUnsavedEdits(); }};
inline const EditorKind kStageEditor{
    "stage", [] { return rt::make<StageEditorState>(); },
    [](EditingGame& t, MusicBeatState& s) { t.clickOnObject(*as<StageEditorState>(s).hideGirlfriendCheckbox->box); },
    [](MusicBeatState& s) { return as<StageEditorState>(s).stageText(); },
    [](MusicBeatState& s) { return as<StageEditorState>(s).hasUnsavedEdits(); }};
// Whether there are unsaved edits is asked of the class and not of the instance, so this entry and
// the freeplay one get their answer from the same function.
inline const EditorKind kWeekEditor{
    "week", [] { return rt::make<WeekEditorState>(); },
    [](EditingGame& t, MusicBeatState& s) { t.retypeField(*as<WeekEditorState>(s).weekNameInputText, "renamed"); },
    [](MusicBeatState& s) { return WeekEditorState::weekText(as<WeekEditorState>(s).weekFile); },
    [](MusicBeatState&) { return WeekEditorState::hasUnsavedEdits(); }};
inline const EditorKind kFreeplayEditor{
    "freeplay",
    [] {
        // The week is parsed anew on each call, so an edit made in one test cannot show up in the
        // record another test starts from.
        return rt::make<WeekEditorFreeplayState>(
            rt::Ref<rt::Record>(rt::Json::parse(R"({"songs": [["one","dad",[10,20,30]]], "weekName": "w"})").asRecord()));
    },
    [](EditingGame& t, MusicBeatState& s) { t.retypeField(*as<WeekEditorFreeplayState>(s).iconInputText, "spooky"); },
    [](MusicBeatState& s) { return WeekEditorState::weekText(as<WeekEditorFreeplayState>(s).weekFile); },
    [](MusicBeatState&) { return WeekEditorState::hasUnsavedEdits(); }};
inline const EditorKind kMenuCharacterEditor{
    "menuCharacter", [] { return rt::make<MenuCharacterEditorState>(); },
    [](EditingGame& t, MusicBeatState&) { t.press(SDLK_LEFT); },
    [](MusicBeatState& s) { return as<MenuCharacterEditorState>(s).characterText(); },
    [](MusicBeatState& s) { return as<MenuCharacterEditorState>(s).hasUnsavedEdits(); }};
inline const EditorKind kDialogueEditor{
    "dialogue", [] { return rt::make<DialogueEditorState>(); },
    [](EditingGame& t, MusicBeatState& s) { t.retypeField(*as<DialogueEditorState>(s).soundInputText, "clickText"); },
    [](MusicBeatState& s) { return as<DialogueEditorState>(s).dialogueText(); },
    [](MusicBeatState& s) { return as<DialogueEditorState>(s).hasUnsavedEdits(); }};
inline const EditorKind kPortraitEditor{
    "portrait", [] { return rt::make<DialogueCharacterEditorState>(); },
    [](EditingGame& t, MusicBeatState& s) {
        // The tab is clicked first, so that the key arrives with the Animations tab chosen.
        t.clickOnObject(*as<DialogueCharacterEditorState>(s).UI_mainbox->getTab("Animations"));
        t.press(SDLK_a);
    },
    [](MusicBeatState& s) { return as<DialogueCharacterEditorState>(s).characterText(); },
    [](MusicBeatState& s) { return as<DialogueCharacterEditorState>(s).hasUnsavedEdits(); }};
inline const EditorKind kNoteSplashEditor{
    "noteSplash", [] { return rt::make<NoteSplashEditorState>(); },
    [](EditingGame& t, MusicBeatState&) { t.press(SDLK_LEFT); },
    [](MusicBeatState& s) { return NoteSplashEditorState::skinText(as<NoteSplashEditorState>(s).config); },
    [](MusicBeatState& s) { return as<NoteSplashEditorState>(s).hasUnsavedEdits(); }};

// A test instantiated over this list covers an editor only if it is listed here. GoogleTest builds
// test names from `name`, so each must be unique and made of letters and digits.
inline const std::vector<const EditorKind*> kEveryEditor = {
    &kChartEditor,         &kCharacterEditor, &kStageEditor,    &kWeekEditor,       &kFreeplayEditor,
    &kMenuCharacterEditor, &kDialogueEditor,  &kPortraitEditor, &kNoteSplashEditor,
};

// GoogleTest finds this by argument-dependent lookup and prints the editor's name in its messages,
// where it would otherwise print a pointer's address.
inline void PrintTo(const EditorKind* kind, std::ostream* os) { *os << kind->name; }

// What a backup file holds, as the editor's save writes it: the chart editor's backup is the
// chart's record with the chart's path added.
inline std::string backupHolds(const std::string& path) {
    const std::string text = dialogtest::readFile(path);
    // Other backups already hold the saved text and are returned unchanged; only a chart's has to
    // be parsed, stripped of its added path and printed again.
    if (!path.ends_with(".bkp")) return text;
    const rt::Value chart = rt::Json::parse(text);
    chart.asRecord()->remove("__original_path");
    return VorpaJsonPrinter::print(chart, std::vector<std::string>{"sectionNotes", "events"});
}
