#pragma once

// The chart editor run on a generated song in a 1280 × 720 window and driven by SDL mouse and key
// events, with helpers that reach its menus and pages the way a user does: open a page by its
// tab, press a button, tick a box, pick a drop-down entry, type into a field or a stepper.

#include <filesystem>
#include <string>

#include "../../../backend/ui/EventLog.h"
#include "../../../platform/sound/WaveOutput.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/Song.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownItem.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "../content/DialogTestSupport.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "platform/media/SoundMixer.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"

class ChartMenusGame : public WidgetKeys {
protected:
    void SetUp() override {
        wave_output::file();
        platform::AudioDevice::close();
        WidgetKeys::SetUp();
        env.set("GROOBA_NO_FILE_PORTAL", "1");
        env.set("DISPLAY", std::nullopt);
        env.set("WAYLAND_DISPLAY", std::nullopt);
        std::filesystem::create_directory_symlink(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets", "assets");
        knowWidgetImages();
        Paths::currentTrackedSounds = rt::make<rt::StringMap>();
        LogStyle::WARNING->throwException = false;
        previousControls = Controls::instance;
        Controls::instance = rt::make<Controls>();
        reset();
    }
    void TearDown() override {
        editor = nullptr;
        reset();
        WidgetKeys::TearDown();
        Controls::instance = previousControls;
    }
    static void reset() {
        VorpaUIInputText::focusOn = nullptr;
        PlayState::SONG = rt::Value();
        Song::chartPath = std::nullopt;
        Song::loadedChartFile = std::nullopt;
        ChartingState::chosenChartFiles.clear();
        Conductor::songPosition = 0;
        Conductor::offset = 0;
        Conductor::set_bpm(100);
        OrbTransitionableState::skipNextTransIn = false;
        OrbTransitionableState::skipNextTransOut = false;
    }

    // The editor on the chart of a generated song, once it runs.
    ChartingState& openEditor(const std::string& song = "nocturnal-protocol") {
        Song::loadFromJson(song, song);
        OrbTransitionableState::skipNextTransIn = true;
        OrbTransitionableState::skipNextTransOut = true;
        editor = enterState(rt::make<ChartingState>());
        frames(3);
        return *editor;
    }

    // Clicks the middle of an object on the screen.
    void clickOn(OrbObject& object) {
        click(static_cast<int32_t>(object.x + object.get_width() / 2), static_cast<int32_t>(object.y + object.get_height() / 2));
    }
    // The main box shows the page of that name.
    void openPage(const char* name) {
        VorpaUIBox& box = *editor->mainBox;
        if (box.selectedName == name && !box.isMinimized) return;
        clickOn(*box.getTab(name));
    }
    // The upper box shows the menu of that name.
    void openMenu(const char* name) {
        VorpaUIBox& box = *editor->upperBox;
        if (box.selectedName == name && !box.isMinimized) return;
        clickOn(*box.getTab(name));
        if (box.isMinimized) clickOn(*box.getTab(name));
    }
    // The button of the shown page or menu with that label.
    VorpaUIButton* button(VorpaUIBox& box, const char* page, const std::string& label) {
        VorpaUIButton* found = nullptr;
        for (const rt::Value& member : box.getTab(page)->menu->get_members()->items)
            if (auto* b = member.as<VorpaUIButton>(); b && b->text && b->text->text == label) found = b;
        return found;
    }
    void pressMenuItem(const char* menu, const std::string& label) {
        openMenu(menu);
        VorpaUIButton* item = button(*editor->upperBox, menu, label);
        ASSERT_NE(item, nullptr) << label;
        clickOn(*item);
    }
    void pressPageButton(const char* page, const std::string& label) {
        openPage(page);
        VorpaUIButton* b = button(*editor->mainBox, page, label);
        ASSERT_NE(b, nullptr) << label;
        clickOn(*b);
    }
    // A click on the box of a check box.
    void tick(VorpaUICheckBox& box) { clickOn(*box.box); }
    // The whole text of a field replaced by typing; then a click on an empty corner lets go of
    // the keyboard (which commits a stepper's text).
    void retype(VorpaUIInputText& field, const std::string& text) {
        click(static_cast<int32_t>(field.behindText->x + field.behindText->get_width() - 3),
              static_cast<int32_t>(field.behindText->y + 3));
        keys("<C-a><bs>" + text);
        click(640, 4);
    }
    void pressPlus(VorpaUINumericStepper& stepper) { clickOn(*stepper.buttonPlus); }
    void pressMinus(VorpaUINumericStepper& stepper) { clickOn(*stepper.buttonMinus); }
    // Opens the drop-down's list and clicks the entry of that label.
    void pick(VorpaUIDropDownMenu& menu, const std::string& label) {
        clickOn(*menu.button);
        VorpaUIDropDownItem* found = nullptr;
        for (const rt::Value& entry : menu._items->items) {
            auto* item = entry.as<VorpaUIDropDownItem>();
            if (item && item->visible && item->label == label) found = item;
        }
        // Entries below the shown ones are reached by narrowing the list with the typed label.
        if (!found) {
            keys("<C-a>");
            for (const char c : label) {
                if (c >= 'A' && c <= 'Z') keys(std::string("<S-") + char(c + 32) + ">");
                else if (c == ' ') keys("<space>");
                else if (c == '!') keys("<S-1>");
                else keys(std::string(1, c));
            }
            for (const rt::Value& entry : menu._items->items) {
                auto* item = entry.as<VorpaUIDropDownItem>();
                if (item && item->visible && item->label == label) found = item;
            }
        }
        ASSERT_NE(found, nullptr) << label;
        click(static_cast<int32_t>(found->x + 20), static_cast<int32_t>(found->y + 3));
    }

    bool traced(const std::string& line) const { return std::find(traces.begin(), traces.end(), line) != traces.end(); }

    rt::Ref<ChartingState> editor;
    dialogtest::ScopedEnv env;

private:
    rt::Ref<Controls> previousControls;
};
