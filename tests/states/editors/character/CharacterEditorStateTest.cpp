// The character editor on the generated characters, driven by real SDL keyboard and mouse
// events: opening from gameplay, editing offsets, animations and the character's settings with
// the keyboard and the widgets, saving a file the game's Character reads back as shown, leaving
// through the exit prompt, and bad input that leaves the character as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CharacterEditorGame.h"
#include "backend/CoolUtil.h"
#include "backend/ui/VorpaUIDropDownItem.h"
#include "orb/animation/OrbAnimation.h"
#include "orb/animation/OrbAnimationController.h"
#include "runtime/ClassInfo.h"
#include "states/FreeplayState.h"
#include "states/PlayState.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/content/ExitConfirmationPrompt.h"
#include "states/editors/content/Prompt.h"
#include "orb/math/OrbRect.h"
#include "backend/ui/VorpaUICheckBox.h"

namespace {

std::string animOf(const rt::Value& entry) { return rt::getField(entry, "anim").toString(); }

// [x, y] of a list of two numbers.
std::pair<double, double> pairOf(const rt::Value& list) {
    // Anything but an array gives -12345 twice, a pair no test expects, so a missing list shows up
    // as a failed comparison instead of a crash.
    const rt::Array* array = list.asArray();
    return array ? std::pair{array->get(0).toFloat(), array->get(1).toFloat()} : std::pair{-12345.0, -12345.0};
}

// A file that cannot be opened gives an empty string, the same as an empty file; save() relies on
// this when nothing was written.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds to the driven editor what the tests share: reading animation records, searching the trace,
// answering the save dialog and finding widgets that have no field of their own. The helpers take
// the editor as an argument because many tests open several editors in turn.
class CharacterEditorTest : public CharacterEditorGame {
protected:
    // The record of the current animation.
    rt::Value currentEntry(CharacterEditorState& e) { return e.anims->get(e.curAnim); }
    std::pair<double, double> currentOffsets(CharacterEditorState& e) { return pairOf(rt::getField(currentEntry(e), "offsets")); }

    // Searches every line traced so far in the test, so a step needs a text that no earlier step
    // can have traced, such as the name of its own bad file.
    bool traced(const std::string& part) const {
        return std::any_of(traces.begin(), traces.end(), [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    // Presses "Save Character"; the native dialog (a stand-in for zenity) answers with `path`,
    // or ends with `status` (1 is a cancel, others a failure). The text written there.
    std::string save(CharacterEditorState& e, const std::string& path, int32_t status = 0) {
        // The script writes its arguments one per line into a file, prints the chosen path as its
        // answer and exits with the given status. The path stands in single quotes, so it must not
        // contain one itself.
        const std::string zenity = dialogDir.file("zenity");
        dialogtest::writeFile(zenity, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dialogDir.file("arguments") + "'\nprintf '%s\\n' '" +
                                          path + "'\nexit " + std::to_string(status) + "\n");
        std::filesystem::permissions(zenity, std::filesystem::perms::owner_all);
        // PATH holds only this folder, so the script is the zenity that gets found. It still runs,
        // because it names /bin/sh in full and uses nothing but printf and exit, which the shell
        // has built in. DISPLAY is set again because SetUp clears it to keep dialogs from opening.
        env.set("PATH", dialogDir.path());
        env.set("DISPLAY", ":97");
        selectTab(*e.UI_characterbox, "Character");
        clickOn(button(*e.UI_characterbox, "Character", "Save Character"));
        // The editor's file reference turns null once the answer was handled, whatever the answer
        // was. Frames must go on running meanwhile, as the editor takes the answer in during them;
        // after 60 seconds the wait is reported as a failure.
        EXPECT_TRUE(dialogtest::drainUntil([&] { return !e._file; }, std::chrono::seconds(60), [&] { frame(); }))
            << "the dialog answered";
        // Empty after a cancel or a failure, unless the path already held a file.
        return readFile(path);
    }
    // The file name the last save dialog offered.
    std::string offeredName() const {
        // Reads the arguments recorded by the latest save(), which overwrites those of the one
        // before. "--filename=" is 11 characters long, so the rest of the line is the path, of
        // which only the last part is returned.
        std::istringstream arguments(readFile(dialogDir.file("arguments")));
        for (std::string argument; std::getline(arguments, argument);)
            if (argument.starts_with("--filename=")) return std::filesystem::path(argument.substr(11)).filename().string();
        return "";
    }
    // Chooses the character from the Settings page's drop-down as a user does: its name typed
    // into the field, then a click on the one row left.
    void pickCharacter(CharacterEditorState& e, const std::string& name) {
        selectTab(*e.UI_box, "Settings");
        // The typed name narrows the list, and two frames pass before its rows are read. The row
        // must match the whole label, so a longer name that contains the typed one is not clicked.
        typeInto(*e.charDropDown, name);
        sdlFrames(2);
        for (const rt::Value& entry : e.charDropDown->_items->items)
            if (auto* item = entry.as<VorpaUIDropDownItem>(); item && item->visible && item->label == name) return clickOn(*item);
        // Marks the test as failed but does not stop it; the caller's later checks still run on
        // the unchanged character.
        ADD_FAILURE() << "no row " << name;
    }
    // The button of that caption on the open prompt.
    static VorpaUIButton* promptButton(CharacterEditorState& e, const std::string& label) {
        // Null without an open prompt or without such a button. Where the prompt itself is in
        // doubt, the caller asserts on the result before it clicks.
        if (!e.subState) return nullptr;
        for (const rt::Value& member : e.subState->members->items)
            if (auto* found = member.as<VorpaUIButton>(); found && found->label == label) return found;
        return nullptr;
    }
    // The text of the editor's message line while it is shown, with its colour; empty otherwise.
    static std::pair<std::string, uint32_t> shownMessage(CharacterEditorState& e) {
        // The message has no field to read here, so it is found by its place and wording: a
        // visible text in the lowest 200 pixels (below y 520 in this window) with one of the two
        // known messages. The mask drops the alpha byte, leaving a colour that compares with
        // 0xFFFFFF.
        for (const rt::Value& member : e.members->items)
            if (auto* text = member.as<OrbText>(); text && text->visible && text->y > OrbG::height - 200 &&
                                                     (text->text.starts_with("Saved to ") || text->text == "Problem saving file"))
                return {text->text, text->color & 0xFFFFFF};
        return {};
    }
    // Shared by save() and offeredName(): holds the dialog script and the arguments it recorded.
    dialogtest::TempDir dialogDir;
};

TEST_F(CharacterEditorTest, TheDebugKeyOpensTheOpponentAndEscapeReturnsToGameplay) {
    // Gameplay is entered through the song menu, so that PlayState::SONG is loaded the way a
    // player loads it. The limit of 1800 frames is about 30 seconds of game time at 17 ms a frame.
    FreeplayState* menu = open(rt::make<FreeplayState>());
    ASSERT_NE(menu, nullptr);
    menu->selectSong("nocturnal-protocol");
    ASSERT_NE(reach<PlayState>(1800), nullptr);
    // Taken from the song itself, so the test holds whichever opponent the generated chart names.
    // It is read before the key press, while gameplay is current.
    const std::string opponent = rt::getField(PlayState::SONG, "player2").toString();

    tap(SDLK_8);
    CharacterEditorState* e = reach<CharacterEditorState>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->_char, opponent);
    EXPECT_TRUE(e->_goToPlayState);
    EXPECT_EQ(e->character->curCharacter, opponent);
    EXPECT_FALSE(e->character->isPlayer);

    // A panel edit asks first on the way back to gameplay too; "Exit" goes back.
    clickOn(*e->flipXCheckBox);
    EXPECT_TRUE(e->hasUnsavedEdits());
    tap(SDLK_ESCAPE);
    ASSERT_NE(dynamic_cast<ExitConfirmationPrompt*>(e->subState.get()), nullptr);
    sdlFrames(10);
    clickOn(*promptButton(*e, "Exit"));
    EXPECT_NE(reach<PlayState>(1800), nullptr);
}

TEST_F(CharacterEditorTest, ArrowsMoveTheOffsetAndRepeatAfterTheHoldDelay) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    // Three animations are the least for which the wrap below tells its steps apart: W from 0
    // reaches the last, two presses of S then reach 1, and with two animations 1 would be the last
    // as well.
    ASSERT_GE(e->anims->length(), 3);
    EXPECT_EQ(animOf(currentEntry(*e)), "idle");
    EXPECT_EQ(e->frameAdvanceText->text.rfind("Frames: ( ", 0), 0u);

    // Left raises x and Right lowers it: a sprite's offset is subtracted from its position, so a
    // larger x draws it further left.
    tap(SDLK_LEFT);
    EXPECT_EQ(currentOffsets(*e), std::pair(1.0, 0.0));
    sdlKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
    tap(SDLK_RIGHT, KMOD_LSHIFT);
    tap(SDLK_UP, KMOD_LSHIFT);
    sdlKey(false, SDLK_LSHIFT);
    // Shift makes a step 10 instead of 1: x goes 1 - 10 = -9, y goes 0 + 10 = 10.
    EXPECT_EQ(currentOffsets(*e), std::pair(-9.0, 10.0));
    // One offset lives in four places that must agree after every move: the animation's record,
    // which is what gets saved, the character's offset table, the offset of the sprite on screen
    // and the list of animations in text.
    EXPECT_EQ(pairOf(e->character->animOffsets->get("idle")), std::pair(-9.0, 10.0));
    EXPECT_EQ(e->character->offset->x, -9);
    EXPECT_NE(e->animsTxt->text.find("idle: [-9,10]"), std::string::npos);

    // Held: one step when it goes down, then nothing until the delay, then one per 1/60 s.
    sdlKey(true, SDLK_DOWN);
    // 30 frames are 510 ms, still within the delay, so only the first step has been taken: 10 - 1
    // = 9.
    sdlFrames(30);
    EXPECT_EQ(currentOffsets(*e).second, 9);
    sdlFrames(30);
    sdlKey(false, SDLK_DOWN);
    // Another 510 ms pass the delay. To get from 9 to below -10 takes at least 20 repeated steps,
    // which rules out a hold that repeats only now and then; the exact number is left open.
    EXPECT_LT(currentOffsets(*e).second, -10);
    // The hold time goes back to 0 on release, so the next press waits for its full delay again.
    EXPECT_EQ(e->holdingArrowsTime, 0);

    // W and S wrap around the list, and leave nothing to undo.
    const int32_t count = e->anims->length();
    // From index 0, W goes to the last entry; the first S then wraps to 0 and the second goes to
    // 1.
    tap(SDLK_w);
    EXPECT_EQ(e->curAnim, count - 1);
    EXPECT_EQ(e->character->getAnimationName(), animOf(e->anims->get(count - 1)));
    tap(SDLK_s);
    tap(SDLK_s);
    EXPECT_EQ(e->curAnim, 1);

    // Copy on one animation, paste on another, undo the paste; Control+R resets the offset only.
    const std::pair<double, double> before = currentOffsets(*e);
    // Back to "idle", whose offset the steps above have moved, to copy it; S then returns to
    // animation 1, where it is pasted and undone. The undo must restore animation 1 and not reach
    // back to the moves made on "idle".
    tap(SDLK_w);
    chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_c);
    const std::pair<double, double> copied = currentOffsets(*e);
    tap(SDLK_s);
    chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_v);
    EXPECT_EQ(currentOffsets(*e), copied);
    chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_z);
    EXPECT_EQ(currentOffsets(*e), before);
    // The zoom is moved off its default first, so that Control+R resetting the view as well, as R
    // alone does, would show.
    OrbG::camera->set_zoom(2);
    chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_r);
    EXPECT_EQ(currentOffsets(*e), std::pair(0.0, 0.0));
    EXPECT_EQ(OrbG::camera->zoom, 2);
    tap(SDLK_r);
    EXPECT_EQ(OrbG::camera->zoom, 1);
    EXPECT_EQ(e->cameraZoomText->text, "Zoom: 1x");
}

TEST_F(CharacterEditorTest, CameraFrameAndViewKeys) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    const double scrollX = OrbG::camera->scroll->x;
    hold(SDLK_l, 10);
    EXPECT_GT(OrbG::camera->scroll->x, scrollX);
    // Held for about 10 seconds, far longer than needed, so the zoom ends at its upper limit and
    // must stay exactly there; the 15 seconds of Q below do the same for the lower limit of 0.1.
    hold(SDLK_e, 600);
    EXPECT_EQ(OrbG::camera->zoom, 3);
    hold(SDLK_q, 900);
    EXPECT_DOUBLE_EQ(OrbG::camera->zoom, 0.1);

    // A and D pause the animation and step its frames, wrapping.
    tap(SDLK_SPACE);
    tap(SDLK_d);
    const rt::Ref<OrbAnimation> anim = e->character->animation->get_curAnim();
    ASSERT_TRUE(anim);
    EXPECT_TRUE(anim->paused);
    EXPECT_EQ(anim->curFrame, 1);
    // From frame 1 the first A gives 0 and the second wraps to the last frame, which is the number
    // of frames minus one.
    tap(SDLK_a);
    tap(SDLK_a);
    EXPECT_EQ(anim->curFrame, anim->get_numFrames() - 1);
    // Both numbers in the text count from 0, so on the last frame they are equal.
    EXPECT_EQ(e->frameAdvanceText->text,
              "Frames: ( " + std::to_string(anim->get_numFrames() - 1) + " / " + std::to_string(anim->get_numFrames() - 1) + " )");

    tap(SDLK_F12);
    EXPECT_FALSE(e->silhouettes->visible);
    tap(SDLK_F1);
    EXPECT_TRUE(e->helpBg->visible);
    EXPECT_TRUE(e->helpTexts->visible);
    // Nothing was edited, so an Escape that reached the editor itself would leave for the hub.
    // That is why the editor being current afterwards shows that the help took the key.
    tap(SDLK_ESCAPE);
    EXPECT_FALSE(e->helpBg->visible);
    EXPECT_EQ(current<CharacterEditorState>(), e) << "Escape only closed the help";
}

TEST_F(CharacterEditorTest, TheCharacterPanelEditsTheCharacter) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    // The reference stays good for the whole test only because the panel changes this character in
    // place; loading another one could replace the object.
    Character& c = *e->character;
    EXPECT_TRUE(c.isPlayer);

    clickOn(*e->scaleStepper->buttonPlus);
    // The value for the file and the scale of the sprite on screen are separate and must move
    // together. The comparison allows for rounding, as 1.1 has no exact binary form.
    EXPECT_DOUBLE_EQ(c.jsonScale, 1.1);
    EXPECT_DOUBLE_EQ(c.scale->x, 1.1);
    EXPECT_TRUE(e->hasUnsavedEdits());

    const double x = c.x;
    clickOn(*e->positionXStepper->buttonPlus);
    EXPECT_EQ(pairOf(rt::Value(c.positionArray)).first, 10);
    // Compared with the x from before the click, since the sprite's position is the stage's place
    // for the character plus the file's offset of 10.
    EXPECT_EQ(c.x, x + 10);

    const double pointerX = e->cameraFollowPointer->x;
    clickOn(*e->positionCameraXStepper->buttonPlus);
    EXPECT_EQ(e->cameraFollowPointer->x, pointerX - 10) << "a player's camera offset points left";
    // The scroll that centres the pointer is its x plus 20, minus half the window: with the
    // pointer at 700 that is 700 + 20 - 640 = 80.
    EXPECT_DOUBLE_EQ(OrbG::camera->scroll->x, e->cameraFollowPointer->x + 20 - OrbG::width * 0.5) << "centred on it";

    clickOn(*e->healthColorStepperR->buttonMinus);
    EXPECT_EQ(c.healthColorArray->get(0).toInt(), 29);
    // The bar's colour is red, green and blue packed into one number: 29, 176 and 209 make
    // 0x1DB0D1. Only red was changed, so the other two must still be the file's.
    EXPECT_EQ(e->healthBar->leftBar->color & 0xFFFFFF, static_cast<uint32_t>(29 << 16 | 176 << 8 | 209));

    fill(*e->healthIconInputText, "dad");
    EXPECT_EQ(c.healthIcon, "dad");
    EXPECT_EQ(e->healthIcon->getCharacter(), "dad");
    // The expected colour comes from the same function on the icon now shown, so this checks that
    // the button takes it over and splits it correctly. Red and blue are read from the character
    // and green from its stepper, which covers both the data and the widgets.
    const int32_t iconColor = CoolUtil::dominantColor(e->healthIcon);
    clickOn(button(*e->UI_characterbox, "Character", "Get Icon Color"));
    EXPECT_EQ(c.healthColorArray->get(0).toInt(), (iconColor >> 16) & 0xFF);
    EXPECT_EQ(c.healthColorArray->get(2).toInt(), iconColor & 0xFF);
    EXPECT_EQ(e->healthColorStepperG->value, (iconColor >> 8) & 0xFF);

    // There are two flips: the one the file holds and the one drawn. The check box stands for the
    // first, and a click on it must turn both.
    const bool flipped = c.flipX;
    const bool fileFlip = c.originalFlipX;
    EXPECT_EQ(e->flipXCheckBox->checked, fileFlip) << "the box shows the file's flip";
    clickOn(*e->flipXCheckBox);
    EXPECT_NE(c.originalFlipX, fileFlip);
    EXPECT_NE(c.flipX, flipped);

    // Playable Character moves it to the opponent's side, mirrored; twice returns it.
    const double playerX = c.x;
    clickOn(*e->check_player);
    EXPECT_FALSE(c.isPlayer);
    // The 10 is the position offset clicked above; it goes with the character to the other side.
    EXPECT_EQ(c.x, e->dadPosition->x + 10);
    clickOn(*e->check_player);
    EXPECT_EQ(c.x, playerX);
    // Changing sides twice cancels out, so what remains is the single turn made by the flip check
    // box.
    EXPECT_EQ(c.flipX, !flipped);
}

TEST_F(CharacterEditorTest, TheAnimationsPanelAddsReplacesAndRemoves) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    Character& c = *e->character;
    selectTab(*e->UI_characterbox, "Animations");
    const int32_t count = e->anims->length();

    // By prefix, then by indices under a second name.
    fill(*e->animationInputText, "cheer");
    fill(*e->animationNameInputText, "BF HEY");
    clickOn(button(*e->UI_characterbox, "Animations", "Add/Update"));
    // Asserted rather than expected, since the lines below read the entry at index count, which
    // exists only if one was added.
    ASSERT_EQ(e->anims->length(), count + 1);
    EXPECT_EQ(animOf(e->anims->get(count)), "cheer");
    EXPECT_EQ(c.getAnimationName(), "cheer");
    EXPECT_EQ(c.animation->getByName("cheer")->get_numFrames(), 6);

    fill(*e->animationInputText, "cheerPart");
    fill(*e->animationIndicesInputText, "0-2,5");
    clickOn(button(*e->UI_characterbox, "Animations", "Add/Update"));
    ASSERT_EQ(e->anims->length(), count + 2);
    // The name field still holds "BF HEY" from the step before; "0-2,5" picks frames 0, 1, 2 and 5
    // of it, four in all.
    EXPECT_EQ(c.animation->getByName("cheerPart")->get_numFrames(), 4);
    EXPECT_EQ(rt::getField(e->anims->get(count + 1), "indices").toString(), "[0,1,2,5]");

    // Replacing keeps the offsets and moves the entry to the end.
    fill(*e->animationInputText, "idle");
    fill(*e->animationNameInputText, "BF idle dance");
    // Cleared because the field still holds "0-2,5", which would otherwise make "idle" an
    // animation by indices too.
    fill(*e->animationIndicesInputText, "");
    // Read while "idle" is still at index 0; the replacement takes it out there and appends it.
    const std::pair<double, double> idleOffsets = pairOf(rt::getField(e->anims->get(0), "offsets"));
    clickOn(button(*e->UI_characterbox, "Animations", "Add/Update"));
    // One out and one in: the length stays count + 2, and "idle" is now at index count + 1.
    EXPECT_EQ(e->anims->length(), count + 2);
    EXPECT_EQ(animOf(e->anims->get(count + 1)), "idle");
    EXPECT_EQ(pairOf(rt::getField(e->anims->get(count + 1), "offsets")), idleOffsets);

    fill(*e->animationInputText, "cheerPart");
    clickOn(button(*e->UI_characterbox, "Animations", "Remove"));
    EXPECT_EQ(e->anims->length(), count + 1);
    // The character and its animation controller are asked separately; a name left in either could
    // still be played.
    EXPECT_FALSE(c.hasAnimation("cheerPart"));
    EXPECT_FALSE(c.animation->exists("cheerPart"));

    // The file's animations changed, so leaving would lose them; the ghost, which freezes the
    // shown frame, changes nothing of the file.
    EXPECT_TRUE(e->hasUnsavedEdits());
    // Cleared by hand, since the edits above set the mark and would hide whether making a ghost
    // sets it.
    e->set_unsavedProgress(false);
    selectTab(*e->UI_box, "Ghost");
    clickOn(button(*e->UI_box, "Ghost", "Make Ghost"));
    EXPECT_FALSE(e->hasUnsavedEdits());
    EXPECT_TRUE(e->ghost->visible);
    // The ghost must show the same animation as the character, but stand still while the character
    // goes on.
    EXPECT_EQ(e->ghost->animation->get_name(), c.animation->get_name());
    EXPECT_TRUE(e->ghost->animation->get_paused());
}

TEST_F(CharacterEditorTest, ASavedFileLoadsInTheGamesCharacterAsShown) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    // Three edits of different kinds before the save: an offset of the first animation, an offset
    // of the second and the position. The animation added after them covers a record that did not
    // come from the file.
    tap(SDLK_LEFT);
    tap(SDLK_s);
    tap(SDLK_DOWN);
    clickOn(*e->positionYStepper->buttonPlus);
    selectTab(*e->UI_characterbox, "Animations");
    fill(*e->animationInputText, "cheerPart");
    fill(*e->animationNameInputText, "BF HEY");
    fill(*e->animationIndicesInputText, "1,3");
    clickOn(button(*e->UI_characterbox, "Animations", "Add/Update"));

    // The folder must exist before the save writes into it. It is also where the game looks up a
    // character of a mod, which lets "edited" be loaded by name below.
    std::filesystem::create_directories("mods/characters");
    const std::string text = save(*e, "mods/characters/edited.json");
    // The searches include the tabs and line breaks, so they check the layout as well: lists of
    // numbers stay on one line, and each key has its own line at its depth.
    EXPECT_NE(text.find("\n\t\"position\": [0, 360],\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\t\"healthbar_colors\": [49, 176, 209],\n"), std::string::npos);
    EXPECT_NE(text.find("\n\t\"camera_position\": [0, 0],\n"), std::string::npos);
    // Records read from the file keep their keys' order; a new one has its own.
    EXPECT_NE(text.find("\n\t\t\t\"offsets\": [1, 0]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\t\t\t\"indices\": [1, 3],\n"), std::string::npos);
    EXPECT_NE(text.find("{\n\t\"animations\": [\n\t\t{\n"), std::string::npos);
    EXPECT_NE(text.find("\n\t\"_editor_isPlayer\": true\n}"), std::string::npos);
    EXPECT_EQ(text.back(), '}');
    EXPECT_FALSE(e->hasUnsavedEdits()) << "a finished save clears the mark";

    // Loaded by the game's own class, as a player like the one in the editor, so sides and flips
    // can be compared directly.
    auto loaded = rt::make<Character>(0, 0, "edited", true);
    EXPECT_FALSE(loaded->missingCharacter);
    // Asserted, because the loop reads both lists with the same index.
    ASSERT_EQ(loaded->animationsArray->length(), e->anims->length());
    for (int32_t i = 0; i < e->anims->length(); ++i) {
        const std::string anim = animOf(e->anims->get(i));
        EXPECT_EQ(animOf(loaded->animationsArray->get(i)), anim);
        EXPECT_EQ(pairOf(loaded->animOffsets->get(anim)), pairOf(rt::getField(e->anims->get(i), "offsets"))) << anim;
        // Both characters play each animation from its start, so that offset, number of frames and
        // the name of the first frame can be compared as they appear on screen.
        loaded->playAnim(anim, true);
        e->character->playAnim(anim, true);
        // The loaded character has whole offsets, so the editor's are cut toward zero first: -9.5
        // would count as -9.
        EXPECT_EQ(loaded->offset->x, std::trunc(e->character->offset->x)) << anim;
        EXPECT_EQ(loaded->offset->y, std::trunc(e->character->offset->y)) << anim;
        EXPECT_EQ(loaded->animation->get_curAnim()->get_numFrames(), e->character->animation->get_curAnim()->get_numFrames());
        EXPECT_EQ(loaded->frame->name, e->character->frame->name) << anim;
    }
    EXPECT_EQ(pairOf(rt::Value(loaded->positionArray)), pairOf(rt::Value(e->character->positionArray)));
    EXPECT_EQ(loaded->flipX, e->character->flipX);
    EXPECT_EQ(loaded->editorIsPlayer, true);
    // It was never added to a state, so no state destroys it; the test has to.
    loaded->destroy();
}

TEST_F(CharacterEditorTest, LoadTemplateThenSaveWritesTheTemplate) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    selectTab(*e->UI_box, "Settings");
    clickOn(button(*e->UI_box, "Settings", "Load Template"));
    // The empty name is what makes the save dialog offer "new-character.json" further down, and
    // the drop-down has no selected row to go with it.
    EXPECT_EQ(e->_char, "") << "the template is no character file's";
    EXPECT_EQ(e->charDropDown->selectedLabel, std::nullopt);
    EXPECT_TRUE(e->hasUnsavedEdits());
    EXPECT_EQ(e->healthColorStepperR->value, 161);
    EXPECT_EQ(e->healthIcon->getCharacter(), "face");

    const dialogtest::TempDir dir;
    // The whole file is compared, not parts of it, so the order of keys, the tabs and the missing
    // line break at the end all count. A change to the template or to the writer has to be made
    // here too.
    std::string expected = "{\n\t\"animations\": [\n";
    const char* anims[][2] = {{"idle", "BF idle dance"},
                              {"singLEFT", "BF NOTE LEFT0"},
                              {"singDOWN", "BF NOTE DOWN0"},
                              {"singUP", "BF NOTE UP0"},
                              {"singRIGHT", "BF NOTE RIGHT0"}};
    // Every record but the last is followed by a comma, so i = 4 ends with a bare line break.
    for (size_t i = 0; i < 5; ++i)
        expected += std::string("\t\t{\n\t\t\t\"offsets\": [0, 0],\n\t\t\t\"indices\": [],\n\t\t\t\"fps\": 24,\n\t\t\t\"anim\": \"") +
                    anims[i][0] + "\",\n\t\t\t\"loop\": false,\n\t\t\t\"name\": \"" + anims[i][1] + "\"\n\t\t}" +
                    (i < 4 ? ",\n" : "\n");
    expected +=
        "\t],\n\t\"vocals_file\": \"\",\n\t\"no_antialiasing\": false,\n\t\"image\": \"characters/BOYFRIEND\",\n"
        "\t\"position\": [0, 0],\n\t\"healthicon\": \"face\",\n\t\"flip_x\": false,\n"
        "\t\"healthbar_colors\": [161, 161, 161],\n\t\"camera_position\": [0, 0],\n\t\"sing_duration\": 4,\n"
        "\t\"scale\": 1,\n\t\"_editor_isPlayer\": true\n}";
    EXPECT_EQ(save(*e, dir.file("template.json")), expected);
    EXPECT_EQ(offeredName(), "new-character.json") << "the dialog offers no character's file";
    // The name is now taken from the path the dialog answered: "template.json" without its ending.
    EXPECT_EQ(e->_char, "template") << "saved, it is the character of its file";
    EXPECT_FALSE(e->hasUnsavedEdits());
}

// A character saved under another name is the character of that file from then on: the list shows
// its name, and "Reload Char" reloads it, not the character it was opened as.
TEST_F(CharacterEditorTest, ACharacterSavedUnderAnotherNameIsThatCharacter) {
    CharacterEditorState* e = editor("bf");
    ASSERT_NE(e, nullptr);
    clickOn(*e->noAntialiasingCheckBox);
    // Kept to compare with after the reload. The dialog answers with a full path, from which the
    // editor has to find the character's name.
    const std::string saved = save(*e, std::filesystem::absolute("mods/characters/testchar.json").string());
    EXPECT_EQ(e->_char, "testchar");
    EXPECT_EQ(e->charDropDown->selectedLabel, std::optional<std::string>("testchar"));
    EXPECT_FALSE(e->hasUnsavedEdits());

    // Clicked a second time, the box is back at bf's own value while the saved file has the other
    // one. So neither a reload of bf nor no reload at all could give the saved text at the end.
    // The click also makes an unsaved edit, without which no prompt would open.
    clickOn(*e->noAntialiasingCheckBox);
    selectTab(*e->UI_box, "Settings");
    clickOn(button(*e->UI_box, "Settings", "Reload Char"));
    sdlFrames(10);
    VorpaUIButton* reload = promptButton(*e, "Reload");
    ASSERT_NE(reload, nullptr);
    clickOn(*reload);
    sdlFrames(2);
    EXPECT_EQ(e->characterText(), saved) << "the saved file came back, not bf's";
}

// "Reload Char" and "Load Template" drop unsaved edits only after the prompt's answer; after
// either, the mark says whether anything is unsaved.
TEST_F(CharacterEditorTest, ReloadAndTemplateWithUnsavedEditsAskFirst) {
    struct Case {
        const char* button;
        const char* answer;  // null: nothing unsaved, no prompt
        bool dropped;
        bool markedAfter;
    };
    // The template stays marked after "Load" because it is in no file yet, while a reloaded
    // character equals its file. "Cancel" keeps both the edit and its mark.
    const Case cases[] = {
        {"Reload Char", nullptr, true, false},    {"Reload Char", "Cancel", false, true},
        {"Reload Char", "Reload", true, false},   {"Load Template", "Cancel", false, true},
        {"Load Template", "Load", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + (c.answer ? c.answer : "unedited"));
        // Held: with nothing unsaved, Escape leaves the editor at once.
        const rt::Ref<CharacterEditorState> e(editor());
        ASSERT_NE(e, nullptr);
        if (c.answer) clickOn(*e->noAntialiasingCheckBox);
        selectTab(*e->UI_box, "Settings");
        clickOn(button(*e->UI_box, "Settings", c.button));
        if (c.answer) {
            ASSERT_NE(dynamic_cast<Prompt*>(e->subState.get()), nullptr);
            // The box was clicked once and bf starts without the setting, so true means that the
            // edit is still there.
            EXPECT_TRUE(e->character->noAntialiasing) << "nothing is dropped before the answer";
            sdlFrames(10);
            VorpaUIButton* answer = promptButton(*e, c.answer);
            ASSERT_NE(answer, nullptr);
            clickOn(*answer);
            sdlFrames(2);
        }
        EXPECT_EQ(e->subState, nullptr);
        // True only where an edit was made and kept, which is the two "Cancel" rows; the unedited
        // row and the dropped ones give false.
        EXPECT_EQ(e->character->noAntialiasing, c.answer && !c.dropped);
        EXPECT_EQ(e->hasUnsavedEdits(), c.markedAfter);
        tap(SDLK_ESCAPE);
        // The mark is also checked by what it does: Escape opens the exit prompt exactly when
        // something is unsaved.
        EXPECT_EQ(dynamic_cast<ExitConfirmationPrompt*>(e->subState.get()) != nullptr, c.markedAfter);
    }
}

TEST_F(CharacterEditorTest, LeavingWithUnsavedEditsGoesThroughThePrompt) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    clickOn(*e->noAntialiasingCheckBox);
    ASSERT_TRUE(e->hasUnsavedEdits());
    tap(SDLK_ESCAPE);
    auto* prompt = dynamic_cast<ExitConfirmationPrompt*>(e->subState.get());
    ASSERT_NE(prompt, nullptr);

    // "Cancel" keeps the editor, "Exit" switches to the hub. The buttons are looked up on the
    // prompt open at the time: the second Escape opens a new one.
    sdlFrames(10);
    // Hides the fixture's function of the same name. It takes the prompt by reference, so
    // assigning the new prompt after the second Escape is enough, and it throws where the other
    // returns null, which ends the test at once.
    const auto promptButton = [&prompt](const std::string& label) -> VorpaUIButton& {
        for (const rt::Value& member : prompt->members->items)
            if (auto* found = member.as<VorpaUIButton>(); found && found->label == label) return *found;
        throw std::runtime_error("no button " + label);
    };
    clickOn(promptButton("Cancel"));
    sdlFrames(2);
    EXPECT_FALSE(e->subState);
    EXPECT_EQ(current<CharacterEditorState>(), e);

    tap(SDLK_ESCAPE);
    // Must be read again: "Cancel" closed the first prompt, and the old pointer is not to be used
    // any more.
    prompt = dynamic_cast<ExitConfirmationPrompt*>(e->subState.get());
    ASSERT_NE(prompt, nullptr);
    sdlFrames(10);
    clickOn(promptButton("Exit"));
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

// Every way of moving the offset is an edit of the file: Escape then asks. A copy edits nothing.
TEST_F(CharacterEditorTest, AnOffsetMovedByKeysOrMouseMakesEscapeAsk) {
    struct Case {
        const char* name;
        std::function<void()> act;
        bool edits;
    };
    // Each act runs on a freshly opened editor without edits, so the mark seen afterwards comes
    // from that act alone.
    const Case cases[] = {
        {"Left", [&] { tap(SDLK_LEFT); }, true},
        {"Shift+Down", [&] {
             sdlKey(true, SDLK_LSHIFT, KMOD_LSHIFT);
             tap(SDLK_DOWN, KMOD_LSHIFT);
             sdlKey(false, SDLK_LSHIFT);
         }, true},
        {"right-button drag", [&] {
             // The pointer is placed before the button goes down, so the drag has a known start
             // and moves 20 pixels left and 10 up.
             mouseTo(400, 300);
             mouseButton(true, SDL_BUTTON_RIGHT);
             mouseTo(380, 290);
             mouseButton(false, SDL_BUTTON_RIGHT);
         }, true},
        {"Control+C", [&] { chord(SDLK_LCTRL, KMOD_LCTRL, SDLK_c); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterEditorState* e = editor();
        ASSERT_NE(e, nullptr);
        ASSERT_FALSE(e->hasUnsavedEdits());
        c.act();
        // Checked before Escape, since without edits that key leaves the editor, and e is not held
        // here.
        EXPECT_EQ(e->hasUnsavedEdits(), c.edits);
        tap(SDLK_ESCAPE);
        if (c.edits) EXPECT_NE(dynamic_cast<ExitConfirmationPrompt*>(e->subState.get()), nullptr);
        else EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
    }
}

// Another character picked in the Character drop-down: at once without edits; with unsaved
// edits only after the prompt's "Switch", while "Cancel" keeps the character and its edits.
TEST_F(CharacterEditorTest, PickingAnotherCharacterWithUnsavedEditsAsksFirst) {
    struct Case {
        const char* name;
        bool edited;
        const char* answer;
        const char* shownAfter;
    };
    // A null answer means that no prompt may open. The last column is the character expected at
    // the end, and the checks on the edit are derived from it.
    const Case cases[] = {
        {"no edits", false, nullptr, "dad"},
        {"edits, Cancel", true, "Cancel", "bf"},
        {"edits, Switch", true, "Switch", "dad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterEditorState* e = editor();
        ASSERT_NE(e, nullptr);
        if (c.edited) clickOn(*e->noAntialiasingCheckBox);
        ASSERT_EQ(e->hasUnsavedEdits(), c.edited);
        pickCharacter(*e, "dad");
        if (c.answer) {
            ASSERT_NE(dynamic_cast<Prompt*>(e->subState.get()), nullptr);
            // The pick alone must change nothing; the prompt is still open at this point.
            EXPECT_EQ(e->_char, "bf") << "nothing is loaded before the answer";
            sdlFrames(10);
            VorpaUIButton* answer = promptButton(*e, c.answer);
            ASSERT_NE(answer, nullptr);
            clickOn(*answer);
            sdlFrames(2);
        }
        EXPECT_EQ(e->subState, nullptr);
        EXPECT_EQ(e->_char, c.shownAfter);
        EXPECT_EQ(e->character->curCharacter, c.shownAfter);
        EXPECT_EQ(e->charDropDown->selectedLabel, c.shownAfter);
        // Only "Cancel" ends on bf. There both the mark and the setting must remain; on dad both
        // must be gone, or the edit would have moved to a character it was not made on.
        const bool kept = std::string(c.shownAfter) == "bf";
        EXPECT_EQ(e->hasUnsavedEdits(), kept);
        EXPECT_EQ(e->character->noAntialiasing, kept) << "the edit stays with its character";
    }
}

// A finished save clears the unsaved mark (Escape then leaves at once) and says where the file
// went; a cancelled or failed one keeps the mark.
TEST_F(CharacterEditorTest, AFinishedSaveClearsTheMarkAndSaysWhereTheFileWent) {
    struct Case {
        const char* name;
        int32_t dialogStatus;
        bool marked;
        bool white;
    };
    // The second value is the exit status of the dialog: 0 for an answer, 1 for a cancel, and 5
    // for some other failure.
    const Case cases[] = {{"saved", 0, false, true}, {"cancelled", 1, true, false}, {"failed", 5, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterEditorState* e = editor();
        ASSERT_NE(e, nullptr);
        // Held: without the mark, Escape leaves the editor.
        const rt::Ref<CharacterEditorState> held(e);
        clickOn(*e->noAntialiasingCheckBox);
        // A file of its own for each case, so that no case sees what another one wrote.
        const std::string path = dialogDir.file(std::string(c.name) + ".json");
        save(*e, path, c.dialogStatus);
        EXPECT_EQ(e->hasUnsavedEdits(), c.marked);
        const auto [line, colour] = shownMessage(*e);
        if (c.white) {
            EXPECT_EQ(line, "Saved to " + path);
            EXPECT_EQ(colour, 0xFFFFFFu);
        } else {
            // After a cancel or a failure it is only required that no message claims a save;
            // another message, or none, is accepted.
            EXPECT_EQ(line.starts_with("Saved to "), false) << line;
        }
        tap(SDLK_ESCAPE);
        EXPECT_EQ(dynamic_cast<ExitConfirmationPrompt*>(e->subState.get()) != nullptr, c.marked);
    }
}

// The Ghost page: "Highlight Ghost" stands 20 pixels right of the 80-pixel "Make Ghost" button,
// its box and label clear of it.
TEST_F(CharacterEditorTest, TheGhostPageCheckBoxStandsBesideTheButton) {
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    selectTab(*e->UI_box, "Ghost");
    sdlFrames(1);
    VorpaUIButton& make = button(*e->UI_box, "Ghost", "Make Ghost");
    VorpaUICheckBox* highlight = nullptr;
    // The check box is found by its label on the page. The result is asserted on before its
    // position is read, so a changed label fails the test cleanly.
    for (const rt::Value& member : e->UI_box->getTab("Ghost")->menu->get_members()->items)
        if (auto* box = member.as<VorpaUICheckBox>(); box && box->text && box->text->text == "Highlight Ghost") highlight = box;
    ASSERT_NE(highlight, nullptr);
    const rt::Ref<OrbRect> shownButton = make.bg->getScreenBounds();
    EXPECT_DOUBLE_EQ(shownButton->width, 80);
    // With the button 80 pixels wide as checked above, a button at x 20 puts the check box at 20 +
    // 80 + 20 = 120.
    EXPECT_DOUBLE_EQ(highlight->x, make.x + 80 + 20);
    // Box and label are separate sprites and can each be placed wrongly, so both are held against
    // the button in screen coordinates. The casts give the two a common type for the list.
    for (OrbSprite* part : {static_cast<OrbSprite*>(highlight->box.get()), static_cast<OrbSprite*>(highlight->text.get())}) {
        const rt::Ref<OrbRect> shown = part->getScreenBounds();
        EXPECT_FALSE(shown->overlaps(shownButton)) << shown->x << " < " << shownButton->x + shownButton->width;
    }
}

TEST_F(CharacterEditorTest, WithoutEditsEscapeGoesStraightToTheHub) {
    ASSERT_NE(editor(), nullptr);
    tap(SDLK_ESCAPE);
    EXPECT_NE(reach<MasterEditorMenu>(), nullptr);
}

TEST_F(CharacterEditorTest, BadInputIsShownAndLeavesTheCharacterAsItWas) {
    std::filesystem::create_directories("mods/characters");
    // Cut off after a key, so it is not valid JSON. It is written before the editor opens, so that
    // the name is there to be listed.
    std::ofstream("mods/characters/broken.json") << "{ \"image\": ";
    CharacterEditorState* e = editor();
    ASSERT_NE(e, nullptr);
    // Kept to compare objects and not just values: after each bad input the editor must still show
    // this very character with this very set of frames.
    rt::Ref<Character> shown = e->character;
    const rt::Ref<OrbFramesCollection> frames = shown->get_frames();
    const int32_t count = e->anims->length();

    // A malformed file chosen in the character list.
    selectTab(*e->UI_box, "Settings");
    typeInto(*e->charDropDown, "broken");
    sdlFrames(2);
    VorpaUIDropDownItem* item = nullptr;
    // Takes whatever row is visible after typing, and reports the list and the typed text when
    // there is none.
    for (const rt::Value& entry : e->charDropDown->_items->items)
        if (auto* candidate = entry.as<VorpaUIDropDownItem>(); candidate && candidate->visible) item = candidate;
    ASSERT_NE(item, nullptr) << e->charDropDown->_items->length() << " items, text " << e->charDropDown->text << ", list "
                             << rt::Value(e->charDropDown->list).toString();
    clickOn(*item);
    EXPECT_EQ(e->character, shown);
    EXPECT_EQ(e->_char, "bf");
    EXPECT_TRUE(traced("mods/characters/broken.json"));

    // An image that does not exist.
    fill(*e->imageInputText, "characters/NOTHING");
    clickOn(button(*e->UI_characterbox, "Character", "Reload Image"));
    // The frames and the image name must both be the old ones. With only one of them kept, a later
    // save would name an image other than the one shown.
    EXPECT_EQ(shown->get_frames(), frames);
    EXPECT_EQ(shown->imageFile, "characters/BOYFRIEND");
    EXPECT_TRUE(traced("characters/NOTHING"));

    // A prefix that matches no frame.
    selectTab(*e->UI_characterbox, "Animations");
    fill(*e->animationInputText, "idle");
    fill(*e->animationNameInputText, "NO SUCH PREFIX");
    clickOn(button(*e->UI_characterbox, "Animations", "Add/Update"));
    // An update replaces the entry of that name, so the prefix has to be found wanting before the
    // old "idle" is taken out: same count, same record, and still there to be played.
    EXPECT_EQ(e->anims->length(), count);
    EXPECT_EQ(rt::getField(e->anims->get(0), "name").toString(), "BF idle dance");
    EXPECT_TRUE(shown->animation->getByName("idle"));
    EXPECT_TRUE(traced("NO SUCH PREFIX"));

    // A save the dialog cannot write, and a cancelled one, free the dialog and keep every edit.
    const dialogtest::TempDir dir;
    // Makes an edit, so that there is something a failed save could lose.
    tap(SDLK_LEFT);
    const std::pair<double, double> offsets = pairOf(rt::getField(e->anims->get(0), "offsets"));
    save(*e, dir.file("failed.json"), 5);
    EXPECT_TRUE(traced("Problem saving file"));
    // This second save also shows that the first one let go of the dialog: it presses the button
    // again and waits for its own answer.
    save(*e, dir.file("cancelled.json"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("failed.json")));
    EXPECT_EQ(pairOf(rt::getField(e->anims->get(0), "offsets")), offsets);
    EXPECT_EQ(current<CharacterEditorState>(), e);
}

// The broken file is here the character the editor opens with, so there is no earlier one to fall
// back on. The keys then change the animation, step a frame and move an offset, each of which
// works on the current animation.
TEST_F(CharacterEditorTest, AMalformedFileOpensWithoutACrash) {
    std::filesystem::create_directories("mods/characters");
    std::ofstream("mods/characters/broken.json") << "[1, 2";
    CharacterEditorState* e = editor("broken");
    ASSERT_NE(e, nullptr);
    sdlFrames(5);
    tap(SDLK_s);
    tap(SDLK_d);
    tap(SDLK_LEFT);
    EXPECT_EQ(current<CharacterEditorState>(), e);
}

TEST(CharacterEditorNames, PredictsWhoStandsOnThePlayersSide) {
    // A name counts for the player's side as "bf" itself, by its beginning or by its ending. The
    // second list shows the limits: "gf-player" and "bf-gf" are opponents in spite of their parts,
    // and capitals matter, so "BF" is one too.
    for (const char* player : {"bf", "bf-car", "hero-player", "hero-playable", "bf-dead"})
        EXPECT_FALSE(CharacterEditorState::predictCharacterIsNotPlayer(player)) << player;
    for (const char* opponent : {"dad", "gf", "bf-gf", "bf-opponent", "gf-player", "BF"})
        EXPECT_TRUE(CharacterEditorState::predictCharacterIsNotPlayer(opponent)) << opponent;
}

TEST(CharacterEditorNames, ParsesFrameIndices) {
    // What is not a number counts as 0, be it a letter, an empty entry or the missing start of
    // "-3". A range that runs backwards gives only its start, so "5-2" is 5, and text of spaces
    // alone gives no index.
    const std::pair<const char*, std::vector<int32_t>> cases[] = {
        {"0,1,2", {0, 1, 2}}, {"0-3,7", {0, 1, 2, 3, 7}}, {"5-2", {5}},   {"-3", {0, 1, 2, 3}},
        {"a,2", {0, 2}},      {"1,,2", {1, 0, 2}},        {" 4 , 5 ", {4, 5}}, {"   ", {}},
        {"0x10", {16}},       {"0-99999999", {}}};
    for (const auto& [text, expected] : cases) {
        const std::vector<int32_t> parsed = CharacterEditorState::parseIndices(text);
        // The list beside this text is empty and not compared. Only the size is: 1 << 16 is 65536
        // indices, the most one range may give, so a mistyped number cannot fill the memory.
        if (std::string(text) == "0-99999999") EXPECT_EQ(parsed.size(), 1u << 16) << "a range is bounded";
        else EXPECT_EQ(parsed, expected) << text;
    }
}

}  // namespace

namespace {

// A character drawn from the content's texture atlas "spraycanAtlas", and a copy of that atlas
// whose "Animation.json" is broken.
class CharacterEditorAtlasTest : public CharacterEditorTest {
protected:
    // The base class goes first, because the paths below are relative to the working folder it
    // sets up. The files must be in place before a test opens the editor.
    void SetUp() override {
        CharacterEditorTest::SetUp();
        std::filesystem::create_directories("mods/characters");
        std::ofstream("mods/characters/canman.json") << R"({"image": "spraycanAtlas", "scale": 1, "position": [0, 0],
            "camera_position": [0, 0], "healthicon": "face", "flip_x": false, "healthbar_colors": [10, 20, 30],
            "animations": [{"anim": "idle", "name": "Can with Labels", "fps": 24, "loop": true, "indices": [],
            "offsets": [0, 0]}]})";
        // The sheet and its image are copied unchanged, so the cut-off "Animation.json" is the
        // only reason why the copy cannot load.
        const std::filesystem::path atlas = std::filesystem::path(BUILD_OUTPUT_DIR) / "assets/shared/images/spraycanAtlas";
        std::filesystem::create_directories("mods/images/brokenAtlas");
        std::filesystem::copy(atlas / "spritemap1.json", "mods/images/brokenAtlas/spritemap1.json");
        std::filesystem::copy(atlas / "spritemap1.png", "mods/images/brokenAtlas/spritemap1.png");
        std::ofstream("mods/images/brokenAtlas/Animation.json") << "{\"AN\": ";
    }
};

TEST_F(CharacterEditorAtlasTest, AnAtlasCharacterSteppedGhostedAndSaved) {
    CharacterEditorState* e = editor("canman");
    ASSERT_NE(e, nullptr);
    Character& c = *e->character;
    ASSERT_TRUE(c.isAnimateAtlas);
    ASSERT_FALSE(c.isAnimationNull());
    // A reference to the atlas's player, used twice: it shows the steps made by the keys, and its
    // address shows later that a broken atlas did not replace it.
    OrbAnim& player = *c.atlas->anim;
    const int32_t length = player.get_length();
    // With a single frame a step would wrap onto itself and prove nothing.
    ASSERT_GT(length, 1);

    tap(SDLK_d);
    EXPECT_FALSE(player.isPlaying);
    // Read after the first D, which pauses at a frame that depends on the time passed; the second
    // D is then exactly one step from it.
    const int32_t paused = player.get_curFrame();
    tap(SDLK_d);
    // Wraps at the end: with 10 frames, 9 is followed by (9 + 1) % 10 = 0.
    const int32_t stepped = (paused + 1) % length;
    EXPECT_EQ(player.get_curFrame(), stepped);
    EXPECT_EQ(e->frameAdvanceText->text, "Frames: ( " + std::to_string(stepped) + " / " + std::to_string(length - 1) + " )");
    tap(SDLK_LEFT);
    EXPECT_EQ(pairOf(rt::getField(e->anims->get(0), "offsets")), std::pair(1.0, 0.0));

    // The ghost of an atlas character is a second atlas sprite on the same frame.
    selectTab(*e->UI_box, "Ghost");
    clickOn(button(*e->UI_box, "Ghost", "Make Ghost"));
    ASSERT_TRUE(e->animateGhost);
    EXPECT_TRUE(e->animateGhost->visible);
    // Only one of the two ghosts may show. The ordinary one belongs to characters drawn from plain
    // sheets and stays hidden here.
    EXPECT_FALSE(e->ghost->visible);
    EXPECT_EQ(e->animateGhost->anim->get_curFrame(), stepped);
    EXPECT_EQ(e->animateGhostImage, "spraycanAtlas");

    // A symbol by indices from the panel.
    selectTab(*e->UI_characterbox, "Animations");
    fill(*e->animationInputText, "part");
    fill(*e->animationNameInputText, "Can with Labels");
    fill(*e->animationIndicesInputText, "0,1");
    clickOn(button(*e->UI_characterbox, "Animations", "Add/Update"));
    EXPECT_TRUE(player.animsMap->exists("part"));
    // The new animation is the one playing, so the player's length is now its two indices and no
    // longer that of the whole symbol.
    EXPECT_EQ(player.get_length(), 2);

    // A broken atlas changes nothing.
    selectTab(*e->UI_characterbox, "Character");
    fill(*e->imageInputText, "brokenAtlas");
    clickOn(button(*e->UI_characterbox, "Character", "Reload Image"));
    EXPECT_TRUE(traced("brokenAtlas"));
    // Same player object and same image name: the new atlas has to be read completely before the
    // old one is given up.
    EXPECT_EQ(e->character->atlas->anim.get(), &player);
    EXPECT_EQ(e->character->imageFile, "spraycanAtlas");

    save(*e, "mods/characters/canman2.json");
    auto loaded = rt::make<Character>(0, 0, "canman2", false);
    ASSERT_TRUE(loaded->isAnimateAtlas);
    // Both must come back from the file: "idle" from the first file with its moved offset, and
    // "part" added in the panel.
    EXPECT_TRUE(loaded->atlas->anim->animsMap->exists("idle"));
    EXPECT_TRUE(loaded->atlas->anim->animsMap->exists("part"));
    EXPECT_EQ(pairOf(loaded->animOffsets->get("idle")), std::pair(1.0, 0.0));
    EXPECT_EQ(loaded->healthColorArray->get(2).toInt(), 30);
    loaded->destroy();
}

}  // namespace

namespace {

// What a script reaches by name on an editor that was never created: errors, not crashes.
TEST_F(CharacterEditorTest, ItsOperationsBeforeCreateRaiseScriptErrors) {
    // Made but never entered as a state, so its create step has not run and what that step builds
    // is absent.
    const rt::Value editor(rt::make<CharacterEditorState>(rt::Value().toString(), false));
    // These build or update widgets and cannot work without them. The failure has to be an
    // rt::Error, which a script can catch.
    for (const char* name : {"loadBG", "makeUIMenu", "addGhostUI", "addSettingsUI", "addAnimationsUI", "addCharacterUI",
                             "updateHealthBar"}) {
        EXPECT_THROW(rt::callMethod(editor, name, {}), rt::Error) << name;
    }
    // These must simply do nothing harmful when there is no character or widget yet, so a script
    // may call them at any time.
    for (const char* name : {"updateText", "updatePresence", "updatePointerPos", "updateCharacterPositions",
                             "reloadAnimList", "reloadCharacterImage", "reloadCharacterOptions",
                             "reloadCharacterDropDown", "reloadAnimationDropDown", "saveCharacter", "onSaveComplete"})
        EXPECT_NO_THROW(rt::callMethod(editor, name, {})) << name;
    // Not a number as elapsed time and as frame rate: a value that every comparison with a limit
    // answers with false, so it slips past a plain range check.
    const rt::Value nan(std::nan(""));
    EXPECT_NO_THROW(rt::callMethod(editor, "update", std::vector<rt::Value>{nan}));
    EXPECT_NO_THROW(rt::callMethod(editor, "addAnimation", std::vector<rt::Value>{"a", "b", nan, true, rt::Value()}));
    // Needs no state of the editor, so it gives its normal answer even here.
    EXPECT_TRUE(rt::callMethod(editor, "predictCharacterIsNotPlayer", std::vector<rt::Value>{"dad"}).toBool());
}

}  // namespace
