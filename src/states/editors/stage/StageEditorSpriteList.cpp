// The stage editor's sprite list (the objects in drawing order, front-most on top, with the
// buttons that reorder, add, copy and delete them) and the "New Sprite" popup.

#include <algorithm>

#include "backend/GameLog.h"
#include "backend/StageData.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "backend/ui/VorpaUITab.h"
#include "objects/Character.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/util/OrbAxes.h"
#include "runtime/Error.h"
#include "states/editors/stage/StageEditorMetaSprite.h"
#include "states/editors/stage/StageEditorParts.h"
#include "states/editors/stage/StageEditorState.h"
#include "vorpalua/ModchartSprite.h"

using namespace stage_editor;

namespace {
// Characters get fixed captions in place of a name. updateSpriteListRadio() finds the selected row
// again by this text, so two sprites with one name cannot be told apart there.
std::string rowLabel(const StageEditorMetaSprite& meta) {
    if (meta.type == "boyfriend") return "- Boyfriend -";
    if (meta.type == "dad") return "- Opponent -";
    if (meta.type == "gf") return "- Girlfriend -";
    return meta.name.value_or("");
}

// Gives a new array with the same items. A value that is not an array comes back as it is.
rt::Value copyList(const rt::Value& value) {
    const rt::Array* list = value.asArray();
    return list ? rt::Value(rt::make<rt::Array>(list->items)) : value;
}

// A copy of an animation record with the keys an animation uses.
rt::Value copyAnimation(const rt::Value& source) {
    const rt::Record* record = source.asRecord();
    if (!record) return rt::Value();
    auto copy = rt::make<rt::Record>();
    for (const char* key : {"name", "loop", "anim", "fps"}) copy->set(key, record->get(key));
    // The two lists are copied as well, so that changing an offset or an index of the duplicate
    // does not change the source.
    copy->set("indices", copyList(record->get("indices")));
    copy->set("offsets", copyList(record->get("offsets")));
    return rt::Value(copy);
}
}  // namespace

void StageEditorState::addSpriteListBox() {
    OrbTypedSpriteGroup& page = rt::deref(rt::deref(rt::deref(spriteList_box).getTab("Sprite List")).menu);
    const rt::Ref<rt::Array> hud = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});
    spriteListRadioGroup = rt::make<VorpaUIRadioGroup>(10, 10, rt::make<rt::Array>(), 25, 18, false, 200);
    rt::deref(spriteListRadioGroup).set_cameras(hud);
    rt::deref(spriteListRadioGroup).onClick = callback("selectSprite", [](StageEditorState& self, std::span<const rt::Value>) {
        GameLog::trace("Selected sprite: " + rt::deref(self.spriteListRadioGroup).pickedText());
        self.updateSelectedUI();
    });
    page.add(spriteListRadioGroup.get());

    // A null action marks the "New" button, which opens the popup instead of calling a method. A
    // background of 0 leaves the button's own colours.
    struct Row {
        const char* label;
        uint32_t background;
        void (StageEditorState::*action)();
    };
    const Row rows[] = {
        {"Move Up", 0, &StageEditorState::moveUp},
        {"Move Down", 0, &StageEditorState::moveDown},
        {"New", 0xFF008000, nullptr},
        {"Duplicate", 0xFF0000FF, &StageEditorState::duplicateSelected},
        {"Delete", 0xFFFF0000, &StageEditorState::deleteSelected},
    };
    const double x = rt::deref(spriteList_box).x + rt::deref(spriteList_box).get_width() - 10;
    double y = rt::deref(spriteListRadioGroup).y - 30;
    for (const Row& row : rows) {
        // The callback captures a copy of the method pointer, since rows is a local array that is
        // gone by the time of a click.
        const auto action = row.action;
        auto button = rt::make<VorpaUIButton>(x, y, row.label,
                                              callback(row.label, [action](StageEditorState& self, std::span<const rt::Value>) {
                                                  if (action) {
                                                      (self.*action)();
                                                  } else {
                                                      // Visible and active are switched together: the
                                                      // popup stays in the state's member list when closed
                                                      // and must neither draw nor take clicks then.
                                                      rt::deref(self.createPopup).set_visible(true);
                                                      rt::deref(self.createPopup).set_active(true);
                                                  }
                                              }));
        if (row.background) colourButton(*button, row.background, 0xFFFFFFFF);
        button->set_cameras(hud);
        page.add(button.get());
        y += 30;
    }
}

// One row up is one slot further along the list, because the rows show the list reversed. With
// five sprites and slot 2, the erase leaves four and the target is min(4, 3) = 3. The front-most
// one, slot 4, gets min(4, 5) = 4 and goes back where it was.
void StageEditorState::moveUp() {
    const int32_t slot = selectedSlot();
    // This copy of the value keeps the entry alive between the erase and the insert.
    const rt::Value meta = slot >= 0 ? rt::deref(stageSprites).get(slot) : rt::Value();
    if (meta.isNull()) return;
    auto& items = rt::deref(stageSprites).items;
    items.erase(items.begin() + slot);
    const int32_t target = std::min<int32_t>(static_cast<int32_t>(items.size()), slot + 1);
    items.insert(items.begin() + target, meta);
    // Rebuilding the rows also picks the moved sprite again, by its label.
    updateSpriteListRadio();
}

// The mirror of moveUp(): slot 3 goes to 2, and slot 0 gets max(0, -1) = 0 and stays at the back.
void StageEditorState::moveDown() {
    const int32_t slot = selectedSlot();
    const rt::Value meta = slot >= 0 ? rt::deref(stageSprites).get(slot) : rt::Value();
    if (meta.isNull()) return;
    auto& items = rt::deref(stageSprites).items;
    items.erase(items.begin() + slot);
    const int32_t target = std::max<int32_t>(0, slot - 1);
    items.insert(items.begin() + target, meta);
    updateSpriteListRadio();
}

// Takes the sprite out of the list without destroying it, so that undo can put the same object
// back at the same slot. The characters are reserved and cannot be deleted.
void StageEditorState::deleteSelected() {
    const int32_t slot = selectedSlot();
    StageEditorMetaSprite* meta = spriteAt(slot);
    if (!meta || meta->isReserved()) return;
    // The list may hold the last reference, so this one is taken before the erase. Both the undo
    // step and the message below still use the sprite.
    const rt::Ref<StageEditorMetaSprite> keep(meta);
    rt::deref(stageSprites).items.erase(rt::deref(stageSprites).items.begin() + slot);
    addUndoStep({keep, true, slot});
    updateSpriteListRadio();
    showOutput("Deleted \"" + meta->name.value_or("") + "\" (Ctrl + Z brings it back)");
}

// Copies the selected sprite's fields by name through reflection, then builds its animations anew
// on a sprite of its own. Characters are refused.
void StageEditorState::duplicateSelected() {
    StageEditorMetaSprite* source = spriteAt(selectedSlot());
    if (!source || source->isReserved()) return;
    auto sprite = rt::make<ModchartSprite>();
    // A solid square is one white pixel stretched by its scale, so the graphic is made before the
    // fields are copied onto it.
    if (source->type == "square") sprite->makeGraphic(1, 1, 0xFFFFFFFF);
    auto copy = rt::make<StageEditorMetaSprite>(rt::Value(), sprite);
    const rt::Value from(source);
    const rt::Value to(copy);
    for (const std::string& key : StageEditorMetaSprite::fieldNames()) {
        // Copying this field would make both entries share one sprite and drop the new one.
        if (key == "sprite") continue;
        try {
            rt::Value value = rt::getProperty(from, key);
            // The records are copied one by one. A shared list would let an edit to the
            // duplicate's animations reach the source.
            if (key == "animations") {
                if (const rt::Array* list = value.asArray()) {
                    auto copied = rt::make<rt::Array>();
                    for (const rt::Value& record : list->items) copied->push(copyAnimation(record));
                    value = rt::Value(copied);
                }
            } else if (key == "scale" || key == "scroll") {
                // A fresh pair, for the same reason: the two sprites must not share one array.
                value = rt::Value(pair(element(value, 0), element(value, 1)));
            }
            rt::setProperty(to, key, value);
        } catch (const rt::Error&) {
            // A field that does not copy is left at its start value; the others still copy.
        }
    }
    // The copied records are only data. This loop registers the animations on the new sprite's own
    // controller.
    if (const rt::Array* list = copy->animations.asArray()) {
        for (const rt::Value& item : list->items) {
            const rt::Record* record = item.asRecord();
            // Without an "anim" name there is nothing to register the animation under.
            if (!record || record->get("anim").isNull()) continue;
            const std::string anim = record->get("anim").toString();
            const std::string prefix = text(record->get("name"));
            const rt::Value fps = record->get("fps");
            const rt::Value loop = record->get("loop");
            // A missing "fps" counts as 30 and a missing "loop" as true.
            const double frameRate = fps.isNull() ? 30 : number(fps);
            const bool looped = loop.isNull() || loop.toBool();
            const rt::Value indices = record->get("indices");
            // A non-empty index list picks single frames. An empty or missing one takes all frames
            // under the prefix.
            if (const rt::Array* frames = indices.asArray(); frames && frames->length() > 0)
                sprite->animation->addByIndices(anim, prefix, rt::Ref<rt::Array>(indices.asArray()), "", frameRate, looped);
            else sprite->animation->addByPrefix(anim, prefix, frameRate, looped);
            const rt::Value offsets = record->get("offsets");
            if (hasPair(offsets)) sprite->addOffset(anim, element(offsets, 0), element(offsets, 1));
            // The first animation added plays because none is current yet; the one named by
            // firstAnimation then replaces it. With "idle" and "dance" in that order and
            // firstAnimation "dance", "idle" starts and "dance" takes over.
            if (!sprite->animation->get_curAnim() || copy->firstAnimation == anim) sprite->playAnim(anim, true);
        }
    }
    copy->setScale(element(rt::Value(copy->scale), 0), element(rt::Value(copy->scale), 1));
    copy->setScrollFactor(element(rt::Value(copy->scroll), 0), element(rt::Value(copy->scroll), 1));
    // Replaces the name copied from the source: "tree" becomes "tree_copy1", or "tree_copy2" if
    // that is taken.
    copy->name = findUnoccupiedName(source->name.value_or("") + "_copy");
    // An offset of 1 puts the copy directly in front of its source. With five rows and row 1
    // picked, the source is in slot 3 and the copy goes to index 4.
    insertMeta(copy, 1);
}

// Rebuilds the rows from stageSprites and restores the selection by label, because a row number
// may mean another sprite after a move, insert or delete. Call it after each change to the list's
// order or content.
void StageEditorState::updateSpriteListRadio() {
    const VorpaUIRadioGroup& list = rt::deref(spriteListRadioGroup);
    // Read before set_labels() below replaces the rows it refers to.
    const std::optional<std::string> remembered =
        list.pickedLabel() >= 0 ? std::optional<std::string>(list.pickedText()) : std::nullopt;
    std::vector<std::string> labels;
    for (const rt::Value& entry : rt::deref(stageSprites).items)
        if (const auto* meta = entry.as<StageEditorMetaSprite>()) labels.push_back(rowLabel(*meta));
    // The list runs from back to front, the rows from front to back.
    std::reverse(labels.begin(), labels.end());
    rt::deref(spriteListRadioGroup).set_labels(texts(labels));
    if (remembered)
        for (size_t row = 0; row < labels.size(); ++row)
            if (labels[row] == *remembered) {
                // If several rows carry the same label, the topmost one is picked.
                pickRow(static_cast<int32_t>(row));
                break;
            }
    // The box grows by 25 pixels a row and stops at 19 rows: 3 rows give 110, 30 rows give 19 * 25
    // + 35 = 510.
    rt::deref(spriteList_box).resize(250, std::min<int32_t>(19, static_cast<int32_t>(labels.size())) * 25 + 35);
}

// Throws away the present sprites and builds new ones from stageJson. Edits not yet written into
// the record are lost, so callers replace or save the record first. The three characters are kept
// and reused, which is why they are not destroyed here.
void StageEditorState::updateSpriteList() {
    // Undo steps name slots of the old list, so they must not outlive it.
    clearHistory();
    for (const rt::Value& entry : rt::deref(stageSprites).items)
        if (auto* meta = entry.as<StageEditorMetaSprite>(); meta && !meta->isReserved() && meta->sprite)
            meta->sprite->destroy();
    stageSprites = rt::make<rt::Array>();

    rt::Ref<rt::StringMap> built = rt::make<rt::StringMap>();
    const rt::Value objectsValue = field(stageJson, "objects");
    const rt::Ref<rt::Array> objects(objectsValue.asArray());
    if (objects && objects->length() > 0) {
        built = StageData::addObjectsToState(objects, gf, dad, boyfriend, rt::Value(), true);
        // The loader returns a map keyed by name, which does not give the drawing order. Each
        // sprite's ID is taken as its index in "objects", so an object with ID 2 lands in slot 2
        // whenever the map yields it.
        std::vector<rt::Value> slots(static_cast<size_t>(objects->length()));
        for (const auto& [name, object] : built->entries()) {
            auto* sprite = object.as<OrbSprite>();
            // An ID outside the list would write past the end of slots.
            if (!sprite || sprite->ID < 0 || sprite->ID >= objects->length()) continue;
            slots[static_cast<size_t>(sprite->ID)] =
                rt::Value(rt::make<StageEditorMetaSprite>(objects->get(sprite->ID), rt::Ref<OrbSprite>(sprite)));
        }
        // Entries the loader made nothing of leave no row: rows and slots pair one to one.
        for (rt::Value& slot : slots)
            if (!slot.isNull()) rt::deref(stageSprites).push(std::move(slot));
    }
    // Characters the record does not place are added at the end of the list, in front of the other
    // objects. Where all three are missing, gf is the rearmost of them and boyfriend the
    // front-most.
    for (const char* layer : {"gf", "dad", "boyfriend"})
        if (!built->exists(layer)) {
            const rt::Value record(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"type", layer}}));
            rt::deref(stageSprites).push(rt::Value(rt::make<StageEditorMetaSprite>(record, rt::Ref<OrbSprite>(layerOf(layer)))));
        }
    updateSpriteListRadio();
}

// Builds the popup once and leaves it hidden. The "New" button shows it; update() and insertMeta()
// hide it again.
void StageEditorState::spriteCreatePopup() {
    const rt::Ref<rt::Array> hud = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)});
    createPopup = rt::make<OrbTypedSpriteGroup>();
    auto background = rt::make<OrbSprite>();
    background->makeGraphic(1, 1, 0xFF000000);
    background->set_alpha(0.6);
    background->scale->set(300, 240);
    // The hitbox is brought up to the scaled 300 by 240 before the background is centred, and the
    // title below takes its y from the result.
    background->updateHitbox();
    background->screenCenter();
    rt::deref(createPopup).add(background.get());

    auto title = rt::make<OrbText>(0, background->y + 10, 180, "New Sprite", 24);
    title->screenCenter(OrbAxes::X);
    title->set_alignment("center");
    rt::deref(createPopup).add(title.get());

    // Each button goes through callback(), so a late click cannot reach an editor that is gone.
    const auto kind = [this](const char* label, double y, std::function<void(StageEditorState&)> action) {
        auto button = rt::make<VorpaUIButton>(0, y, label,
                                              callback(label, [action](StageEditorState& self, std::span<const rt::Value>) { action(self); }));
        button->screenCenter(OrbAxes::X);
        rt::deref(createPopup).add(button.get());
    };
    kind("No Animation", 320, [](StageEditorState& self) { self.loadImage("sprite"); });
    kind("Animated", 370, [](StageEditorState& self) { self.loadImage("animatedSprite"); });
    kind("Solid Color", 420, [](StageEditorState& self) { self.addSolidColor(); });
    rt::deref(createPopup).set_cameras(hud);
    add(createPopup.get());
    rt::deref(createPopup).set_visible(false);
    rt::deref(createPopup).set_active(false);
}

// Adds a white 200 by 200 square made from a single pixel. The scale is given twice, in the record
// for the entry and on the sprite for the screen, and the two have to agree.
void StageEditorState::addSolidColor() {
    auto sprite = rt::make<ModchartSprite>();
    const rt::Value record(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"name", findUnoccupiedName()}, {"type", "square"}, {"scale", rt::Value(pair(200, 200))}}));
    auto meta = rt::make<StageEditorMetaSprite>(record, sprite);
    sprite->makeGraphic(1, 1, 0xFFFFFFFF);
    sprite->scale->set(200, 200);
    sprite->updateHitbox();
    sprite->screenCenter();
    insertMeta(meta);
}

// Tries numbers upward from 1 and returns the first free name, so gaps are filled: with "sprite1"
// and "sprite3" in use, "sprite2" comes back.
std::string StageEditorState::findUnoccupiedName(const std::string& prefix) {
    for (int32_t n = 1;; ++n) {
        const std::string candidate = prefix + std::to_string(n);
        bool taken = false;
        for (const rt::Value& entry : rt::deref(stageSprites).items)
            if (const auto* meta = entry.as<StageEditorMetaSprite>(); meta && meta->name == candidate) {
                taken = true;
                break;
            }
        if (!taken) return candidate;
    }
}

// Inserts relative to the selected row, closes the popup and selects the new sprite. With five
// rows, row 1 picked and offset 0, the index is 5 - 1 - 1 = 3: the new sprite takes the selected
// one's slot and lies just behind it. With no row picked, -1 gives index 5, the front.
void StageEditorState::insertMeta(const rt::Ref<StageEditorMetaSprite>& meta, int32_t insertOffset) {
    if (!meta) rt::throwNullReference();
    const int32_t rows = rowCount();
    const int32_t index = std::max(0, std::min(rows, rows - pickedRow() - 1 + insertOffset));
    auto& items = rt::deref(stageSprites).items;
    // Limited again by the list's own length, since entries that are not sprites have no row and
    // the two counts may differ.
    items.insert(items.begin() + std::min<int32_t>(index, static_cast<int32_t>(items.size())), rt::Value(meta));
    updateSpriteListRadio();
    rt::deref(createPopup).set_visible(false);
    rt::deref(createPopup).set_active(false);
    // The rebuild above has restored the old selection, so the new sprite is picked after it.
    // rowCount() already includes the new row: index 3 of six rows is row 2.
    pickRow(rowCount() - index - 1);
    updateSelectedUI();
}
