// The stage editor's "Stage" page: the list of stage files, "Reload" and "Load Template".

#include <algorithm>

#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/StageData.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "states/editors/content/UnsavedEdits.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"
#include "runtime/Error.h"

using namespace stage_editor;

namespace {
// Accepts any letter case, so "Park.JSON" counts. The length test comes first because substr()
// would be given a wrapped start for a shorter name.
bool endsWithJson(const std::string& name) {
    return name.size() >= 5 && TextUtil::toLower(name.substr(name.size() - 5)) == ".json";
}
}  // namespace

// Comes last in editorUI(), because reloadStageDropDown() at its end also writes to
// directoryDropDown, which has to exist by then.
void StageEditorState::addStageTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(UI_stagebox).getTab("Stage")).menu);
    page.add(label(10, 12, 60, "Stage:").get());
    page.add(rt::make<VorpaUIButton>(140, 10, "Reload", callback("reload", [](StageEditorState& self, std::span<const rt::Value>) {
        // An empty name means the template is being edited, and no file stands behind it.
        if (self.lastLoadedStage.empty()) return self.showOutput("The template has no file to reload: save it first", true);
        // The file is read into a local value before the user is asked anything, so a stage that
        // cannot be read costs no edits.
        rt::Value record = self.stageJson;
        if (const std::optional<std::string> error = readStage(self.lastLoadedStage, record)) {
            self.showOutput(*error, true);
            return;
        }
        self.dropEditsFor(unsavededits::question("reload"), "Reload", [record](StageEditorState& s) {
            DiscordClient::changePresence("Stage Editor", "Stage: " + s.lastLoadedStage);
            s.stageJson = record;
            s.showStage();
            s.reloadStageDropDown();
            // The mark is taken last. stageText() is built from stageSprites, which still held the
            // old stage until showStage() ran.
            s.unsavedMark_.take(s.stageText());
        });
    })).get());
    // The accepted action builds a fresh default record and reads no file, so unlike the other two
    // paths it has no read error to report.
    auto templateButton =
        rt::make<VorpaUIButton>(140, 40, "Load Template", callback("template", [](StageEditorState& self, std::span<const rt::Value>) {
            self.dropEditsFor(unsavededits::question("load the template"), "Load", [](StageEditorState& s) {
                DiscordClient::changePresence("Stage Editor", "New Stage");
                // The template is no stage file's: it is saved under a name the user gives it.
                s.lastLoadedStage.clear();
                s.stageJson = rt::Value(StageData::dummy());
                s.showStage();
                s.reloadStageDropDown();
            });
        }));
    colourButton(*templateButton, 0xFFFF0000, 0xFFFFFFFF);
    page.add(templateButton.get());

    stageDropDown = rt::make<VorpaUIDropDownMenu>(
        10, 30, texts({""}), callback("chooseStage", [](StageEditorState& self, std::span<const rt::Value> args) {
            // The chosen label is the second argument. A call with fewer arguments gives an empty
            // name, which ends in the cancel sound below.
            const std::string name = args.size() > 1 ? text(args[1]) : std::string();
            const std::string path = Paths::getPath("stages/" + name + ".json", "TEXT", std::nullopt, true);
            rt::Value record = self.stageJson;
            // Three outcomes share this value: no value means the stage was read, an empty text
            // means there is no such stage and only a sound plays, any other text is shown as the
            // error.
            const std::optional<std::string> error =
                name.empty() || !GameFiles::exists(path) ? std::optional<std::string>("") : readStage(name, record);
            // The drop-down shows the stage being edited until the user agrees to drop its edits.
            self.reloadStageDropDown();
            if (error) {
                if (error->empty()) OrbG::sound->play(rt::Value(Paths::sound("cancelMenu")));
                else self.showOutput(*error, true);
                return;
            }
            // Record and name are captured by value, as the answer may come after this callback
            // has returned.
            self.dropEditsFor(unsavededits::question("switch"), "Switch", [record, name](StageEditorState& s) {
                s.stageJson = record;
                // Set before reloadStageDropDown(), which selects the entry of this name.
                s.lastLoadedStage = name;
                DiscordClient::changePresence("Stage Editor", "Stage: " + s.lastLoadedStage);
                s.showStage();
                s.reloadStageDropDown();
                s.unsavedMark_.take(s.stageText());
            });
        }));
    page.add(stageDropDown.get());
    reloadStageDropDown();
}

// Runs drop once the loss of unsaved edits is settled. The answer may arrive after the editor has
// closed, so the closure holds the link instead of this and does nothing when the state is gone.
void StageEditorState::dropEditsFor(const std::string& question, const std::string& accept,
                                    std::function<void(StageEditorState&)> drop) {
    unsavededits::confirmDrop(*this, hasUnsavedEdits(), question, accept, [link = _link, drop = std::move(drop)] {
        if (link->state) drop(*link->state);
    });
}

// Lists the stages of all stage folders and brings both drop-downs in line with lastLoadedStage
// and the record's "directory". Needs stageDropDown and directoryDropDown to exist.
void StageEditorState::reloadStageDropDown() {
    std::vector<std::string> names;
    for (const std::string& folder : Mods::directoriesWithFile("assets/shared/", "stages/"))
        for (const std::string& entry : GameFiles::listDirectory(folder)) {
            if (!endsWithJson(entry)) continue;
            // Cuts the five characters of ".json": "park.json" gives "park".
            const std::string name = entry.substr(0, entry.size() - 5);
            // A stage found in several folders is listed once, at the place where it was first
            // met.
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    // Keeps the drop-down from getting an empty list when no stage file is found.
    if (names.empty()) names.emplace_back();
    rt::deref(stageDropDown).set_list(texts(names));
    rt::deref(stageDropDown).set_selectedLabel(lastLoadedStage);
    rt::deref(directoryDropDown).set_selectedLabel(text(field(stageJson, "directory")));
}
