#pragma once

// The stage editor running on the content the build generated, in a 1280 × 720 game driven by
// SDL mouse and keyboard events: the working folder links "assets" to the generated content and
// has a "mods" folder of its own. The native file dialog is a stand-in "zenity" on the PATH that
// answers with what the test put in `answerDialog` (a path; "CANCEL" closes the dialog, "FAIL"
// makes it fail), so a dialog's answer comes back through the platform as a user's does.

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../../backend/ui/DropDownChoice.h"
#include "../../../backend/ui/WidgetGame.h"
#include "backend/Controls.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownItem.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUITab.h"
#include "../content/DialogTestSupport.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/debug/log/LogStyle.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "states/editors/stage/StageEditorState.h"

class StageEditorGame : public WidgetGame {
protected:
    void SetUp() override {
        WidgetGame::SetUp();
        const std::string bin = cwd() + "bin";
        folder(bin);
        write(bin + "/zenity", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + cwd() + "dialog-arguments'\n"
                               "answer=$(cat '" + cwd() + "dialog-answer')\n"
                               "[ \"$answer\" = CANCEL ] && exit 1\n[ \"$answer\" = FAIL ] && exit 3\n"
                               "printf '%s\\n' \"$answer\"\n");
        std::filesystem::permissions(bin + "/zenity", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        env.set("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
        env.set("GROOBA_NO_FILE_PORTAL", "1");
        env.set("DISPLAY", ":stage-editor-test");
        env.set("WAYLAND_DISPLAY", std::nullopt);
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        folder("mods");
        knowWidgetImages();
        LogStyle::WARNING->throwException = false;
        previousControls = Controls::instance;
        Controls::instance = rt::make<Controls>();
        Mods::currentModDirectory = "";
    }
    void TearDown() override {
        editor = nullptr;
        VorpaUIInputText::set_focusOn(nullptr);
        Mods::currentModDirectory = "";
        OrbTransitionableState::skipNextTransIn = false;
        OrbTransitionableState::skipNextTransOut = false;
        WidgetGame::TearDown();
        Controls::instance = previousControls;
    }

    // The editor made current without its fade-in.
    rt::Ref<StageEditorState> open(rt::Ref<StageEditorState> state = rt::make<StageEditorState>()) {
        OrbTransitionableState::skipNextTransOut = true;
        editor = enterState(state);
        frames(2);
        return editor;
    }

    // What the next file dialog answers.
    void answerDialog(const std::string& answer) { write("dialog-answer", answer); }
    // The file name the last dialog offered.
    std::string offeredName() {
        std::istringstream arguments(GameFiles::readText("dialog-arguments").value_or(""));
        for (std::string argument; std::getline(arguments, argument);)
            if (argument.starts_with("--filename=")) return std::filesystem::path(argument.substr(11)).filename().string();
        return "";
    }
    // Runs frames until the dialog has answered and `done` holds; false when it has not within
    // the bound, which is for the dialog's outside process only.
    bool dialogAnswered(const std::function<bool()>& done) {
        const bool answered = dialogtest::drainUntil(done, std::chrono::seconds(30));
        frame();
        return answered;
    }

    // The working folder, as the dialogs give it, with a final "/".
    static std::string cwd() { return std::filesystem::current_path().string() + "/"; }

    void clickOn(const OrbObject& object) {
        auto& shown = const_cast<OrbObject&>(object);
        click(int32_t(shown.x + shown.get_width() / 2), int32_t(shown.y + shown.get_height() / 2));
    }
    // The member of a group (searched through nested groups) that is a button with this label.
    static VorpaUIButton* button(OrbTypedSpriteGroup& group, const std::string& label) {
        for (const rt::Value& member : group.get_members()->items) {
            if (auto* found = member.as<VorpaUIButton>(); found && found->label == label) return found;
            if (auto* inner = member.as<OrbTypedSpriteGroup>(); inner && !member.as<VorpaUIButton>())
                if (VorpaUIButton* deeper = button(*inner, label)) return deeper;
        }
        return nullptr;
    }
    // The button with this label among a state's members.
    static VorpaUIButton* button(OrbState& state, const std::string& label) {
        for (const rt::Value& member : state.members->items)
            if (auto* found = member.as<VorpaUIButton>(); found && found->label == label) return found;
        return nullptr;
    }
    void press(const std::string& label, OrbState& state) {
        VorpaUIButton* found = button(state, label);
        ASSERT_NE(found, nullptr) << label;
        clickOn(*found);
    }
    OrbTypedSpriteGroup& page(VorpaUIBox& box, const std::string& name) { return *box.getTab(name)->menu; }
    void press(const std::string& label, OrbTypedSpriteGroup& group) {
        VorpaUIButton* found = button(group, label);
        ASSERT_NE(found, nullptr) << label;
        clickOn(*found);
    }
    void selectTab(VorpaUIBox& box, const std::string& name) { clickOn(*box.getTab(name)); }
    // Clicks the row of the sprite list with this label.
    void selectRow(const std::string& label) {
        VorpaUIRadioGroup& list = *editor->spriteListRadioGroup;
        for (const rt::Value& item : list.radios->items)
            if (auto* radio = item.as<VorpaUIRadioItem>(); radio && radio->visible && radio->get_label() == label) {
                clickOn(*radio->box);
                return;
            }
        ADD_FAILURE() << "no row " << label;
    }
    std::vector<std::string> rows() const {
        std::vector<std::string> labels;
        for (const rt::Value& label : editor->spriteListRadioGroup->labels->items) labels.push_back(label.toString());
        return labels;
    }
    // Clicks into the field, selects what it holds and types the text, then leaves it.
    void typeInto(VorpaUIInputText& field, const std::string& text) {
        clickOn(*field.bg);
        tap(SDLK_a, KMOD_LCTRL);
        tap(SDLK_BACKSPACE);
        typeKeys(text);
        click(640, 700);
    }
    void stepUp(VorpaUINumericStepper& stepper, int32_t times = 1) {
        for (int32_t i = 0; i < times; ++i) clickOn(*stepper.buttonPlus);
    }
    // Holds a key down for the frames given.
    void hold(SDL_Keycode key, int32_t count, uint16_t mod = KMOD_NONE) {
        sdlKey(true, key, mod);
        frames(count);
        sdlKey(false, key, mod);
    }
    void choose(VorpaUIDropDownMenu& menu, const std::string& label) { chooseOption(*this, menu, label); }
    StageEditorMetaSprite* selected() const { return editor->getSelected(false); }

    dialogtest::ScopedEnv env;
    rt::Ref<StageEditorState> editor;
    rt::Ref<Controls> previousControls;
};
