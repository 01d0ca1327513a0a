// An action that removes what a modder made gives all of it back: Ctrl+Z takes it back (the
// undo keeping what it had though the selection or the animation changed since), or the action
// asks first and Cancel keeps it.
#include <gtest/gtest.h>

#include <functional>

#include "EditorKinds.h"
#include "states/editors/content/Prompt.h"

namespace {

class RemovingActionsTest;
using Step = std::function<void(RemovingActionsTest&, MusicBeatState&)>;

// An editor, what the modder made first, the removing action, and the way it is taken back: the
// undo, or the Cancel of the question an action that `asks` opens before it removes anything.
struct RemoveCase {
    const char* name;
    const EditorKind* editor;
    Step make;
    Step remove;
    Step takeBack;
    bool asks = false;
};

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class RemovingActionsTest : public EditingGame, public ::testing::WithParamInterface<RemoveCase> {
public:
    using EditorGame::keys;
    void pressButton(MusicBeatState& editor, const std::string& label) {
        VorpaUIButton* button = findButton(*editor.members, label);
        ASSERT_NE(button, nullptr) << label;
        clickOn(*button);
    }
    // The question the action asked, answered.
    void answer(MusicBeatState& editor, bool accept) {
        ASSERT_NE(dynamic_cast<Prompt*>(editor.subState.get()), nullptr) << "the removal asks";
        frames(10);
        click(accept ? 540 : 740, 400);
        frames(2);
    }
};

const RemoveCase kRemovals[] = {
    {"stageSprite", &kStageEditor,
     [](RemovingActionsTest& t, MusicBeatState& s) {
         t.pressButton(s, "New");
         t.pressButton(s, "Solid Color");
     },
     [](RemovingActionsTest& t, MusicBeatState& s) { t.pressButton(s, "Delete"); },
     [](RemovingActionsTest& t, MusicBeatState&) { t.keys("<C-z>"); }},
    {"stageMove", &kStageEditor,
     [](RemovingActionsTest& t, MusicBeatState& s) {
         t.pressButton(s, "New");
         t.pressButton(s, "Solid Color");
     },
     [](RemovingActionsTest& t, MusicBeatState&) { t.keys("<right><right><down>"); },
     [](RemovingActionsTest& t, MusicBeatState&) { t.keys("<w><s><C-z>"); }},
    {"dialogueLine", &kDialogueEditor,
     [](RemovingActionsTest& t, MusicBeatState& s) {
         t.retypeField(*as<DialogueEditorState>(s).lineInputText, "the first line");
         t.press(SDLK_p);
         t.press(SDLK_a);
     },
     [](RemovingActionsTest& t, MusicBeatState&) { t.press(SDLK_o); },
     [](RemovingActionsTest& t, MusicBeatState&) { t.keys("<C-z>"); }},
    {"characterOffsetReset", &kCharacterEditor,
     [](RemovingActionsTest& t, MusicBeatState&) { t.keys("<left><left><up>"); },
     [](RemovingActionsTest& t, MusicBeatState&) { t.keys("<C-r>"); },
     [](RemovingActionsTest& t, MusicBeatState&) { t.keys("<s><C-z>"); }},
    {"portraitExpression", &kPortraitEditor,
     [](RemovingActionsTest& t, MusicBeatState& s) {
         auto& e = as<DialogueCharacterEditorState>(s);
         t.clickOnObject(*e.UI_mainbox->getTab("Animations"));
         t.retypeField(*e.animationInputText, "smile");
         t.pressButton(s, "Add/Update");
     },
     [](RemovingActionsTest& t, MusicBeatState& s) { t.pressButton(s, "Remove"); },
     [](RemovingActionsTest& t, MusicBeatState& s) { t.answer(s, false); }, true},
    {"weekSong", &kWeekEditor, [](RemovingActionsTest&, MusicBeatState&) {},
     [](RemovingActionsTest& t, MusicBeatState& s) {
         t.retypeField(*as<WeekEditorState>(s).songsInputText, "Fresh, Zur Udizod");
     },
     [](RemovingActionsTest& t, MusicBeatState& s) {
         t.retypeField(*as<WeekEditorState>(s).songsInputText, "Rozodov, Fresh, Zur Udizod");
     }},
};

TEST_P(RemovingActionsTest, WhatIsRemovedComesBackWhole) {
    const RemoveCase& c = GetParam();
    const rt::Ref<MusicBeatState> editor = c.editor->make();
    ASSERT_NE(open(editor), nullptr);
    c.make(*this, *editor);
    const std::string made = c.editor->holds(*editor);

    c.remove(*this, *editor);
    if (!c.asks) ASSERT_NE(c.editor->holds(*editor), made) << "the action removed something";
    c.takeBack(*this, *editor);
    EXPECT_EQ(c.editor->holds(*editor), made) << "all of it came back";
    if (!c.asks) return;
    c.remove(*this, *editor);
    answer(*editor, true);
    EXPECT_NE(c.editor->holds(*editor), made) << "accepted, the action removes";
}

INSTANTIATE_TEST_SUITE_P(Editors, RemovingActionsTest, ::testing::ValuesIn(kRemovals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
