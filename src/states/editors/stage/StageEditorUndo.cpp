// The stage editor's undo history: a deleted object waits in its step, sprite and all, so that
// taking the deletion back puts the very object into its slot again; it is destroyed only once
// no step can bring it back.

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "states/editors/stage/StageEditorState.h"

namespace {
// Keeps deletions and moves of stage objects in one list with a counter instead of separate undo
// and redo stacks. Steps before index `undone_` have been taken back and wait to be redone, and
// the step at `undone_` is the next to undo. A new step first drops the taken-back ones, so redo
// ends as soon as something else is edited. Steps leave the list through forget(), which decides
// whether a deleted object's sprite must go too.
constexpr size_t kHistoryLimit = 30;
}  // namespace

void StageEditorState::addUndoStep(UndoStep step) {
    for (size_t i = 0; i < undone_; ++i) forget(undoSteps_[i]);
    undoSteps_.erase(undoSteps_.begin(), undoSteps_.begin() + static_cast<std::ptrdiff_t>(undone_));
    undone_ = 0;
    undoSteps_.insert(undoSteps_.begin(), std::move(step));
    while (undoSteps_.size() > kHistoryLimit) {
        forget(undoSteps_.back());
        undoSteps_.pop_back();
    }
}

// Extends the newest step when it is a move of this same object and nothing is undone: only its
// end changes, so nudges 100 to 105 to 110 go back to 100 in one undo. The object must already be
// at its new place, since the end is read from it.
void StageEditorState::recordMove(StageEditorMetaSprite& meta, double fromX, double fromY) {
    if (undone_ == 0 && !undoSteps_.empty() && !undoSteps_.front().deleted && undoSteps_.front().meta.get() == &meta) {
        undoSteps_.front().toX = meta.get_x();
        undoSteps_.front().toY = meta.get_y();
        return;
    }
    UndoStep step{rt::Ref<StageEditorMetaSprite>(&meta), false, 0, fromX, fromY, meta.get_x(), meta.get_y()};
    addUndoStep(std::move(step));
}

void StageEditorState::undoKeys() {
    const OrbBaseKeyList& pressed = *OrbG::keys->pressed;
    const OrbBaseKeyList& just = *OrbG::keys->justPressed;
    if (!pressed.check(OrbKey::CONTROL)) return;
    if (just.check(OrbKey::Z)) stepBack();
    else if (just.check(OrbKey::Y)) stepForward();
}

void StageEditorState::stepBack() {
    if (undone_ >= undoSteps_.size()) return showOutput("Nothing to undo", true);
    // With three steps and `undone_` at 1, this applies index 1 and leaves 2; a redo then lowers
    // it to 1 and applies index 1 again.
    applyStep(undoSteps_[undone_++], false);
}

void StageEditorState::stepForward() {
    if (undone_ == 0) return showOutput("Nothing to redo", true);
    applyStep(undoSteps_[--undone_], true);
}

void StageEditorState::applyStep(const UndoStep& step, bool forward) {
    auto& items = rt::deref(stageSprites).items;
    const auto at = std::find_if(items.begin(), items.end(), [&](const rt::Value& v) { return v.rawObject() == step.meta.get(); });
    const std::string name = "\"" + step.meta->name.value_or("") + "\"";
    if (step.deleted) {
        if (forward) {
            if (at != items.end()) items.erase(at);
            updateSpriteListRadio();
            return showOutput("Redo: deleted " + name);
        }
        // The list may have become shorter since the deletion, so the slot is clamped to its end.
        const int32_t slot = std::clamp<int32_t>(step.slot, 0, static_cast<int32_t>(items.size()));
        if (at == items.end()) items.insert(items.begin() + slot, rt::Value(step.meta));
        updateSpriteListRadio();
        selectSlot(slot);
        return showOutput("Undo: brought back " + name);
    }
    if (at == items.end()) return;
    // Goes through placeObject() without recordMove(), so undoing adds no step of its own.
    placeObject(*step.meta, forward ? step.toX : step.fromX, forward ? step.toY : step.fromY);
    selectSlot(static_cast<int32_t>(at - items.begin()));
    showOutput(std::string(forward ? "Redo" : "Undo") + ": moved " + name);
}

void StageEditorState::selectSlot(int32_t slot) {
    // Rows run opposite to slots: with 8 rows, slot 0 is row 7 and slot 7 is row 0.
    pickRow(rowCount() - 1 - slot);
    checkUIOnObject();
    updateSelectedUI();
}

void StageEditorState::clearHistory() {
    for (const UndoStep& step : undoSteps_) forget(step);
    undoSteps_.clear();
    undone_ = 0;
}

// An object back in stageSprites keeps its sprite, so the history has to be cleared while that
// list still holds the objects in use. Clearing the sprite pointer makes a second call for the
// same object harmless.
void StageEditorState::forget(const UndoStep& step) {
    if (!step.deleted || !step.meta || !step.meta->sprite) return;
    const rt::Array* list = stageSprites.get();
    const bool onStage = list && std::any_of(list->items.begin(), list->items.end(),
                                             [&](const rt::Value& v) { return v.rawObject() == step.meta.get(); });
    if (onStage) return;
    step.meta->sprite->destroy();
    step.meta->sprite = nullptr;
}
