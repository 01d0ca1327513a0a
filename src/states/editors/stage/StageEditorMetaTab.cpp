// The stage editor's "Meta" page: the characters that preview the stage (kept in the record's
// editor-only "_editorMeta") and the "Preload List" dialog for the record's "preload".

#include <algorithm>

#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/TextUtil.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/Character.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "runtime/Error.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"
#include "states/editors/stage/PreloadListSubState.h"

using namespace stage_editor;

namespace {
// Names from the text lists come first, in their order, followed by the character files those
// lists do not mention. The search before each push keeps a name found in several folders from
// appearing twice.
std::vector<std::string> characterList() {
    std::vector<std::string> names = Mods::mergeAllTextsNamed("data/characterList.txt", "assets/shared/", false);
    for (const std::string& folder : Mods::directoriesWithFile("assets/shared/", "characters/"))
        for (const std::string& entry : GameFiles::listDirectory(folder)) {
            // The length test must come first, since size() - 5 would wrap around on a shorter
            // name. "pico.JSON" passes because the ending is lowercased, and gives "pico".
            if (entry.size() < 5 || TextUtil::toLower(entry.substr(entry.size() - 5)) != ".json") continue;
            const std::string name = entry.substr(0, entry.size() - 5);
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
        }
    // The menus get at least one row this way. Picking the blank one does nothing, because their
    // callback returns on an empty name.
    if (names.empty()) names.emplace_back();
    return names;
}

// Creates the whole "_editorMeta" record with its three defaults when it is missing, so setting
// one character still leaves values for the other two.
void setEditorMetaCharacter(const rt::Value& stage, const char* key, const std::string& character) {
    rt::Record* record = stage.asRecord();
    if (!record) return;
    if (!record->get("_editorMeta").asRecord())
        record->set("_editorMeta", rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
                                       {"dad", "dad"}, {"gf", "gf"}, {"boyfriend", "bf"}})));
    // Fetched again because the record may have just been created above.
    record->get("_editorMeta").asRecord()->set(key, character);
}
}  // namespace

void StageEditorState::addMetaTab() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(UI_box).getTab("Meta")).menu);
    page.add(rt::make<VorpaUIButton>(10, 20, "Preload List", callback("preload", [](StageEditorState& self, std::span<const rt::Value>) {
        // Collects the image keys that objects on the stage already use. They are handed to the
        // dialog apart from the editable entries.
        auto locked = rt::make<rt::Array>();
        for (const rt::Value& entry : rt::deref(self.stageSprites).items) {
            const auto* meta = entry.as<StageEditorMetaSprite>();
            if (!meta || meta->isReserved()) continue;
            if ((meta->type == "animatedSprite" || meta->type == "sprite") && !meta->image.empty()) {
                const rt::Value key("images/" + meta->image);
                // Objects sharing an image yield one key: two sprites with "wall" give a single
                // "images/wall".
                if (std::find(locked->items.begin(), locked->items.end(), key) == locked->items.end()) locked->push(key);
            }
        }
        auto entries = rt::make<rt::StringMap>();
        if (const rt::Record* preload = field(self.stageJson, "preload").asRecord())
            for (const auto& [key, value] : preload->fields()) {
                const rt::Value name(key.str());
                // A stored entry that an object's image already covers is left out of the editable
                // list, so it is not offered twice.
                if (entries->exists(key.str()) ||
                    std::find(locked->items.begin(), locked->items.end(), name) != locked->items.end())
                    continue;
                entries->set(key.str(), rt::Value(value.toInt()));
            }
        // The Animations button on the Object page sets this flag to false for a substate that is
        // used again. The list dialog is built anew on each click, so the flag has to be set back
        // before opening.
        self.destroySubStates = true;
        // Runs when the dialog saves. A missing argument, or one that is no string map, counts as
        // an empty list and clears the stored preload.
        const rt::Value save = self.callback("savePreload", [](StageEditorState& editor, std::span<const rt::Value> args) {
            const rt::StringMap* list = args.empty() ? nullptr : args[0].asStringMap();
            auto preload = rt::make<rt::Record>();
            int32_t count = 0;
            if (list)
                for (const auto& [key, value] : list->entries()) {
                    preload->set(rt::Name(key), rt::Value(value.toInt()));
                    ++count;
                }
            // The record is replaced as a whole, which is how entries removed in the dialog
            // disappear from the stage.
            if (rt::Record* record = editor.stageJson.asRecord()) record->set("preload", rt::Value(preload));
            editor.showOutput("Saved new Preload List with " + std::to_string(count) + " files/folders!");
        });
        self.openSubState(rt::make<PreloadListSubState>(save, locked, entries));
    })).get());

    const rt::Ref<rt::Array> characters = texts(characterList());
    // One row of the page. `menu` points at the editor's own member, so the loop can fill it in,
    // and `character` is borrowed just while the tab is built.
    struct Choice {
        double y;
        const char* caption;
        rt::Ref<VorpaUIDropDownMenu>* menu;
        Character* character;
        const char* key;
        void (StageEditorState::*reposition)();
    };
    // Listed from the bottom of the page up. The last loop adds the menus in this order, so a menu
    // higher on the page comes later in the group than those its opened list would cover.
    const Choice choices[] = {
        {200, "Player:", &plDropdown, boyfriend.get(), "boyfriend", &StageEditorState::repositionBoyfriend},
        {140, "Girlfriend:", &gfDropdown, gf.get(), "gf", &StageEditorState::repositionGirlfriend},
        {80, "Opponent:", &oppDropdown, dad.get(), "dad", &StageEditorState::repositionDad},
    };
    for (const Choice& choice : choices) {
        page.add(label(10, choice.y - 18, 100, choice.caption).get());
        // Copied out of `choice` because the callback outlives this loop and the array it reads.
        const std::string key = choice.key;
        const auto reposition = choice.reposition;
        *choice.menu = rt::make<VorpaUIDropDownMenu>(
            10, choice.y, characters, callback(key, [key, reposition](StageEditorState& self, std::span<const rt::Value> args) {
                const std::string name = args.size() > 1 ? text(args[1]) : std::string();
                if (name.empty()) return;
                // Looked up when a name is picked, not kept from the time the tab was built, so
                // the callback works on the layer's character as it is then.
                Character* character = self.layerOf(key);
                if (!character) return;
                // The character changes first and is repositioned last, so the placement is worked
                // out for the new one.
                character->changeCharacter(name);
                setEditorMetaCharacter(self.stageJson, key.c_str(), name);
                (self.*reposition)();
            }));
        // A script may build the tab before the editor has its characters: its error, not a crash.
        (*choice.menu)->set_selectedLabel(rt::deref(choice.character).curCharacter);
    }
    // A second pass, so that the menus enter the group after all three captions.
    for (const Choice& choice : choices) page.add(choice.menu->get());
}
