#pragma once

// The chart editor on a generated song's chart, with the files it writes in the test's own
// folder, and a stand-in for the desktop's file dialog for the cases that need one.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../GeneratedGame.h"
#include "backend/Difficulty.h"
#include "backend/Song.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUITab.h"
#include "../content/DialogTestSupport.h"
#include "runtime/ClassInfo.h"
#include "runtime/Json.h"
#include "runtime/Record.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/chart/MetaNote.h"

namespace fs = std::filesystem;


inline std::string text(const rt::Value& v) { return rt::Json::stringify(v); }

// The desktop's file dialog stood in for by a program named zenity on the dialog's PATH: it
// notes the arguments it was given and answers with the path the test put in its answer file.
class StandInDialog {
public:
    explicit StandInDialog(dialogtest::ScopedEnv& env) {
        fs::create_directories(dir_);
        const std::string program = dir_ + "/zenity";
        std::ofstream(program) << "#!/bin/sh\n"
                                  "printf '%s\\n' \"$@\" > \"" << dir_ << "/args\"\n"
                                  "read -r answer < \"" << dir_ << "/answer\"\n"
                                  "printf '%s\\n' \"$answer\"\n";
        fs::permissions(program, fs::perms::owner_all);
        env.set("PATH", dir_);
        env.set("DISPLAY", ":stand-in");
        env.set("GROOBA_NO_FILE_PORTAL", "1");
    }
    ~StandInDialog() { fs::remove_all(dir_); }

    void answer(const std::string& path) { std::ofstream(dir_ + "/answer") << path << "\n"; }
    // The arguments of the last dialog, one a line.
    std::string arguments() const { return dialogtest::readFile(dir_ + "/args"); }

private:
    std::string dir_ = (fs::current_path() / "dialog").string();
};

class ChartingFilesGame : public GeneratedGame {
protected:
    void SetUp() override {
        GeneratedGame::SetUp();
        env.set("DISPLAY", std::nullopt);
        env.set("WAYLAND_DISPLAY", std::nullopt);
        env.set("GROOBA_NO_FILE_PORTAL", "1");
        previousPath = Song::chartPath;
        previousDifficulties = Difficulty::list;
        ChartingState::chosenChartFiles.clear();
    }
    void TearDown() override {
        editor = nullptr;
        Song::chartPath = previousPath;
        Difficulty::list = previousDifficulties;
        GeneratedGame::TearDown();
    }

    // The chart editor on a generated song's chart, as the play state opens it.
    void openEditor(const std::string& song = "blasted") {
        Song::loadFromJson(song, song);
        editor = open(rt::make<ChartingState>());
        ASSERT_NE(editor, nullptr);
        if (!editor->cachedSectionTimes) editor->_cacheSections();
        if (editor->notes->items.empty()) editor->reloadNotes();
    }

    // The editor on a mod's copy of the song's chart, which is then the chart's own file, as
    // the game reads it: "mods/data/<song>/<song>.json".
    void openModChart(const std::string& song = "blasted") {
        fs::create_directories("mods/data/" + song);
        dialogtest::writeFile("mods/data/" + song + "/" + song + ".json", text(Song::getChart(song, song)));
        openEditor(song);
        ASSERT_EQ(Song::loadedChartFile, "mods/data/" + song + "/" + song + ".json");
    }

    // Each section's notes as the chart holds them, as text.
    static std::vector<std::string> sectionsOf(const rt::Value& chart) {
        std::vector<std::string> out;
        for (const rt::Value& section : rt::getField(chart, "notes").asArray()->items)
            out.push_back(text(rt::getField(section, "sectionNotes")));
        return out;
    }

    // The button of a menu page, or of the open prompt, with that label.
    static VorpaUIButton* buttonIn(const rt::Ref<rt::Array>& members, const std::string& label) {
        for (const rt::Value& member : members->items)
            if (VorpaUIButton* button = member.as<VorpaUIButton>(); button && button->label == label) return button;
        return nullptr;
    }
    VorpaUIButton* menuItem(const std::string& label) const {
        VorpaUITab* tab = editor->upperBox ? editor->upperBox->getTab("File") : nullptr;
        return tab ? buttonIn(tab->menu->get_members(), label) : nullptr;
    }
    VorpaUIButton* promptButton(const std::string& label) const {
        return editor->subState ? buttonIn(editor->subState->members, label) : nullptr;
    }
    // A key pressed and released, as the game fixture presses it.
    using GeneratedGame::press;
    // A click's action, then the frame that opens or closes what it asked for.
    void press(VorpaUIButton* button) {
        ASSERT_NE(button, nullptr);
        rt::callValue(button->onClick);
        frames(1);
    }

    std::string output() const { return editor->outputTxt ? editor->outputTxt->text : std::string(); }

    bool answered(const std::function<bool()>& done) {
        return dialogtest::drainUntil(done, std::chrono::seconds(60), [this] { frames(1); });
    }

    dialogtest::ScopedEnv env;
    std::optional<std::string> previousPath;
    rt::Ref<rt::Array> previousDifficulties;
    ChartingState* editor = nullptr;
};

