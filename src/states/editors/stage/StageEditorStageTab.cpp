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
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"
#include "runtime/Error.h"

using namespace stage_editor;

namespace {
bool endsWithJson(const std::string& name) {
    return name.size() >= 5 && TextUtil::toLower(name.substr(name.size() - 5)) == ".json";
}
}  // namespace

void StageEditorState::addStageTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(UI_stagebox).getTab("Stage")).menu);
    page.add(label(10, 12, 60, "Stage:").get());
    page.add(rt::make<VorpaUIButton>(140, 10, "Reload", callback("reload", [](StageEditorState& self, std::span<const rt::Value>) {
        DiscordClient::changePresence("Stage Editor", "Stage: " + self.lastLoadedStage);
        rt::Value record = self.stageJson;
        if (const std::optional<std::string> error = readStage(self.lastLoadedStage, record)) {
            self.showOutput(*error, true);
            return;
        }
        self.stageJson = record;
        self.showStage();
        self.reloadStageDropDown();
    })).get());
    auto templateButton =
        rt::make<VorpaUIButton>(140, 40, "Load Template", callback("template", [](StageEditorState& self, std::span<const rt::Value>) {
            DiscordClient::changePresence("Stage Editor", "New Stage");
            self.stageJson = rt::Value(StageData::dummy());
            self.showStage();
        }));
    colourButton(*templateButton, 0xFFFF0000, 0xFFFFFFFF);
    page.add(templateButton.get());

    stageDropDown = rt::make<VorpaUIDropDownMenu>(
        10, 30, texts({""}), callback("chooseStage", [](StageEditorState& self, std::span<const rt::Value> args) {
            const std::string name = args.size() > 1 ? text(args[1]) : std::string();
            const std::string path = Paths::getPath("stages/" + name + ".json", "TEXT", std::nullopt, true);
            rt::Value record = self.stageJson;
            const std::optional<std::string> error =
                name.empty() || !GameFiles::exists(path) ? std::optional<std::string>("") : readStage(name, record);
            if (error) {
                if (error->empty()) OrbG::sound->play(rt::Value(Paths::sound("cancelMenu")));
                else self.showOutput(*error, true);
                self.reloadStageDropDown();
                return;
            }
            self.stageJson = record;
            self.lastLoadedStage = name;
            DiscordClient::changePresence("Stage Editor", "Stage: " + self.lastLoadedStage);
            self.showStage();
            self.reloadStageDropDown();
        }));
    page.add(stageDropDown.get());
    reloadStageDropDown();
}

void StageEditorState::reloadStageDropDown() {
    std::vector<std::string> names;
    for (const std::string& folder : Mods::directoriesWithFile("assets/shared/", "stages/"))
        for (const std::string& entry : GameFiles::listDirectory(folder)) {
            if (!endsWithJson(entry)) continue;
            const std::string name = entry.substr(0, entry.size() - 5);
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    if (names.empty()) names.emplace_back();
    rt::deref(stageDropDown).set_list(texts(names));
    rt::deref(stageDropDown).set_selectedLabel(lastLoadedStage);
    rt::deref(directoryDropDown).set_selectedLabel(text(field(stageJson, "directory")));
}
