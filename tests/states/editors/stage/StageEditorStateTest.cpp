/*
 * Plays the stage editor with mouse, keys and a scripted file dialog, and checks its sprite list,
 * its stage record `stageJson` and the files it writes. open() makes an editor the current state
 * and leaves it in `editor`, which the helpers for rows, selection and pages read. For a file step
 * a test first stores the answer with answerDialog(), then presses the button, then waits in
 * dialogAnswered() until the dialog is done. Rows run from front to back while stageSprites runs
 * from back to front, so the two count in opposite directions. The longest test also loads a saved
 * stage into the play state and compares both pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "StageEditorGame.h"
#include "backend/StageData.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/math/OrbRect.h"
#include "orb/OrbSubState.h"
#include "runtime/Json.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/ExitConfirmationPrompt.h"
#include "states/editors/content/BasePrompt.h"
#include "states/editors/content/Prompt.h"
#include "states/editors/stage/PreloadListSubState.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "backend/Song.h"
#include "states/PlayState.h"
#include "states/editors/stage/StageEditorAnimationSubstate.h"
#include "backend/GameFiles.h"

namespace {

class StageEditorTest : public StageEditorGame {};

TEST_F(StageEditorTest, OpensTheStageWithTheThreeCharacterLayersInFront) {
    open();
    EXPECT_EQ(editor->lastLoadedStage, "stage");
    EXPECT_EQ(rows(), (std::vector<std::string>{"- Boyfriend -", "- Opponent -", "- Girlfriend -"}));
    // Each character stands at its stage place plus its own offset.
    const rt::Value stage = StageData::getStageFile("stage");
    // Index 0 is x and 1 is y in the stage file's place for a character.
    const auto place = [&](const char* key, int32_t index) {
        return rt::getField(stage, key).asArray()->get(index).toFloat();
    };
    for (const auto& [character, key] : {std::pair{editor->boyfriend.get(), "boyfriend"}, std::pair{editor->dad.get(), "opponent"},
                                         std::pair{editor->gf.get(), "girlfriend"}}) {
        EXPECT_DOUBLE_EQ(character->x, place(key, 0) + character->positionArray->get(0).toFloat()) << key;
        EXPECT_DOUBLE_EQ(character->y, place(key, 1) + character->positionArray->get(1).toFloat()) << key;
    }
    EXPECT_EQ(editor->curFilters, 2);
    EXPECT_FALSE(editor->hasUnsavedEdits());
    EXPECT_EQ(editor->stageDropDown->selectedLabel, "stage");
}

// The editor's objects in drawing order with their places, as the sprite list holds them.
struct Placed {
    std::string name;
    double x, y;
    // Compares the coordinates exactly, with no tolerance: the play state has to reach the very
    // same numbers as the editor.
    bool operator==(const Placed&) const = default;
};
// Lets gtest print a mismatch as name@x,y instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Placed& p) { return out << p.name << "@" << p.x << "," << p.y; }

// Character layers carry no name, so their type ("gf", "dad", "boyfriend") stands in; these are
// the names the play state part looks for.
std::string nameOf(const StageEditorMetaSprite& meta) { return meta.name.value_or(meta.type.value_or("")); }

// One long session whose steps build on each other: the row numbers, the selection and the final
// order depend on the objects having been added and moved in just this sequence.
TEST_F(StageEditorTest, ObjectsAddedMovedAndEditedSaveToAFileThePlayStateBuildsAsShown) {
    open();
    OrbTypedSpriteGroup& list = page(*editor->spriteList_box, "Sprite List");
    // A solid square through the popup: it goes in front and is selected.
    press("New", list);
    // The buttons pressed next belong to this popup, so it has to be open before they are clicked.
    ASSERT_TRUE(editor->createPopup->visible);
    press("Solid Color", *editor->createPopup);
    EXPECT_FALSE(editor->createPopup->visible);
    EXPECT_EQ(rows().front(), "sprite1");
    // Row 0 is the front of the stage.
    EXPECT_EQ(editor->spriteListRadioGroup->checked, 0);
    EXPECT_TRUE(editor->hasUnsavedEdits());

    // Its colour and size on the Object page; a square's scale steps by 50 pixels.
    selectTab(*editor->UI_box, "Object");
    EXPECT_EQ(editor->UI_box->selectedName, "Object");
    typeInto(*editor->colorInputText, "ff0000");
    stepUp(*editor->scaleStepperX, 2);
    // The mask drops the alpha byte, which the typed colour does not set.
    EXPECT_EQ(selected()->sprite->color & 0xFFFFFF, 0xFF0000u);
    // For a square the scale is its size in pixels: two clicks of 50 take the side from 200 to
    // 300.
    EXPECT_DOUBLE_EQ(selected()->scale->get(0).toFloat(), 300);

    // Moved with the arrow keys (5 pixels, 20 with Shift) and dragged with the right button.
    const double startX = selected()->get_x();
    const double startY = selected()->get_y();
    tap(SDLK_RIGHT);
    tap(SDLK_RIGHT);
    // Shift is sent as a key of its own as well as with Down, so a check of the held key and a
    // check of the modifier agree.
    sdlKey(true, SDLK_LSHIFT);
    tap(SDLK_DOWN, KMOD_LSHIFT);
    sdlKey(false, SDLK_LSHIFT);
    // The pointer is put in place before the button goes down, so that this jump does not count as
    // part of the drag.
    mouseTo(600, 600);
    mouseButton(true, SDL_BUTTON_RIGHT);
    // The drag is measured in the game's own mouse coordinates, so the expected distance is the
    // movement the editor saw and not the raw event pixels.
    const int32_t pressedAt = OrbG::mouse->screenX;
    for (int i = 1; i <= 3; ++i) mouseTo(600 + 10 * i, 600);
    const int32_t draggedBy = OrbG::mouse->screenX - pressedAt;
    mouseButton(false, SDL_BUTTON_RIGHT);
    // Without movement the position check below would pass even if dragging did nothing.
    EXPECT_GT(draggedBy, 0);
    // Moving works from the start rounded to a whole pixel. A start of 100.4 would count as 100,
    // then gain 10 from two arrow steps and the dragged distance.
    EXPECT_DOUBLE_EQ(selected()->get_x(), std::floor(startX + 0.5) + 10 + draggedBy);
    EXPECT_DOUBLE_EQ(selected()->get_y(), std::floor(startY + 0.5) + 20);
    EXPECT_EQ(editor->posTxt->text, "X: " + rt::Value(selected()->get_x()).toString() + "\nY: " + rt::Value(selected()->get_y()).toString());

    // An image object and an animated one, chosen below the game's images folder; each goes
    // just behind the selected object and becomes the selection.
    answerDialog(cwd() + "assets/shared/images/stageback.png");
    press("New", list);
    press("No Animation", *editor->createPopup);
    // The dialog runs as an outside process, so its answer takes an unknown number of frames;
    // `_file` is empty once the editor has dealt with it.
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    // sprite1 was selected in row 0, so the new object lands in row 1.
    ASSERT_EQ(rows().at(1), "sprite2");
    EXPECT_EQ(editor->spriteListRadioGroup->checked, 1);
    // The stored image is the path below the images folder without its extension.
    EXPECT_EQ(selected()->image, "stageback");
    // A real picture is wider than one pixel, so this shows that the file was loaded.
    EXPECT_GT(selected()->sprite->frameWidth, 1);
    // The atlas description is chosen here instead of the picture; both lead to the same image
    // name.
    answerDialog(cwd() + "assets/shared/images/limo/limoDancer.xml");
    press("New", list);
    press("Animated", *editor->createPopup);
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    ASSERT_EQ(rows().at(2), "sprite3");
    EXPECT_EQ(selected()->image, "limo/limoDancer");

    // Its animation, with an offset moved by the arrow keys, in the animation editor.
    press("Animations", page(*editor->UI_box, "Object"));
    // The animation editor opens as a substate in the frame after the click.
    frame();
    auto* animations = dynamic_cast<StageEditorAnimationSubstate*>(editor->subState.get());
    ASSERT_NE(animations, nullptr);
    typeInto(*animations->animationInputText, "dance");
    clickOn(*animations->animationNameInputText->bg);
    typeKeys("bg dancer sketch pink");
    // Clicking empty space takes the focus from the field, so typing is over before the text is
    // set directly.
    click(640, 700);
    // The atlas names these frames with capitals, so the field gets the exact prefix before
    // Add/Update reads it.
    animations->animationNameInputText->set_text("bg dancer sketch PINK");
    press("Add/Update", page(*animations->UI_animationbox, "Animations"));
    // Left only creates the offset at 0, 0; the Shift step that follows adds 10 to the second
    // number.
    tap(SDLK_LEFT);
    sdlKey(true, SDLK_LSHIFT);
    tap(SDLK_UP, KMOD_LSHIFT);
    sdlKey(false, SDLK_LSHIFT);
    const rt::Value record = selected()->animations.asArray()->get(0);
    // The first press gives an animation without an offset one at 0, 0.
    EXPECT_EQ(rt::Json::stringify(rt::getField(record, "offsets")), "[0,10]");
    tap(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(selected()->firstAnimation, "dance");

    // The square goes behind the characters.
    selectRow("sprite1");
    // With six rows, five presses take sprite1 from row 0 to row 5. The sixth has nowhere to go
    // and must leave it there, not wrap it to the front.
    for (int i = 0; i < 6; ++i) press("Move Down", list);
    EXPECT_EQ(rows(), (std::vector<std::string>{"sprite2", "sprite3", "- Boyfriend -", "- Opponent -", "- Girlfriend -", "sprite1"}));

    // Stage data: zoom, an offset and the UI style.
    selectTab(*editor->UI_box, "Data");
    // One click on each stepper; the zoom of 0.95 and the 50 in camera_boyfriend expected from the
    // file come from here.
    stepUp(*editor->zoomStepper);
    stepUp(*editor->camBfStepperX);
    typeInto(*editor->uiInputText, "pixel");

    // The stages folder has to exist before the save, and it is where the play state later finds
    // the stage by the name "edited".
    folder("mods/stages");
    answerDialog(cwd() + "mods/stages/edited.json");
    press("Save", page(*editor->UI_box, "Data"));
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));

    const std::optional<std::string> text = GameFiles::readText("mods/stages/edited.json");
    ASSERT_TRUE(text);
    // The text must open with a brace, a line break and a tab, so the file is written indented and
    // stays readable by hand.
    EXPECT_EQ(text->rfind("{\n\t\"", 0), 0u) << *text;
    const rt::Value saved = rt::Json::parse(*text);
    EXPECT_EQ(rt::getField(saved, "stageUI").toString(), "pixel");
    EXPECT_DOUBLE_EQ(rt::getField(saved, "defaultZoom").toFloat(), 0.95);
    EXPECT_EQ(rt::Json::stringify(rt::getField(saved, "camera_boyfriend")), "[50,0]");
    EXPECT_TRUE(rt::getField(saved, "isPixelStage").isBool()) << "keys the editor does not use stay";

    // Names and places are copied out now, because the editor is let go before the play state is
    // built.
    std::vector<Placed> shown;
    for (const rt::Value& entry : editor->stageSprites->items) {
        const auto& meta = *entry.as<StageEditorMetaSprite>();
        shown.push_back({nameOf(meta), meta.get_x(), meta.get_y()});
    }
    // This is the row order above read backwards, with the character rows under their type names.
    const std::vector<std::string> order = {"sprite1", "gf", "dad", "boyfriend", "sprite3", "sprite2"};

    // The play state builds the file: the objects stand where the editor showed them, drawn in
    // the same order around the character layers.
    Song::loadFromJson("nocturnal-protocol", "nocturnal-protocol");
    // The loaded song is pointed at the new file. Its characters are fixed as well, since a
    // character's own offset is part of its place and another character would stand elsewhere.
    rt::setField(PlayState::SONG, "stage", "edited");
    rt::setField(PlayState::SONG, "player1", "bf");
    rt::setField(PlayState::SONG, "player2", "dad");
    rt::setField(PlayState::SONG, "gfVersion", "gf");
    // From here on rows(), selected() and the other helpers that read `editor` must not be used.
    editor = nullptr;
    OrbTransitionableState::skipNextTransOut = true;
    auto play = enterState(rt::make<PlayState>());
    frame();
    std::vector<Placed> built;
    std::vector<std::pair<int32_t, std::string>> drawn;
    // The place of an object among the state's direct members, which is its drawing order; -1 when
    // it is not one of them.
    const auto indexOf = [&](OrbBasic* object) {
        const auto& items = play->members->items;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].as<OrbBasic>() == object) return int32_t(i);
        return -1;
    };
    // A character's place comes from the character, but its drawing index from its group, because
    // the group is what the state holds. Other objects are direct members, found under their saved
    // names in `variables`.
    for (const Placed& place : shown) {
        OrbObject* object = nullptr;
        OrbBasic* member = nullptr;
        if (place.name == "gf") object = play->gf.get(), member = play->gfGroup.get();
        else if (place.name == "dad") object = play->dad.get(), member = play->dadGroup.get();
        else if (place.name == "boyfriend") object = play->boyfriend.get(), member = play->boyfriendGroup.get();
        else object = play->variables->get(place.name).as<OrbObject>(), member = dynamic_cast<OrbBasic*>(object);
        ASSERT_NE(object, nullptr) << place.name;
        built.push_back({place.name, object->x, object->y});
        drawn.emplace_back(indexOf(member), place.name);
    }
    EXPECT_EQ(built, shown);
    // Pairs sort by index first, so the names come out in drawing order, back to front.
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::string> drawnOrder;
    for (const auto& [index, name] : drawn) drawnOrder.push_back(name);
    EXPECT_EQ(drawnOrder, order);
    auto* square = play->variables->get("sprite1").as<OrbSprite>();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->color & 0xFFFFFF, 0xFF0000u);
    EXPECT_DOUBLE_EQ(square->scale->x, 300);
    auto* dancer = play->variables->get("sprite3").as<OrbSprite>();
    ASSERT_NE(dancer, nullptr);
    ASSERT_TRUE(dancer->animation->get_curAnim());
    EXPECT_EQ(dancer->animation->get_curAnim()->name, "dance");
    // The [0,10] set in the animation editor arrives as the sprite's offset while "dance" plays.
    EXPECT_DOUBLE_EQ(dancer->offset->x, 0);
    EXPECT_DOUBLE_EQ(dancer->offset->y, 10);
}

}  // namespace

namespace {

class StageEditorExitTest : public StageEditorTest {
protected:
    // Runs frames until the hub is the current state, with a limit of 240, so an editor that never
    // leaves gives false instead of hanging the test.
    bool reachedHub() {
        for (int i = 0; i < 240 && !dynamic_cast<MasterEditorMenu*>(OrbG::get_state().get()); ++i) frame();
        return dynamic_cast<MasterEditorMenu*>(OrbG::get_state().get()) != nullptr;
    }
};

TEST_F(StageEditorExitTest, EscapeWithoutChangesLeavesForTheHub) {
    open();
    tap(SDLK_ESCAPE);
    // Looked at before further frames run, while the editor would still be holding a prompt if it
    // had opened one.
    EXPECT_EQ(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
    EXPECT_TRUE(reachedHub());
}

TEST_F(StageEditorExitTest, EscapeAfterAnEditAsksFirst) {
    open();
    // A single click gives an edit that can be seen in three places: the unsaved mark, the
    // character on screen and the stage record.
    clickOn(*editor->hideGirlfriendCheckbox->box);
    EXPECT_TRUE(editor->hasUnsavedEdits());
    EXPECT_FALSE(editor->gf->visible);
    EXPECT_TRUE(rt::getField(editor->stageJson, "hide_girlfriend").toBool());

    tap(SDLK_ESCAPE);
    frame();
    auto* prompt = dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get());
    ASSERT_NE(prompt, nullptr);
    // The prompt gets ten frames before it is answered, as before each prompt answer in these
    // tests.
    frames(10);
    press("Cancel", *prompt);
    frame();
    EXPECT_EQ(editor->subState, nullptr);
    // Cancel returns to the same editor and must not count the edit as settled, which is why the
    // second Escape has to ask again.
    EXPECT_EQ(OrbG::get_state().get(), editor.get());

    tap(SDLK_ESCAPE);
    frame();
    prompt = dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get());
    ASSERT_NE(prompt, nullptr);
    frames(10);
    press("Exit", *prompt);
    EXPECT_TRUE(reachedHub());
}

// A save clears the unsaved mark, so Escape right after it leaves without asking; a file saved
// into the stages folder is in the Stage drop-down at once and is the stage open now. A file
// saved elsewhere is not a stage of the list.
TEST_F(StageEditorExitTest, ASaveClearsTheUnsavedMarkAndListsTheSavedStage) {
    open();
    // Reads the drop-down's list at each call, since a save may have changed it in between.
    const auto listed = [&](const std::string& name) {
        const auto& items = editor->stageDropDown->list->items;
        return std::find(items.begin(), items.end(), rt::Value(name)) != items.end();
    };
    // First round: the file goes to the working folder and not to a stages folder, so the save
    // clears the mark but neither lists the stage nor changes which one is open.
    clickOn(*editor->hideGirlfriendCheckbox->box);
    answerDialog(cwd() + "elsewhere.json");
    press("Save", page(*editor->UI_box, "Data"));
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    EXPECT_FALSE(editor->hasUnsavedEdits());
    EXPECT_FALSE(listed("elsewhere"));
    EXPECT_EQ(editor->lastLoadedStage, "stage");

    // The second click turns the box off again, so "fresh" is saved with the girlfriend shown
    // while elsewhere.json has her hidden.
    clickOn(*editor->hideGirlfriendCheckbox->box);
    ASSERT_TRUE(editor->hasUnsavedEdits());
    folder("mods/stages");
    answerDialog(cwd() + "mods/stages/fresh.json");
    press("Save", page(*editor->UI_box, "Data"));
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    EXPECT_FALSE(editor->hasUnsavedEdits());
    EXPECT_TRUE(listed("fresh"));
    EXPECT_EQ(editor->stageDropDown->selectedLabel, std::optional<std::string>("fresh"));

    // Chosen from the list, the file reads back as saved: the girlfriend shown again.
    choose(*editor->stageDropDown, "stage");
    EXPECT_EQ(editor->lastLoadedStage, "stage");
    // "stage" was chosen in between, so this choice has to read the saved file. No prompt comes up
    // either time, because nothing is unsaved.
    choose(*editor->stageDropDown, "fresh");
    EXPECT_EQ(editor->lastLoadedStage, "fresh");
    EXPECT_FALSE(rt::getField(editor->stageJson, "hide_girlfriend").toBool());

    tap(SDLK_ESCAPE);
    EXPECT_EQ(dynamic_cast<ExitConfirmationPrompt*>(editor->subState.get()), nullptr);
    EXPECT_TRUE(reachedHub());
}

// Escape would leave and S would pick a row, so both effects are checked to be absent.
TEST_F(StageEditorExitTest, KeysDoNothingWhileATextFieldHasFocus) {
    open();
    clickOn(*editor->uiInputText->bg);
    // If the click missed the field, the keys would go to the editor and the checks below would
    // say nothing about focus.
    ASSERT_EQ(VorpaUIInputText::focusOn.get(), editor->uiInputText.get());
    tap(SDLK_ESCAPE);
    tap(SDLK_s);
    // -1 means that no row is picked.
    EXPECT_EQ(editor->spriteListRadioGroup->checked, -1);
    EXPECT_EQ(OrbG::get_state().get(), editor.get());
    EXPECT_EQ(editor->subState, nullptr);
}

}  // namespace

namespace {

// Images chosen for new objects: below an images folder of the game they are used where they
// lie; from anywhere else they are copied with their atlas descriptions into the mods folder.
class StageEditorImportTest : public StageEditorTest {
protected:
    // Opens the default stage for each test, so the lists start with just the three character rows
    // that the tests below count.
    void SetUp() override {
        StageEditorTest::SetUp();
        open();
    }
    // A picture with its Sparrow description in a folder outside the game.
    std::string outsidePicture(const std::string& name) {
        // The picture is 4 by 4 pixels and the description has one frame of that same size, so the
        // pair loads as a complete atlas once copied.
        png(outside.file(name + ".png"), 0xFF00FF00, 4);
        dialogtest::writeFile(outside.file(name + ".xml"),
                              R"(<TextureAtlas imagePath=")" + name + R"(.png"><SubTexture name="idle0000" x="0" y="0" width="4" height="4"/></TextureAtlas>)");
        return outside.file(name + ".png");
    }
    // Returns as soon as the dialog is done, which may leave a prompt open. A failed ASSERT in
    // here ends only this helper and not the test, so callers check prompt() or the rows
    // themselves.
    void newAnimated(const std::string& chosen) {
        answerDialog(chosen);
        press("New", page(*editor->spriteList_box, "Sprite List"));
        press("Animated", *editor->createPopup);
        ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    }
    // Null when no substate is open or when it is of another kind.
    BasePrompt* prompt() { return dynamic_cast<BasePrompt*>(editor->subState.get()); }

    // A temporary folder apart from the working folder, so files in it count as lying outside the
    // game.
    dialogtest::TempDir outside;
};

TEST_F(StageEditorImportTest, AnImageBelowAModsImagesFolderIsUsedWithoutACopy) {
    png("mods/images/stages/back.png", 0xFF0000FF, 8);
    answerDialog(cwd() + "mods/images/stages/back.png");
    press("New", page(*editor->spriteList_box, "Sprite List"));
    press("No Animation", *editor->createPopup);
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    // No prompt means no copy was offered.
    EXPECT_EQ(prompt(), nullptr);
    ASSERT_NE(selected(), nullptr);
    EXPECT_EQ(selected()->image, "stages/back");
    // Matches the 8 pixel picture written above, so this file was loaded.
    EXPECT_EQ(selected()->sprite->frameWidth, 8);
}

TEST_F(StageEditorImportTest, AFileFromOutsideIsCopiedWithItsDescriptionAfterOK) {
    // With no mod chosen the copy goes to mods/images/, with "mymod" to mods/mymod/images/. The
    // mod name is also added to the picture's name, so the second round cannot find the file
    // copied in the first.
    for (const std::string mod : {"", "mymod"}) {
        Mods::currentModDirectory = mod;
        const std::string folder = mod.empty() ? "mods/images/" : "mods/" + mod + "/images/";
        newAnimated(outsidePicture("tree" + mod));
        ASSERT_NE(prompt(), nullptr) << mod;
        frames(10);
        press("OK", *prompt());
        frame();
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_TRUE(std::filesystem::exists(folder + "tree" + mod + ".png")) << folder;
        EXPECT_TRUE(std::filesystem::exists(folder + "tree" + mod + ".xml")) << folder;
        // outsidePicture() writes no .txt, so none may turn up beside the copy.
        EXPECT_FALSE(std::filesystem::exists(folder + "tree" + mod + ".txt")) << "only the companions that exist";
        ASSERT_NE(selected(), nullptr);
        EXPECT_EQ(selected()->image, "tree" + mod);
        EXPECT_EQ(selected()->type, "animatedSprite");
    }
}

TEST_F(StageEditorImportTest, CancelCopiesNothingAndMakesNoObject) {
    newAnimated(outsidePicture("bush"));
    ASSERT_NE(prompt(), nullptr);
    frames(10);
    press("Cancel", *prompt());
    frame();
    EXPECT_FALSE(std::filesystem::exists("mods/images/bush.png"));
    // The three character rows are all that is left.
    EXPECT_EQ(rows().size(), 3u);
    // The pending request must be cleared along with the prompt, so that it is not still waiting
    // when a later file is chosen.
    EXPECT_FALSE(editor->_makeNewSprite);
}

TEST_F(StageEditorImportTest, ACopyNeverLeavesTheModsFolder) {
    // A mod folder name that climbs out of "mods/" is refused; nothing is written outside.
    Mods::currentModDirectory = "../../escaped";
    newAnimated(outsidePicture("rock"));
    ASSERT_NE(prompt(), nullptr);
    frames(10);
    press("OK", *prompt());
    frame();
    // From mods/, the name ../../escaped leads to the folder above the working folder. Both that
    // place and the working folder itself are checked.
    EXPECT_FALSE(std::filesystem::exists("escaped"));
    EXPECT_FALSE(std::filesystem::exists("../escaped"));
    EXPECT_EQ(rows().size(), 3u);
    // Red is the colour of errors on the output line.
    EXPECT_EQ(editor->outputTxt->color & 0xFFFFFF, 0xFF0000u);
}

TEST_F(StageEditorImportTest, AnAnimatedImageWithoutADescriptionIsRefused) {
    png("mods/images/lonely.png");
    // The picture already lies below an images folder, so no copy is offered and the refusal comes
    // from the missing description alone.
    newAnimated(cwd() + "mods/images/lonely.png");
    EXPECT_EQ(rows().size(), 3u);
    EXPECT_EQ(editor->outputTxt->text, "No Animation file found with the same name of the image!");
}

TEST_F(StageEditorImportTest, ACancelledDialogDropsTheRequest) {
    answerDialog("CANCEL");
    press("New", page(*editor->spriteList_box, "Sprite List"));
    press("No Animation", *editor->createPopup);
    // A closed dialog counts as finished too: `_file` is let go although no path came back.
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    EXPECT_FALSE(editor->_makeNewSprite);
    EXPECT_FALSE(editor->createPopup->visible);
    EXPECT_EQ(rows().size(), 3u);
}

// Stage files that are no stage: reported on the output line, the editor keeps working.
class StageEditorBadFileTest : public StageEditorTest {};

TEST_F(StageEditorBadFileTest, AMalformedStageOpensTheDefaultsWithAnError) {
    // The first text is cut off, while the other two are valid JSON whose top level is a list or a
    // string. All three must end in the same way, with the default stage.
    for (const std::string text : {"{ \"objects\": [", "[1, 2, 3]", "\"stage\""}) {
        write("mods/stages/broken.json", text);
        open(rt::make<StageEditorState>("broken"));
        EXPECT_EQ(rows().size(), 3u) << text;
        EXPECT_EQ(editor->outputTxt->color & 0xFFFFFF, 0xFF0000u) << text;
        EXPECT_NE(editor->outputTxt->text.find("broken.json"), std::string::npos) << text;
        // A numeric zoom shows that the record was replaced by usable defaults and not left empty.
        EXPECT_TRUE(rt::getField(editor->stageJson, "defaultZoom").isNumber()) << text;
    }
}

TEST_F(StageEditorBadFileTest, ChoosingAMalformedStageKeepsTheOpenOne) {
    write("mods/stages/broken.json", "{ nope");
    open();
    // An edit is made first, so that keeping the open stage can be told apart from loading it
    // again.
    clickOn(*editor->hideGirlfriendCheckbox->box);
    const rt::Value before = editor->stageJson;
    choose(*editor->stageDropDown, "broken");
    EXPECT_EQ(editor->lastLoadedStage, "stage");
    // Compares the objects themselves: the editor must still hold the same record, not an equal
    // copy of it.
    EXPECT_EQ(editor->stageJson.rawObject(), before.rawObject());
    EXPECT_TRUE(rt::getField(editor->stageJson, "hide_girlfriend").toBool());
    EXPECT_EQ(editor->outputTxt->color & 0xFFFFFF, 0xFF0000u);
    // The drop-down has to go back to the open stage's name after the refused choice.
    EXPECT_EQ(editor->stageDropDown->selectedLabel, "stage");
}

TEST_F(StageEditorBadFileTest, ObjectEntriesOfNoKnownKindAreLeftOut) {
    // Three entries go: the number, the null and the unknown type. The square stays in spite of
    // its wrongly typed scale and filters, and so does the sprite whose image does not exist.
    write("mods/stages/odd.json", R"({"objects": [1, null, {"type": "wobbly"}, {"type": "square", "name": "a", "x": 5,
        "y": 6, "scale": "big", "color": 7, "filters": "x"}, {"type": "dad"}, {"type": "sprite", "name": "b",
        "image": "nowhere/at/all"}]})");
    open(rt::make<StageEditorState>("odd"));
    // Back to front the file gives a, the opponent and b. The two character layers it does not
    // name are added in front, and the rows show all of this from the front.
    EXPECT_EQ(rows(), (std::vector<std::string>{"- Boyfriend -", "- Girlfriend -", "b", "- Opponent -", "a"}));
    selectRow("a");
    EXPECT_DOUBLE_EQ(selected()->get_x(), 5);
    // Saving writes what is shown.
    folder("mods/stages");
    answerDialog(cwd() + "mods/stages/odd-saved.json");
    press("Save", page(*editor->UI_box, "Data"));
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    const rt::Value saved = StageData::getStageFile("odd-saved");
    // The three kept entries and the two added layers are written; the dropped ones do not come
    // back.
    EXPECT_EQ(rt::getField(saved, "objects").asArray()->length(), 5);
}

TEST_F(StageEditorBadFileTest, AFailedSaveSaysSoAndKeepsTheEdits) {
    open();
    clickOn(*editor->hideGirlfriendCheckbox->box);
    // FAIL ends the dialog with another exit code than CANCEL, so an error is reported here, not a
    // quiet return.
    answerDialog("FAIL");
    press("Save", page(*editor->UI_box, "Data"));
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    EXPECT_EQ(editor->outputTxt->text, "Problem saving file");
    EXPECT_TRUE(rt::getField(editor->stageJson, "hide_girlfriend").toBool());
    EXPECT_TRUE(editor->hasUnsavedEdits());
}

}  // namespace

namespace {

class StageEditorPagesTest : public StageEditorTest {
protected:
    void SetUp() override {
        StageEditorTest::SetUp();
        open();
    }
    // Adds a 200 pixel square and leaves it selected, which is what the Object page needs in order
    // to open.
    void addSquare() {
        press("New", page(*editor->spriteList_box, "Sprite List"));
        press("Solid Color", *editor->createPopup);
    }
};

TEST_F(StageEditorPagesTest, RenamingKeepsNamesUniqueAndClearOfTheCharacterLayers) {
    addSquare();
    addSquare();
    selectTab(*editor->UI_box, "Object");
    // The filter drops the space and the exclamation mark before the name reaches the object.
    EXPECT_EQ(editor->nameInputText->filter("tree 1!"), "tree1");
    StageEditorMetaSprite* square = selected();
    ASSERT_NE(square, nullptr);
    // Two squares exist and either may be selected; the other one's name is the one that must
    // count as taken.
    const std::string other = square->name == "sprite1" ? "sprite2" : "sprite1";
    struct Case {
        std::string typed;
        std::optional<std::string> message;
        std::string name;
    };
    // Every keystroke renames: the last name that was allowed on the way stays.
    for (const Case& c : {Case{"tree 1!", std::nullopt, "tree1"},
                          Case{"dad", "To avoid conflicts, this name cannot be used!", "da"},
                          Case{other, "Name \"" + other + "\" is already in use!", other.substr(0, other.size() - 1)},
                          Case{"Dad", std::nullopt, "Dad"}}) {
        // "dad" goes through "d" and "da" and is refused at the last letter, so "da" stays. The
        // other square's name loses its last digit in the same way. "Dad" is accepted, because the
        // comparison minds the case.
        typeInto(*editor->nameInputText, c.typed);
        EXPECT_EQ(square->name, c.name) << c.typed;
        // Cases without a message do not look at the output line, which may still show an earlier
        // one.
        if (c.message) EXPECT_EQ(editor->outputTxt->text, *c.message) << c.typed;
    }
    EXPECT_EQ(editor->spriteListRadioGroup->checkedRadio->get_label(), "Dad");
}

// The green rectangle lies on the selected object's drawn edges, as the camera shows both, for
// a new square and for an image scaled by 1.5 through the Object page.
TEST_F(StageEditorPagesTest, TheSelectionRectangleCoversTheDrawnObjectAtAnyScale) {
    const auto expectFramed = [&](const char* what) {
        SCOPED_TRACE(what);
        // The rectangle follows the object in the editor's update, so a frame has to pass after
        // the last change.
        frame();
        OrbSprite& shown = *selected()->sprite;
        // Screen bounds include the camera's scroll and zoom, so the object and the bars are
        // compared as they are seen.
        const rt::Ref<OrbRect> drawn = shown.getScreenBounds();
        // An object without a visible size would make the edge checks meaningless.
        ASSERT_GT(drawn->width, 1);
        // The bars are, in order, the top, bottom, left and right edges, each checked to within
        // one pixel.
        const auto bar = [&](int32_t i) { return editor->selectionSprites->get_members()->get(i).as<OrbSprite>()->getScreenBounds(); };
        const double right = drawn->x + drawn->width;
        const double bottom = drawn->y + drawn->height;
        EXPECT_NEAR(bar(0)->x, drawn->x, 1);
        EXPECT_NEAR(bar(0)->y, drawn->y, 1);
        EXPECT_NEAR(bar(0)->x + bar(0)->width, right, 1);
        EXPECT_NEAR(bar(1)->y + bar(1)->height, bottom, 1);
        EXPECT_NEAR(bar(2)->x, drawn->x, 1);
        EXPECT_NEAR(bar(2)->y + bar(2)->height, bottom, 1);
        EXPECT_NEAR(bar(3)->x + bar(3)->width, right, 1);
        EXPECT_NEAR(bar(3)->y, drawn->y, 1);
    };
    addSquare();
    expectFramed("a new square");

    answerDialog(cwd() + "assets/shared/images/stageback.png");
    press("New", page(*editor->spriteList_box, "Sprite List"));
    press("No Animation", *editor->createPopup);
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    selectTab(*editor->UI_box, "Object");
    // Ten clicks take an image from 1 to 1.5, so a step is 0.05 here, against 50 for a square.
    stepUp(*editor->scaleStepperX, 10);
    stepUp(*editor->scaleStepperY, 10);
    // Checks the sprite and not the stepper, so the framing below is known to be tested on a
    // scaled picture.
    ASSERT_NEAR(selected()->sprite->scale->x, 1.5, 1e-9);
    ASSERT_NEAR(selected()->sprite->scale->y, 1.5, 1e-9);
    expectFramed("an image at scale 1.5");
}

TEST_F(StageEditorPagesTest, ASquareNeitherFlipsNorSmoothsAndQualityBoxesSetItsFilters) {
    addSquare();
    selectTab(*editor->UI_box, "Object");
    clickOn(*editor->flipXCheckBox->box);
    clickOn(*editor->antialiasingCheckbox->box);
    EXPECT_FALSE(selected()->get_flipX());
    // The box has to fall back to unchecked, so that it does not show a flip the square has not
    // taken.
    EXPECT_FALSE(editor->flipXCheckBox->checked);
    EXPECT_FALSE(selected()->antialiasing);
    EXPECT_EQ(editor->scaleStepperX->step, 50);
    // The clicks below toggle, so their results depend on this starting value.
    ASSERT_TRUE(editor->lowQualityCheckbox->checked);
    // With high quality switched off 1 remains, which is the low quality part. Switching that off
    // gives 0, and the third click brings the 1 back for the saved entry.
    clickOn(*editor->highQualityCheckbox->box);
    EXPECT_EQ(selected()->filters, 1);
    clickOn(*editor->lowQualityCheckbox->box);
    EXPECT_EQ(selected()->filters, 0);
    clickOn(*editor->lowQualityCheckbox->box);
    // Keys that mean nothing for a square are left out of its entry, while the filters are
    // written.
    const rt::Ref<rt::Record> entry = selected()->formatToJson();
    EXPECT_FALSE(entry->has("flipX"));
    EXPECT_FALSE(entry->has("image"));
    EXPECT_EQ(entry->get("filters"), rt::Value(1));
}

TEST_F(StageEditorPagesTest, TheListReordersCopiesAndDeletes) {
    addSquare();
    selectTab(*editor->UI_box, "Object");
    typeInto(*editor->nameInputText, "tree");
    OrbTypedSpriteGroup& list = page(*editor->spriteList_box, "Sprite List");
    press("Duplicate", list);
    // The copy goes just in front of its original.
    EXPECT_EQ(rows().front(), "tree_copy1");
    selectRow("tree");
    press("Duplicate", list);
    // The number goes up because tree_copy1 is taken; the copy takes row 1 and pushes "tree" to
    // row 2.
    EXPECT_EQ(rows().at(1), "tree_copy2");
    // Character layers are neither copied nor deleted; they move like any row.
    selectRow("- Boyfriend -");
    press("Delete", list);
    press("Duplicate", list);
    // Three squares and three layers: neither press changed anything.
    EXPECT_EQ(rows().size(), 6u);
    // Boyfriend passes "tree" and lands behind tree_copy2; deleting that copy then gives the order
    // below.
    press("Move Up", list);
    EXPECT_EQ(editor->spriteListRadioGroup->checkedRadio->get_label(), "- Boyfriend -");
    selectRow("tree_copy2");
    press("Delete", list);
    EXPECT_EQ(rows(), (std::vector<std::string>{"tree_copy1", "- Boyfriend -", "tree", "- Opponent -", "- Girlfriend -"}));
    // W and S wrap around the rows.
    editor->spriteListRadioGroup->set_checked(0);
    // Five rows are left, so W goes from row 0 to row 4, and S from there back to row 0.
    tap(SDLK_w);
    EXPECT_EQ(editor->spriteListRadioGroup->checked, 4);
    tap(SDLK_s);
    EXPECT_EQ(editor->spriteListRadioGroup->checked, 0);
}

// With more objects than the list shows, a picked row stays picked while the wheel scrolls the
// list, and every action takes the object of that row: the stage has 19 squares (sprite1 at the
// back) behind the three character layers, 22 rows of which 18 are shown; sprite10 is row 12.
TEST_F(StageEditorPagesTest, AfterTheListScrollsEveryActionTakesTheRowShownPicked) {
    // Each square's x is ten times its number, so a place alone tells which object it is. The file
    // lists back to front, so sprite10 has three layers and nine squares before it: row 12.
    std::string objects;
    for (int32_t i = 1; i <= 19; ++i)
        objects += std::string(i > 1 ? ", " : "") + R"({"type": "square", "name": "sprite)" + std::to_string(i) +
                   R"(", "x": )" + std::to_string(10 * i) + R"(, "y": 0})";
    write("mods/stages/crowded.json", R"({"objects": [)" + objects + "]}");
    const auto meta = [&](const std::string& name) -> StageEditorMetaSprite* {
        for (const rt::Value& entry : editor->stageSprites->items)
            if (auto* found = entry.as<StageEditorMetaSprite>(); found && nameOf(*found) == name) return found;
        return nullptr;
    };
    // Gives the number of rows when the label is missing, which matches none of the expected rows.
    const auto rowOf = [&](const std::string& label) {
        const std::vector<std::string> all = rows();
        return int32_t(std::find(all.begin(), all.end(), label) - all.begin());
    };
    // Reads the label from the row widget that is drawn as picked, and not from the editor's
    // selection, so the two can be compared.
    const auto shownPick = [&] {
        const rt::Ref<VorpaUIRadioItem> row = editor->spriteListRadioGroup->checkedRadio;
        return row ? row->get_label() : std::string("(none)");
    };
    // The wheel turned with the pointer over the list's first row (a turn up is positive).
    const auto scroll = [&](int32_t notches) {
        // The row widgets stay in place while the labels move through them, so the first one marks
        // the list's top at any scroll. The pointer has to be over the list for the wheel to turn
        // it.
        OrbObject& row = *editor->spriteListRadioGroup->radios->get(0).as<VorpaUIRadioItem>()->box;
        mouseTo(int32_t(row.x + 40), int32_t(row.y + row.get_height() / 2));
        wheel(notches);
    };
    struct Case {
        const char* name;
        int32_t notchesDown;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"an arrow key moves it", 1, [&] { tap(SDLK_RIGHT); },
         [&] {
             // 100 plus one step of 5. After one notch sprite10 stands where sprite11 stood
             // before, so an action that forgot the scroll would move sprite11 instead.
             EXPECT_DOUBLE_EQ(meta("sprite10")->get_x(), 105);
             EXPECT_DOUBLE_EQ(meta("sprite11")->get_x(), 110);
             EXPECT_DOUBLE_EQ(meta("sprite12")->get_x(), 120);
         }},
        {"Delete takes it out", 2, [&] { press("Delete", page(*editor->spriteList_box, "Sprite List")); },
         [&] {
             EXPECT_EQ(meta("sprite10"), nullptr);
             // Two notches shift the count by two rows: a mix-up would hit sprite12, or sprite8 if
             // the scroll were added the wrong way round.
             for (const char* kept : {"sprite8", "sprite9", "sprite11", "sprite12"}) EXPECT_NE(meta(kept), nullptr) << kept;
         }},
        {"Move Up moves its row", 1, [&] { press("Move Up", page(*editor->spriteList_box, "Sprite List")); },
         [&] {
             // The two rows trade places, and the pick goes along with the object instead of
             // staying on row 12.
             EXPECT_EQ(rowOf("sprite10"), 11);
             EXPECT_EQ(rowOf("sprite11"), 12);
             EXPECT_EQ(shownPick(), "sprite10");
         }},
        {"W picks the row above it", 2, [&] { tap(SDLK_w); },
         [&] {
             // Row 11 counted in the whole list; the screen position alone would lead to another
             // square.
             EXPECT_EQ(shownPick(), "sprite11");
             EXPECT_EQ(nameOf(*selected()), "sprite11");
         }},
        {"the Object page renames it, and the row keeps the name through a scroll", 1,
         [&] {
             selectTab(*editor->UI_box, "Object");
             typeInto(*editor->nameInputText, "tree");
         },
         [&] {
             ASSERT_NE(meta("tree"), nullptr);
             // The place of 100 proves that the renamed object is the former sprite10.
             EXPECT_DOUBLE_EQ(meta("tree")->get_x(), 100);
             EXPECT_NE(meta("sprite11"), nullptr);
             EXPECT_EQ(rows().at(12), "tree");
             // One notch up and one down makes the list fill its labels again, so a name changed
             // only on the visible widget would be lost here.
             scroll(1);
             scroll(-1);
             EXPECT_EQ(shownPick(), "tree");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened again from the file for each case, because the actions move, rename or delete
        // objects.
        open(rt::make<StageEditorState>("crowded"));
        ASSERT_EQ(rows().size(), 22u);
        ASSERT_EQ(rowOf("sprite10"), 12);
        selectRow("sprite10");
        scroll(-c.notchesDown);
        // Makes sure that the wheel really reached the list; otherwise the case would test an
        // unscrolled one.
        ASSERT_EQ(editor->spriteListRadioGroup->curScroll, c.notchesDown);
        ASSERT_EQ(shownPick(), "sprite10");
        ASSERT_EQ(nameOf(*selected()), "sprite10");
        c.act();
        c.check();
    }
}

// Typing the volume keys (0, -, =) into a field of either page leaves the game's volume alone;
// once the field lets go, 0 mutes again.
TEST_F(StageEditorPagesTest, TypingIntoAFieldLeavesTheVolumeAlone) {
    // The Object page opens only with an object selected that is no character layer, and three of
    // the cases use it.
    addSquare();
    struct Case {
        const char* name;
        const char* page;
        VorpaUIInputText* field;
    };
    // Numeric steppers are input texts as well, so they can take the focus and need the same
    // protection.
    const Case cases[] = {{"angle", "Object", editor->angleStepper.get()},
                          {"scale", "Object", editor->scaleStepperX.get()},
                          {"name", "Object", editor->nameInputText.get()},
                          {"camera offset", "Data", editor->camBfStepperX.get()},
                          {"UI style", "Data", editor->uiInputText.get()}};
    SoundFrontEnd& sound = *OrbG::sound;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click on the page already open would fold the box.
        if (editor->UI_box->selectedName != c.page) selectTab(*editor->UI_box, c.page);
        // Half volume leaves room in both directions, so a change by either - or = would be seen.
        sound.set_volume(0.5);
        // Three pixels inside the field's background hits the text area and not a stepper's
        // buttons.
        click(int32_t(c.field->behindText->x + 3), int32_t(c.field->behindText->y + 3));
        ASSERT_EQ(VorpaUIInputText::focusOn.get(), c.field);
        for (const SDL_Keycode key : {SDLK_0, SDLK_MINUS, SDLK_EQUALS}) {
            tap(key);
            EXPECT_FALSE(sound.muted) << char(key);
            EXPECT_DOUBLE_EQ(sound.volume, 0.5) << char(key);
        }
        click(640, 700);
        ASSERT_EQ(VorpaUIInputText::focusOn, nullptr);
        // The same key works again once the focus is gone, which shows that the silence above came
        // from the field.
        tap(SDLK_0);
        EXPECT_TRUE(sound.muted);
        // Turns the sound back on, since the next case starts by expecting it not to be muted.
        tap(SDLK_0);
    }
}

TEST_F(StageEditorPagesTest, TheObjectPageLeavesForDataWithoutAnObject) {
    selectTab(*editor->UI_box, "Object");
    // With nothing selected the Object page has nothing to edit, so the box falls back to Data.
    EXPECT_EQ(editor->UI_box->selectedName, "Data");
    selectRow("- Opponent -");
    selectTab(*editor->UI_box, "Object");
    // A character layer counts as no object for this page, though its position is still shown.
    EXPECT_EQ(editor->UI_box->selectedName, "Data");
    EXPECT_TRUE(editor->posTxt->visible);
}

TEST_F(StageEditorPagesTest, MovingACharacterLayerRewritesItsStagePlace) {
    selectRow("- Opponent -");
    // The stage record holds the place without the character's own offset, so the step of 5 is
    // checked there and not on the sprite's x.
    const double before = rt::getField(editor->stageJson, "opponent").asArray()->get(0).toFloat();
    tap(SDLK_LEFT);
    EXPECT_DOUBLE_EQ(rt::getField(editor->stageJson, "opponent").asArray()->get(0).toFloat(), before - 5);
    // The position line must begin with the place from the record, not with the drawn x.
    EXPECT_EQ(editor->posTxt->text.rfind("X: " + rt::Value(before - 5).toString() + "\n", 0), 0u) << editor->posTxt->text;
}

TEST_F(StageEditorPagesTest, MetaCharactersAndThePreloadList) {
    selectTab(*editor->UI_box, "Meta");
    choose(*editor->oppDropdown, "captain");
    EXPECT_EQ(editor->dad->curCharacter, "captain");
    EXPECT_EQ(rt::getField(rt::getField(editor->stageJson, "_editorMeta"), "dad").toString(), "captain");

    png("mods/images/stages/sky.png");
    press("Preload List", page(*editor->UI_box, "Meta"));
    frame();
    auto* dialog = dynamic_cast<PreloadListSubState*>(editor->subState.get());
    ASSERT_NE(dialog, nullptr);
    frames(2);
    answerDialog(cwd() + "mods/images/stages/sky.png");
    press("Load File", *dialog);
    // This dialog belongs to the substate, so the wait looks at its own `completed` and not at the
    // editor's `_file`.
    ASSERT_TRUE(dialogAnswered([&] { return dialog->fileDialog->completed; }));
    // The listed path starts below the mods folder and has no extension.
    EXPECT_EQ(dialog->outputTxt->text, "File added to preload: images/stages/sky");
    dialogtest::TempDir outside;
    // This path has an images folder in it too, but not one of the game's, so the name alone must
    // not be enough.
    png(outside.file("images/x.png"));
    answerDialog(outside.file("images/x.png"));
    press("Load File", *dialog);
    ASSERT_TRUE(dialogAnswered([&] { return dialog->fileDialog->completed; }));
    EXPECT_EQ(dialog->outputTxt->text, "File is not inside Vorpa Engine's folder!");
    // Begins like a mods path, but its two steps up lead back to the working folder, outside
    // mods/. The entry count shows that it was not added.
    answerDialog(cwd() + "mods/images/../../x.png");
    press("Load File", *dialog);
    ASSERT_TRUE(dialogAnswered([&] { return dialog->fileDialog->completed; }));
    EXPECT_EQ(dialog->preloadList->entries().size(), 1u);
    // The row's flags, then Save hands the list to the stage.
    clickOn(*dialog->radioGrp->radios->get(0).as<VorpaUIRadioItem>()->box);
    ASSERT_TRUE(dialog->smCheckBox->visible);
    // Changes one of the row's flags, so the number saved below also shows that the boxes reach
    // the list.
    clickOn(*dialog->smCheckBox->box);
    press("Save", *dialog);
    frame();
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(rt::Json::stringify(rt::getField(editor->stageJson, "preload")), R"({"images/stages/sky":7})");
    EXPECT_EQ(editor->outputTxt->text, "Saved new Preload List with 1 files/folders!");
}

}  // namespace

namespace {

class StageEditorStageTabTest : public StageEditorTest {};

// The template is no stage file's: Save offers a new name, Reload has nothing to read until the
// template is saved, and the file it is saved to is the stage from then on.
TEST_F(StageEditorStageTabTest, TheTemplateIsSavedUnderANameOfItsOwn) {
    open();
    press("Load Template", page(*editor->UI_stagebox, "Stage"));
    EXPECT_FALSE(rt::getField(editor->stageJson, "hide_girlfriend").toBool());
    EXPECT_TRUE(editor->gf->visible);
    // The empty name marks a stage that no file stands for, which is what Reload and Save go by
    // below.
    EXPECT_EQ(editor->lastLoadedStage, "");
    EXPECT_EQ(editor->stageDropDown->selectedLabel, std::nullopt) << "the list shows no stage's name";
    EXPECT_TRUE(editor->hasUnsavedEdits()) << "the template is in no file yet";
    EXPECT_EQ(rows().size(), 3u);

    press("Reload", page(*editor->UI_stagebox, "Stage"));
    // No prompt opens although there are unsaved changes: there is no file to go back to, so a
    // message is given.
    EXPECT_EQ(editor->subState, nullptr);
    EXPECT_EQ(editor->outputTxt->text, "The template has no file to reload: save it first");
    EXPECT_TRUE(editor->hasUnsavedEdits());

    // Kept to show that saving the template does not write over the stage that was open before it.
    const std::optional<std::string> stageFile = GameFiles::readText("assets/shared/stages/stage.json");
    folder("mods/stages");
    answerDialog(cwd() + "mods/stages/mine.json");
    press("Save", page(*editor->UI_box, "Data"));
    ASSERT_TRUE(dialogAnswered([&] { return !editor->_file; }));
    EXPECT_EQ(offeredName(), "new-stage.json") << "the dialog offers no stage's file";
    EXPECT_EQ(GameFiles::readText("assets/shared/stages/stage.json"), stageFile);
    EXPECT_FALSE(editor->hasUnsavedEdits());
    EXPECT_EQ(editor->lastLoadedStage, "mine") << "saved, it is the stage of its file";
    EXPECT_EQ(editor->stageDropDown->selectedLabel, std::optional<std::string>("mine"));

    // Rewrites the file behind the editor's back with values unlike the template's, so the checks
    // below can pass only if Reload reads the disk.
    write("mods/stages/mine.json", R"({"defaultZoom": 1.5, "camera_speed": 2, "hide_girlfriend": true, "custom": 1})");
    press("Reload", page(*editor->UI_stagebox, "Stage"));
    EXPECT_EQ(editor->subState, nullptr) << "nothing is unsaved";
    EXPECT_FALSE(editor->hasUnsavedEdits());
    EXPECT_DOUBLE_EQ(editor->zoomStepper->value, 1.5);
    EXPECT_DOUBLE_EQ(editor->cameraSpeedStepper->value, 2);
    EXPECT_FALSE(editor->gf->visible);
    // The editor has no widget for this key, yet it must stay in the record.
    EXPECT_EQ(rt::getField(editor->stageJson, "custom"), rt::Value(1));
}

// With unsaved edits, Reload, Load Template and another stage of the drop-down ask first:
// "Cancel" keeps the edits, the accept drops them.
TEST_F(StageEditorStageTabTest, DroppingUnsavedEditsAsksFirst) {
    // Written before the editor opens, so that the drop-down lists it.
    write("mods/stages/other.json", R"({"defaultZoom": 0.5})");
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Reload", [&] { press("Reload", page(*editor->UI_stagebox, "Stage")); }},
        {"Load Template", [&] { press("Load Template", page(*editor->UI_stagebox, "Stage")); }},
        {"another stage", [&] { choose(*editor->stageDropDown, "other"); }},
    };
    for (const Case& c : cases) {
        // The numbers are the x places of the prompt's two buttons, both clicked at y 400.
        for (const int32_t answer : {740, 540}) {  // Cancel, then the accept
            SCOPED_TRACE(std::string(c.name) + (answer == 740 ? " cancelled" : " accepted"));
            // Each pair of action and answer starts from the unedited stage, so the one edit below
            // is all there is to lose.
            open();
            clickOn(*editor->hideGirlfriendCheckbox->box);
            c.act();
            ASSERT_NE(dynamic_cast<Prompt*>(editor->subState.get()), nullptr);
            EXPECT_FALSE(editor->gf->visible) << "nothing is dropped before the answer";
            frames(10);
            click(answer, 400);
            frame();
            EXPECT_EQ(editor->subState, nullptr);
            // The hidden girlfriend is the edit: after Cancel she stays hidden, and after the
            // accept each of the three sources shows her again.
            EXPECT_EQ(editor->gf->visible, answer == 540);
        }
    }
}

TEST_F(StageEditorStageTabTest, ChoosingAnAssetFolderRebuildsTheEditorWithTheRecord) {
    open();
    clickOn(*editor->hideGirlfriendCheckbox->box);
    // Held here to compare with after the rebuild, when another editor is the current state.
    const rt::Value record = editor->stageJson;
    choose(*editor->directoryDropDown, "");
    // The switch to the new editor takes a few frames; the limit of ten ends the wait if it does
    // not come.
    for (int i = 0; i < 10 && OrbG::get_state().get() == editor.get(); ++i) frame();
    // `editor` still refers to the old state, so the new one has to be fetched from the game.
    auto* rebuilt = dynamic_cast<StageEditorState*>(OrbG::get_state().get());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, editor.get());
    // The very same record object is handed over; reading the stage from its file again would lose
    // the edit.
    EXPECT_EQ(rebuilt->stageJson.rawObject(), record.rawObject());
    EXPECT_FALSE(rebuilt->gf->visible);
    EXPECT_TRUE(rebuilt->hasUnsavedEdits()) << "the edits and the folder's choice are still unsaved";
    EXPECT_EQ(rt::getField(record, "directory").toString(), "");
    // The record also carries the list of objects, so what was placed on the stage comes along
    // into the rebuilt editor.
    EXPECT_TRUE(rt::getField(record, "objects").asArray());
}

}  // namespace
