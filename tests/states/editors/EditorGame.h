#pragma once

// The editors run on the content the build generated, in a 1280 × 720 window, driven by SDL
// mouse and key events: the working folder links "assets" to the generated content and may add
// mod folders of its own; the native file dialogs cannot open (no display, no portal), so a test
// answers them through the file reference's own entry points.

#include <filesystem>
#include <functional>
#include <string>

#include "../../backend/ui/EventLog.h"
#include "backend/Controls.h"
#include "backend/Mods.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUITab.h"
#include "backend/MusicBeatState.h"
#include "objects/AlphaCharacter.h"
#include "content/DialogTestSupport.h"
#include "orb/system/debug/log/LogStyle.h"
#include "states/editors/week/WeekEditorState.h"
#include "states/editors/content/EditorStatusLine.h"
#include "states/editors/content/Prompt.h"

// An editor state as the class it is.
template <class S>
S& as(MusicBeatState& state) {
    return dynamic_cast<S&>(state);
}

class EditorGame : public WidgetKeys {
protected:
    void SetUp() override {
        WidgetKeys::SetUp();
        env.set("GROOBA_NO_FILE_PORTAL", "1");
        env.set("DISPLAY", std::nullopt);
        env.set("WAYLAND_DISPLAY", std::nullopt);
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        knowWidgetImages();
        // As the start-up's translations do: the letters of the bold menu text.
        AlphaCharacter::loadAlphabetData();
        LogStyle::WARNING->throwException = false;
        previousControls = Controls::instance;
        Controls::instance = rt::make<Controls>();
        resetEditors();
    }
    void TearDown() override {
        resetEditors();
        WidgetKeys::TearDown();
        Controls::instance = previousControls;
    }

    static void resetEditors() {
        VorpaUIInputText::focusOn = nullptr;
        Mods::currentModDirectory = "";
        WeekEditorState::weekFileName = "week1";
        WeekEditorState::loadedWeek = nullptr;
        WeekEditorState::_file = nullptr;
    }

    template <class S>
    S* current() {
        return dynamic_cast<S*>(game->_state.get());
    }
    // Frames until a state of class S is current and its fade-in has closed; null when it did
    // not come within `limit` frames.
    template <class S>
    S* reach(int32_t limit = 600) {
        for (int32_t i = 0; i < limit; ++i) {
            if (current<S>() && !game->_state->subState) return current<S>();
            frame();
        }
        return nullptr;
    }
    template <class S>
    S* open(rt::Ref<S> state) {
        enterState(state);
        return reach<S>();
    }

    // Clicks the middle of an object on the screen.
    void clickOn(OrbObject& object) {
        click(static_cast<int32_t>(object.x + object.get_width() / 2), static_cast<int32_t>(object.y + object.get_height() / 2));
    }
    // Keys typed into the field with the caret at the end of its text (see WidgetKeys::keys;
    // each edit sends its change event); then the field lets go of the keyboard with a click on
    // the empty top-left corner.
    void typeInto(VorpaUIInputText& field, const std::string& script) {
        click(static_cast<int32_t>(field.behindText->x + field.behindText->get_width() - 3),
              static_cast<int32_t>(field.behindText->y + 3));
        keys(script);
        click(4, 4);
    }
    // The field's whole text replaced by typing `text`.
    void retype(VorpaUIInputText& field, const std::string& text) { typeInto(field, "<C-a><bs>" + text); }

    // The message of an editor's status line while it shows one in red; empty otherwise.
    static std::string shownError(const EditorStatusLine& line) {
        const OrbText& text = *line.text();
        return text.alpha > 0 && (text.color & 0xFFFFFF) == 0xFF0000 ? text.text : std::string();
    }

    // Presses the left button on a point and, before the next frame can bring the dialog's own
    // failure (there is no dialog to show), answers the dialog that the press opened.
    void pressAndAnswer(int32_t x, int32_t y, const std::function<void()>& answer) {
        mouseTo(x, y);
        mouseDown();
        answer();
        mouseUp();
    }

    // The button of that label among the members, within groups and on the pages of boxes; the
    // page it is on is shown first.
    VorpaUIButton* findButton(const rt::Array& members, const std::string& label) {
        for (const rt::Value& member : members.items) {
            if (auto* button = member.as<VorpaUIButton>()) {
                if (button->label == label) return button;
                continue;
            }
            if (auto* box = member.as<VorpaUIBox>()) {
                for (const rt::Value& entry : box->tabs->items) {
                    auto* tab = entry.as<VorpaUITab>();
                    VorpaUIButton* found = tab && tab->menu ? findButton(*tab->menu->get_members(), label) : nullptr;
                    if (!found) continue;
                    if (box->selectedTab.get() != tab) clickOn(*tab);
                    return found;
                }
            }
            if (auto* group = member.as<OrbTypedSpriteGroup>())
                if (VorpaUIButton* found = findButton(*group->get_members(), label)) return found;
        }
        return nullptr;
    }

    // Answers the question an editor asks before it drops unsaved edits (a load over them) with
    // its accepting button, when it asks one.
    void acceptDropping() {
        if (!dynamic_cast<Prompt*>(game->_state->subState.get())) return;
        frames(10);
        click(540, 400);
        frames(2);
    }

    dialogtest::ScopedEnv env;
    dialogtest::TempDir dir;

private:
    rt::Ref<Controls> previousControls;
};
