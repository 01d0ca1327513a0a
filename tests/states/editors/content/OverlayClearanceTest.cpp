#include "states/editors/content/OverlayClearance.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../EditorGame.h"
#include "debug/FPSCounter.h"
#include "main/Main.h"
#include "orb/system/scaleModes/BaseScaleMode.h"
#include "states/editors/character/CharacterEditorState.h"
#include "states/editors/dialogue/DialogueCharacterEditorState.h"
#include "states/editors/dialogue/DialogueEditorState.h"
#include "states/editors/menucharacter/MenuCharacterEditorState.h"

namespace {

// An editor opened, with its texts in the top-left corner of the screen.
struct EditorCase {
    const char* name;
    std::function<rt::Ref<MusicBeatState>()> make;
    std::function<std::vector<OrbText*>(MusicBeatState&)> texts;
};

// The state's own text that starts with `start`; null when it has none.
OrbText* textStarting(MusicBeatState& state, const std::string& start) {
    for (const rt::Value& member : state.members->items)
        if (auto* text = member.as<OrbText>(); text && text->text.rfind(start, 0) == 0) return text;
    return nullptr;
}

const EditorCase kEditors[] = {
    {"character", [] { return rt::make<CharacterEditorState>("bf"); },
     [](MusicBeatState& s) { return std::vector<OrbText*>{as<CharacterEditorState>(s).animsTxt.get()}; }},
    {"menuCharacter", [] { return rt::make<MenuCharacterEditorState>(); },
     [](MusicBeatState& s) { return std::vector<OrbText*>{as<MenuCharacterEditorState>(s).txtOffsets.get()}; }},
    {"dialogue", [] { return rt::make<DialogueEditorState>(); },
     [](MusicBeatState& s) {
         auto& editor = as<DialogueEditorState>(s);
         return std::vector<OrbText*>{textStarting(s, "Press O"), editor.selectedText.get(), editor.animText.get()};
     }},
    {"portrait", [] { return rt::make<DialogueCharacterEditorState>(); },
     [](MusicBeatState& s) {
         auto& editor = as<DialogueCharacterEditorState>(s);
         return std::vector<OrbText*>{editor.offsetLoopText.get(), editor.offsetIdleText.get(), editor.animText.get()};
     }},
};

class OverlayGame : public EditorGame {
protected:
    void SetUp() override {
        EditorGame::SetUp();
        // The overlay as the game makes it, hidden until a test shows it, with its two lines.
        overlay = rt::make<FPSCounter>(10, 3, 0xFFFFFF);
        overlay->visible = false;
        rt::callValue(overlay->updateText, {});
        Main::fpsVar = overlay;
    }
    void TearDown() override {
        Main::fpsVar = nullptr;
        EditorGame::TearDown();
    }

    std::vector<double> tops(const std::vector<OrbText*>& texts) {
        std::vector<double> out;
        for (const OrbText* text : texts) out.push_back(text->y);
        return out;
    }

    rt::Ref<FPSCounter> overlay;
};

class OverlayClearanceTest : public OverlayGame, public ::testing::WithParamInterface<EditorCase> {};

TEST_P(OverlayClearanceTest, TextsStartBelowTheShownOverlayAndGoBackWhenItHides) {
    MusicBeatState* editor = open(GetParam().make());
    ASSERT_NE(editor, nullptr);
    const std::vector<OrbText*> texts = GetParam().texts(*editor);
    for (const OrbText* text : texts) ASSERT_NE(text, nullptr);
    const std::vector<double> home = tops(texts);

    overlay->visible = true;
    frame();
    // The window shows the game at its own size, so window and game pixels are the same.
    const double bottom = overlay->y + overlay->height();
    ASSERT_GT(bottom, home.front());
    const std::vector<double> shown = tops(texts);
    for (size_t i = 0; i < texts.size(); ++i) {
        EXPECT_GE(shown[i], bottom) << i;
        // They move together, so their own layout holds.
        EXPECT_DOUBLE_EQ(shown[i] - home[i], shown[0] - home[0]) << i;
    }
    EXPECT_EQ(overlay->y, 3);

    overlay->visible = false;
    frame();
    EXPECT_EQ(tops(texts), home);
}

INSTANTIATE_TEST_SUITE_P(Editors, OverlayClearanceTest, ::testing::ValuesIn(kEditors),
                         [](const auto& info) { return std::string(info.param.name); });

// In a window of another size the game's screen is scaled and offset in it; the overlay is not.
TEST_F(OverlayGame, TheOverlayIsMeasuredInGamePixels) {
    overlay->visible = true;
    const double height = overlay->height();
    OrbG::scaleMode->scale->set(2, 2);
    OrbG::scaleMode->offset->set(0, 1);
    EXPECT_DOUBLE_EQ(OverlayClearance::overlayBottom(), (3 + height - 1) / 2);
    overlay->visible = false;
    EXPECT_EQ(OverlayClearance::overlayBottom(), 0);
    OrbG::scaleMode->scale->set(1, 1);
    OrbG::scaleMode->offset->set(0, 0);
}

}  // namespace
