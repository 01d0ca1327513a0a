// CharacterEditorState: the Animations tab and the character's animation list: adding,
// replacing and removing entries, and registering them on the sprite or the atlas.
#include <cmath>

#include "backend/GameLog.h"
#include "backend/ui/VorpaUIButton.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbFramesCollection.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "states/editors/character/CharacterEditorState.h"

namespace {

// Text made only of blanks ends here with "": find_first_not_of gives npos for it, and substr
// would throw on that start.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    // The length is last - first + 1. For "  3,4 " first is 2 and last is 4, so three characters
    // are kept.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Empty pieces are kept: "1,,3" gives "1", "" and "3", and an empty text gives one empty piece.
// The result therefore has at least one element, which lets parseIndices read ends[0] unchecked.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return pieces;
        start = at + 1;
    }
}

// Indices one range may give: more frames than any sheet holds.
constexpr size_t kMaxIndices = 1 << 16;

// Text that parseInt gets no value from counts as 0, so such a piece in an index list becomes
// frame 0 instead of being skipped.
int32_t readInt(const std::string& text) { return rt::parseInt(text).value_or(0); }

std::string animName(const rt::Value& entry) { return rt::getField(entry, "anim").toString(); }

}  // namespace

// Turns the text of the indices field into frame numbers: "0-3, 7" gives 0, 1, 2, 3, 7. The order
// typed is kept and so are repeats, so a frame can be held by naming it twice. Blank text gives an
// empty list, which addAnimation takes as "no selection of frames".
std::vector<int32_t> CharacterEditorState::parseIndices(const std::string& text) {
    std::vector<int32_t> indices;
    const std::string all = trimmed(text);
    if (all.empty()) return indices;
    for (const std::string& piece : split(all, ',')) {
        // Any "-" makes the piece a range, even a leading one: "-5" is split into an empty start
        // and the end 5, and is not read as a negative number.
        if (piece.find('-') != std::string::npos) {
            const std::vector<std::string> ends = split(piece, '-');
            const int32_t start = std::max(0, readInt(ends[0]));
            // The end is raised to the start when it is smaller, so "5-2" gives just frame 5. The
            // loop counter is 64 bits wide because an end of INT32_MAX would overflow a 32-bit one
            // before the loop could stop. The limit counts the whole list, so indices from earlier
            // pieces use it up too.
            const int32_t end = std::max(start, ends.size() > 1 ? readInt(ends[1]) : 0);
            // A range is bounded by what a sheet can hold, so a typo cannot fill the memory.
            for (int64_t i = start; i <= end && indices.size() < kMaxIndices; ++i) indices.push_back(static_cast<int32_t>(i));
        } else if (const int32_t index = readInt(piece); index >= 0) {
            indices.push_back(index);
        }
    }
    return indices;
}

// Each call makes its own offsets and indices arrays, so writing to one entry cannot change
// another. addOrUpdateAnimation overwrites the defaults with the widgets' values, while the
// built-in template keeps them: 24 fps, no loop, zero offsets.
rt::Value CharacterEditorState::newAnim(const std::string& anim, const std::string& name) {
    return rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{
        {"offsets", rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0}))},
        {"indices", rt::Value(rt::make<rt::Array>())},
        {"fps", 24},
        {"anim", anim},
        {"loop", false},
        {"name", name},
    }));
}

// The positions are chained from animationInputText: its y of 85 puts the symbol name at 120, the
// indices at 160 and the buttons at 220. Moving the first field moves the rest.
void CharacterEditorState::addAnimationsUI() {
    OrbTypedSpriteGroup& menu = rt::deref(rt::deref(rt::deref(UI_characterbox).getTab("Animations")).menu);
    animationInputText = rt::make<VorpaUIInputText>(15, 85, 80, "", 8);
    animationNameInputText = rt::make<VorpaUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "");
    animationIndicesInputText = rt::make<VorpaUIInputText>(animationNameInputText->x, animationNameInputText->y + 40, 250, "");
    animationFramerate = rt::make<VorpaUINumericStepper>(animationInputText->x + 170, animationInputText->y, 1, 24, 0, 240, 0);
    animationLoopCheckBox = rt::make<VorpaUICheckBox>(animationNameInputText->x + 170, animationNameInputText->y - 1,
                                                      "Should it Loop?", 100);
    animationDropDown = rt::make<VorpaUIDropDownMenu>(
        15, animationInputText->y - 55, rt::make<rt::Array>(std::initializer_list<rt::Value>{""}),
        action("selectAnimation", 2, [](CharacterEditorState& e, std::span<const rt::Value> args) {
            e.selectAnimation(args.empty() ? -1 : args[0].toInt());
        }));
    auto addButton = rt::make<VorpaUIButton>(70, animationIndicesInputText->y + 60, "Add/Update",
                                             action("addUpdateAnimation", 0, [](CharacterEditorState& e, auto) { e.addOrUpdateAnimation(); }));
    auto removeButton = rt::make<VorpaUIButton>(180, animationIndicesInputText->y + 60, "Remove",
                                                action("removeAnimation", 0, [](CharacterEditorState& e, auto) { e.removeAnimation(); }));
    // This needs the drop-down to exist already, because reloadAnimList skips a missing one. It
    // also sets anims, which the next line reads.
    reloadAnimList();
    animationDropDown->set_selectedLabel(anims && anims->length() > 0 ? animName(anims->get(0)) : "");

    const auto caption = [&menu](const OrbObject& widget, double width, const char* text) {
        menu.add(rt::make<OrbText>(widget.x, widget.y - 18, width, text).get());
    };
    caption(*animationDropDown, 100, "Animations:");
    caption(*animationInputText, 100, "Animation name:");
    caption(*animationFramerate, 100, "Framerate:");
    caption(*animationNameInputText, 150, "Animation Symbol Name/Tag:");
    caption(*animationIndicesInputText, 170, "ADVANCED - Animation Indices:");
    menu.add(animationInputText.get());
    menu.add(animationNameInputText.get());
    menu.add(animationIndicesInputText.get());
    menu.add(animationFramerate.get());
    menu.add(animationLoopCheckBox.get());
    menu.add(addButton.get());
    menu.add(removeButton.get());
    menu.add(animationDropDown.get());
}

// Copies one entry into the widgets and changes nothing in the character. The name it puts in
// animationInputText is the key that the Add/Update and Remove buttons work with, so they then act
// on the chosen entry.
void CharacterEditorState::selectAnimation(int32_t index) {
    const rt::Value entry = character->animationsArray->get(index);
    // The "NO ANIMATIONS" entry of an empty list stands for no record.
    if (!entry.asRecord()) return;
    animationInputText->set_text(animName(entry));
    animationNameInputText->set_text(rt::getField(entry, "name").toString());
    animationLoopCheckBox->set_checked(rt::getField(entry, "loop").toBool());
    animationFramerate->set_value(rt::getField(entry, "fps").toFloat());
    // The indices are written out one by one in a form parseIndices reads back. A range typed as
    // "0-2" therefore returns as "0,1,2".
    std::string indices;
    if (const rt::Array* list = rt::getField(entry, "indices").asArray())
        for (int32_t i = 0; i < list->length(); ++i) indices += (i > 0 ? "," : "") + list->get(i).toString();
    animationIndicesInputText->set_text(indices);
}

// Matches by prefix, not by whole name: "idle" is accepted when there is a frame or symbol such as
// "idle0001". Sheets are asked through their frames collection, atlases through the keys of their
// symbol dictionary.
bool CharacterEditorState::hasFramesFor(const std::string& name) const {
    if (!character->isAnimateAtlas) {
        const rt::Ref<OrbFramesCollection> frames = character->get_frames();
        return frames && !frames->getAllByPrefix(name).empty();
    }
    if (!character->atlas || !character->atlas->anim->symbolDictionary) return false;
    for (const auto& entry : character->atlas->anim->symbolDictionary->entries())
        if (OrbAnim::startsWith(entry.first, name)) return true;
    return false;
}

// Adding and updating share one path: entries with the name are taken out, then a new one is
// appended. An updated animation thus moves to the end of the list.
void CharacterEditorState::addOrUpdateAnimation() {
    const std::vector<int32_t> indices = parseIndices(animationIndicesInputText->text);
    const std::string anim = animationInputText->text;
    // The check stands before the first change, so a wrong symbol name leaves the list and the
    // sprite as they were.
    if (!hasFramesFor(animationNameInputText->text)) {
        showError("No frames named \"" + animationNameInputText->text + "\" in the image");
        return;
    }
    // Zeros serve a new animation only. When the loop finds an entry of that name its offsets are
    // taken over, so an update does not lose the placement.
    rt::Value keptOffsets(rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0}));
    auto& list = character->animationsArray->items;
    // The index does not move on after an erase, because the next entry has slid into the same
    // position.
    for (size_t i = 0; i < list.size();) {
        if (animName(list[i]) != anim) {
            ++i;
            continue;
        }
        keptOffsets = rt::getField(list[i], "offsets");
        if (character->hasAnimation(anim)) {
            if (character->isAnimateAtlas) {
                if (character->atlas && character->atlas->anim->animsMap) character->atlas->anim->animsMap->remove(anim);
            } else {
                character->animation->remove(anim);
            }
        }
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }

    const rt::Value entry = newAnim(anim, animationNameInputText->text);
    auto indexList = rt::make<rt::Array>();
    for (const int32_t index : indices) indexList->push(index);
    rt::Record& record = *entry.asRecord();
    // Rounds to the nearest whole number: 23.5 becomes floor(24.0), which is 24. The stepper's
    // range of 0 to 240 keeps the cast in bounds.
    record.set("fps", static_cast<int32_t>(std::floor(animationFramerate->value + 0.5)));
    record.set("loop", animationLoopCheckBox->checked);
    record.set("indices", rt::Value(indexList));
    record.set("offsets", keptOffsets);
    // The rate is read back from the record, so the preview runs at the rounded value that will be
    // saved.
    addAnimation(anim, animationNameInputText->text, record.get("fps").toFloat(), animationLoopCheckBox->checked, indices);
    character->animationsArray->push(entry);

    // reloadAnimList plays the first animation and sets curAnim to 0. Selecting and playing the
    // new entry must therefore come after it, or they would be undone.
    reloadAnimList();
    curAnim = std::max(0, character->animationsArray->length() - 1);
    character->playAnim(anim, true);
    GameLog::trace("Added/Updated animation: " + anim);
}

// Works on the name in the text field, not on the drop-down's choice. Only the first entry with
// that name is handled, and an unknown name changes nothing.
void CharacterEditorState::removeAnimation() {
    const std::string anim = animationInputText->text;
    auto& list = character->animationsArray->items;
    for (size_t i = 0; i < list.size(); ++i) {
        if (animName(list[i]) != anim) continue;
        if (character->hasAnimation(anim)) {
            if (character->isAnimateAtlas) {
                if (character->atlas && character->atlas->anim->animsMap) character->atlas->anim->animsMap->remove(anim);
            } else {
                character->animation->remove(anim);
            }
            // The offsets go too, unlike in addOrUpdateAnimation, which leaves them for the entry
            // that takes the old one's place.
            character->animOffsets->remove(anim);
            // Erasing inside the loop is sound here because the return below ends it before i is
            // used again.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        reloadAnimList();
        GameLog::trace("Removed animation: " + anim);
        return;
    }
}

// Registers the animation for playback only and leaves animationsArray alone. addOrUpdateAnimation
// adds the entry itself, and reloadCharacterImage depends on the list not growing when it
// registers existing entries again.
void CharacterEditorState::addAnimation(const std::string& anim, const std::string& name, double fps, bool loop,
                                        const std::vector<int32_t>& indices) {
    if (!character) return;
    if (!character->isAnimateAtlas) {
        if (!indices.empty()) {
            auto list = rt::make<rt::Array>();
            for (const int32_t index : indices) list->push(index);
            character->animation->addByIndices(anim, name, list, "", fps, loop);
        } else {
            character->animation->addByPrefix(anim, name, fps, loop);
        }
    } else if (character->atlas) {
        if (!indices.empty()) character->atlas->anim->addBySymbolIndices(anim, name, indices, fps, loop);
        else character->atlas->anim->addBySymbol(anim, name, fps, loop);
    }
    if (!character->hasAnimation(anim)) character->addOffset(anim, 0, 0);
}

// Must run after the character is replaced or its list changes: it points anims at the current
// character's list and restarts from the first animation.
void CharacterEditorState::reloadAnimList() {
    if (!character) return;
    anims = character->animationsArray;
    if (anims->length() > 0) character->playAnim(animName(anims->get(0)), true);
    curAnim = 0;
    updateText();
    // The drop-down may not exist yet, since addCharacter comes through here as well.
    if (animationDropDown) reloadAnimationDropDown();
}

// The names keep the order of anims, because selectAnimation uses the row number as the index into
// the character's list. Sorting or filtering here would select the wrong entry.
void CharacterEditorState::reloadAnimationDropDown() {
    if (!animationDropDown) return;
    auto names = rt::make<rt::Array>();
    if (anims)
        for (const rt::Value& entry : anims->items) names->push(animName(entry));
    if (names->length() == 0) names->push("NO ANIMATIONS");
    animationDropDown->set_list(names);
}
