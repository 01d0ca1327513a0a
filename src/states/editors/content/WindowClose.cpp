#include "states/editors/content/WindowClose.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "backend/GameLog.h"
#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIButton.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "platform/app/Lib.h"
#include "platform/display/Stage.h"
#include "platform/events/EventListener.h"
#include "platform/ui/FileDialog.h"
#include "runtime/FileWrites.h"
#include "runtime/Function.h"
#include "runtime/Weak.h"
#include "states/MenuFx.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/BasePrompt.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"

namespace windowclose {

namespace {

// Ahead of every other listener of the close (the presence client's shutdown among them).
constexpr int32_t kFirst = 1000;
constexpr double kButtonY = 390;
constexpr double kButtonSpread = 150;

// Set once the modder chose to close (Discard, or a save that wrote the work): the close then
// goes through.
bool closing = false;
// The question open over an editor, and the editor whose save a close waits for.
rt::Weak<BasePrompt> asked;
rt::Weak<OrbState> saving;
int32_t savingFrames = 0;
// What the next state shown is to name: the backups the last run's closes wrote.
std::optional<std::string> toName;

OrbState* current() { return OrbG::game ? OrbG::game->_state.get() : nullptr; }

void closeNow() {
    closing = true;
    platform::Lib::closeWindow();
}

// Writes what `backUp` keeps and adds its path to the note; a backup that cannot be written is
// reported on the console, and the close goes on.
void keep(const std::function<std::optional<std::string>()>& backUp) {
    try {
        const std::optional<std::string> path = backUp();
        if (!path) return;
        std::ifstream old(NOTE);
        const std::string listed((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        rt::FileWrites::makeFolders(EditorRecovery::FOLDER, rt::FileWrites::Whose::Game);
        rt::FileWrites::replace(NOTE, listed + *path + "\n", rt::FileWrites::Whose::Game);
        GameLog::trace("The window closed with unsaved work; it is in " + *path);
    } catch (const std::exception& e) {
        GameLog::trace(std::string("The unsaved work could not be written as the window closed: ") + e.what());
    }
}

EditorWork* unsavedEditor() {
    auto* work = dynamic_cast<EditorWork*>(current());
    return work && work->unsavedWork() ? work : nullptr;
}

void addButton(BasePrompt& prompt, double offset, const std::string& label, std::function<void()> pressed) {
    auto button = rt::make<VorpaUIButton>(0, kButtonY, label, menufx::action(label, std::move(pressed)));
    button->set_x((OrbG::width - button->get_width()) / 2 + offset);
    button->set_cameras(prompt.get_cameras());
    prompt.add(button.get());
}

rt::Ref<BasePrompt> question() {
    const auto build = [](std::span<const rt::Value> args) {
        BasePrompt* prompt = args.empty() ? nullptr : args[0].as<BasePrompt>();
        if (!prompt) return rt::Value();
        addButton(*prompt, -kButtonSpread, "Save", [] {
            if (BasePrompt* open = asked.get()) open->close();
            EditorWork* work = unsavedEditor();
            if (!work) return closeNow();
            saving = current();
            savingFrames = 0;
            work->saveWork();
        });
        addButton(*prompt, 0, "Discard", closeNow);
        addButton(*prompt, kButtonSpread, "Cancel", [] {
            if (BasePrompt* open = asked.get()) open->close();
        });
        return rt::Value();
    };
    auto prompt = rt::make<BasePrompt>(460, 160, std::string("There's unsaved progress,\nsave it before closing?"),
                                       rt::Value(rt::makeFunction("closeQuestion", 1, build)));
    asked = prompt.get();
    return prompt;
}

void onClose(platform::Event& event) {
    if (closing) return;
    // A play test's chart edits have no editor to save them from.
    keep(ChartingState::backUpPlayTest);
    EditorWork* work = unsavedEditor();
    if (!work) return;
    if (!event.cancelable()) return keep([work] { return work->backUpWork(); });
    event.preventDefault();
    event.stopImmediatePropagation();
    OrbState& editor = *current();
    if (!asked.get() || editor.subState.get() != asked.get()) editor.openSubState(question());
}

// The close waiting for the editor's save: once the work is written the window closes; a save
// that ends without writing it (cancelled, failed, the editor left) leaves the editor open.
void followSave() {
    OrbState* editor = saving.get();
    if (!editor) return;
    auto* work = dynamic_cast<EditorWork*>(editor);
    if (editor != current() || !work) {
        saving = nullptr;
    } else if (!work->unsavedWork()) {
        saving = nullptr;
        closeNow();
    } else if (++savingFrames > 2 && !platform::FileDialog::anyOpen() && !editor->subState) {
        saving = nullptr;
    }
}

void nameBackups() {
    auto* state = dynamic_cast<MusicBeatState*>(current());
    if (!toName || !state) return;
    state->showFailure(*toName);
    toName.reset();
}

}  // namespace

void install(platform::Stage& stage) {
    closing = false;
    stage.addEventListener(platform::Event::CLOSE, platform::EventListener::make(onClose), false, kFirst);
    stage.addEventListener(platform::Event::ENTER_FRAME, platform::EventListener::make([](platform::Event&) {
        followSave();
        nameBackups();
    }));
    toName = takeNote();
    if (toName) GameLog::trace(*toName);
}

std::optional<std::string> takeNote() {
    std::ifstream in(NOTE);
    if (!in) return std::nullopt;
    std::string paths, line;
    while (std::getline(in, line))
        if (!line.empty()) paths += "\n" + line;
    in.close();
    std::error_code ignored;
    std::filesystem::remove(NOTE, ignored);
    if (paths.empty()) return std::nullopt;
    return "The window was closed on unsaved work, which was kept in:" + paths;
}

}  // namespace windowclose
