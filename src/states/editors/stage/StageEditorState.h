#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIEvent.h"
#include "orb/OrbCamera.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/text/OrbText.h"
#include "platform/events/EventListener.h"
#include "platform/net/FileReference.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/UnsavedMark.h"
#include "states/editors/stage/StageEditorMetaSprite.h"

class Character;
class StageEditorAnimationSubstate;
class VorpaUIBox;
class VorpaUICheckBox;
class VorpaUIDropDownMenu;
class VorpaUIInputText;
class VorpaUINumericStepper;
class VorpaUIRadioGroup;

// The stage editor: a stage file's objects in drawing order with the three characters of a song
// in their layers, selected through the sprite list, moved with the keys or the mouse, edited in
// the panels' pages and written back as a stage file that the play state builds the same way.
class StageEditorState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(StageEditorState);

public:
    // The hub opens the stage "stage" from its file; the Data page rebuilds the editor with the
    // record it holds.
    explicit StageEditorState(std::optional<std::string> stageName = std::nullopt, rt::Value cachedJson = rt::Value());
    ~StageEditorState() override;

    double minZoom = 0.1;
    int32_t maxZoom = 2;
    rt::Ref<Character> gf;
    rt::Ref<Character> dad;
    rt::Ref<Character> boyfriend;
    rt::Value stageJson;
    rt::Ref<OrbCamera> camGame;
    rt::Ref<OrbCamera> camHUD;
    rt::Ref<VorpaUIBox> UI_stagebox;
    rt::Ref<VorpaUIBox> UI_box;
    rt::Ref<VorpaUIBox> spriteList_box;
    // StageEditorMetaSprite entries in drawing order, first drawn first; may hold empty slots.
    rt::Ref<rt::Array> stageSprites = rt::make<rt::Array>();
    std::string lastLoadedStage;
    rt::Ref<OrbObject> camFollow;
    rt::Ref<OrbSprite> helpBg;
    rt::Ref<OrbTypedSpriteGroup> helpTexts;
    rt::Ref<OrbText> posTxt;
    rt::Ref<OrbText> outputTxt;
    rt::Ref<StageEditorAnimationSubstate> animationEditor;
    rt::Ref<OrbTypedSpriteGroup> selectionSprites;
    bool showSelectionQuad = true;
    rt::Ref<VorpaUIRadioGroup> spriteListRadioGroup;
    rt::Ref<VorpaUIRadioGroup> focusRadioGroup;
    rt::Ref<OrbTypedSpriteGroup> createPopup;
    rt::Ref<VorpaUIDropDownMenu> directoryDropDown;
    rt::Ref<VorpaUIInputText> uiInputText;
    rt::Ref<VorpaUICheckBox> hideGirlfriendCheckbox;
    rt::Ref<VorpaUINumericStepper> zoomStepper;
    rt::Ref<VorpaUINumericStepper> cameraSpeedStepper;
    rt::Ref<VorpaUINumericStepper> camDadStepperX;
    rt::Ref<VorpaUINumericStepper> camDadStepperY;
    rt::Ref<VorpaUINumericStepper> camGfStepperX;
    rt::Ref<VorpaUINumericStepper> camGfStepperY;
    rt::Ref<VorpaUINumericStepper> camBfStepperX;
    rt::Ref<VorpaUINumericStepper> camBfStepperY;
    rt::Ref<VorpaUIInputText> colorInputText;
    rt::Ref<VorpaUIInputText> nameInputText;
    rt::Ref<OrbText> imgTxt;
    rt::Ref<VorpaUINumericStepper> scaleStepperX;
    rt::Ref<VorpaUINumericStepper> scaleStepperY;
    rt::Ref<VorpaUINumericStepper> scrollStepperX;
    rt::Ref<VorpaUINumericStepper> scrollStepperY;
    rt::Ref<VorpaUINumericStepper> angleStepper;
    rt::Ref<VorpaUINumericStepper> alphaStepper;
    rt::Ref<VorpaUICheckBox> antialiasingCheckbox;
    rt::Ref<VorpaUICheckBox> flipXCheckBox;
    rt::Ref<VorpaUICheckBox> flipYCheckBox;
    rt::Ref<VorpaUICheckBox> lowQualityCheckbox;
    rt::Ref<VorpaUICheckBox> highQualityCheckbox;
    rt::Ref<VorpaUIDropDownMenu> oppDropdown;
    rt::Ref<VorpaUIDropDownMenu> gfDropdown;
    rt::Ref<VorpaUIDropDownMenu> plDropdown;
    rt::Ref<VorpaUIDropDownMenu> stageDropDown;
    double outputTime = 0;
    // Quality view: 1 shows low-quality objects, 2 high-quality ones.
    int32_t curFilters = 3;
    // The open or save dialog in progress, or null; one at a time.
    rt::Ref<platform::FileReference> _file;
    // What a chosen image is for: "sprite" or "animatedSprite" makes a new object, null changes
    // the selected one's image.
    std::optional<std::string> _makeNewSprite;

    // The spine (StageEditorState.cpp).
    void create() override;
    void update(double elapsed) override;
    void draw() override;
    void destroy() override;
    // An error that ends one of the editor's frames is shown and the editor goes on; errors that
    // keep coming leave for the hub with the unsaved work written to a backup.
    bool repairScriptDamage(const rt::Error& failure) override;
    NextState leaveAfterFailure(const rt::Error& failure) override;
    bool unsavedWork() override;
    void saveWork() override;
    std::optional<std::string> backUpWork() override;
    void UIEvent(const std::string& id, const rt::Value& sender) override;
    // The selected object, or null; with blockReserved a character layer gives null.
    StageEditorMetaSprite* getSelected(bool blockReserved = true) const;
    void checkUIOnObject();
    void reloadCharacters();
    void repositionGirlfriend();
    void repositionDad();
    void repositionBoyfriend();
    // A message on the output line, red for an error, for three seconds.
    void showOutput(const std::string& txt, bool isError = false);
    void editorUI();
    void screenUI();

    // The view (StageEditorView.cpp).
    rt::Ref<OrbBasePoint> focusOnTarget(const std::string& target);
    void _updateCamera();
    void drawDebugOnCamera(OrbSprite* spr);
    void addHelpScreen();

    // The sprite list and the new-object popup (StageEditorSpriteList.cpp).
    void addSpriteListBox();
    void updateSpriteList();
    void updateSpriteListRadio();
    void spriteCreatePopup();
    std::string findUnoccupiedName(const std::string& prefix = "sprite");
    void insertMeta(const rt::Ref<StageEditorMetaSprite>& meta, int32_t insertOffset = 0);

    // The pages (StageEditorStageTab.cpp, StageEditorDataTab.cpp, StageEditorMetaTab.cpp,
    // StageEditorObjectTab.cpp).
    void addStageTab();
    void reloadStageDropDown();
    void addDataTab();
    void updateStageDataUI();
    void addMetaTab();
    void addObjectTab();
    void updateSelectedUI();

    // The stage file writer (StageEditorSave.cpp).
    void saveObjectsToJson();
    // The stage file as its save writes it, and whether it differs from the one last opened or
    // saved (by name `unsavedProgress`: set false, what the editor holds counts as saved).
    std::string stageText();
    bool hasUnsavedEdits();
    bool set_unsavedProgress(bool unsaved);
    // The editor made again on the same record (for another asset folder) keeps the mark of the
    // one it replaces.
    void keepMarkOf(const StageEditorState& replaced);
    void saveData();
    void onSaveComplete(const rt::Value& event = {});
    void onSaveCancel(const rt::Value& event = {});
    void onSaveError(const rt::Value& event = {});

    // Image choice and import (StageEditorImages.cpp).
    void loadImage(const std::optional<std::string>& makeNewSprite = std::nullopt);
    void onLoadComplete(const rt::Value& event = {});
    void onLoadCancel(const rt::Value& event = {});
    void onLoadError(const rt::Value& event = {});
    void tryLoadImage(StageEditorMetaSprite* spr, const std::optional<std::string>& imgToLoad);
    void loadJsonAssetDirectory();

private:
    // What the widgets' and dialogs' callbacks reach the editor through, so that they hold no
    // reference to it; cut when the editor goes.
    struct Link : rt::Object {
        StageEditorState* state = nullptr;
    };
    rt::Ref<Link> _link = rt::make<Link>();
    // The screen's two quality filter boxes.
    rt::Ref<VorpaUICheckBox> lowFilter_;
    rt::Ref<VorpaUICheckBox> highFilter_;
    rt::Ref<platform::EventListener> _saveSelect;
    rt::Ref<platform::EventListener> _saveCancel;
    rt::Ref<platform::EventListener> _saveError;
    rt::Ref<platform::EventListener> _loadSelect;
    rt::Ref<platform::EventListener> _loadCancel;
    rt::Ref<platform::EventListener> _loadError;

    // Runs `drop` on the editor (while it lives) once the user agrees to drop unsaved edits.
    void dropEditsFor(const std::string& question, const std::string& accept, std::function<void(StageEditorState&)> drop);
    UnsavedMark unsavedMark_;
    bool marked_ = false;
    // A widget callback that runs `action` on the editor while it lives.
    rt::Value callback(const std::string& name, std::function<void(StageEditorState&, std::span<const rt::Value>)> action);
    // A dialog listener that runs `method` on the editor while it lives.
    rt::Ref<platform::EventListener> listener(void (StageEditorState::*method)(const rt::Value&));
    void removeListeners(const rt::Ref<platform::EventListener>& select, const rt::Ref<platform::EventListener>& cancel,
                         const rt::Ref<platform::EventListener>& error);

    // The row of the sprite list that shows as picked (counted in the whole list, whatever its
    // scroll), -1 when none does: a pick scrolled out of view selects nothing.
    int32_t pickedRow() const;
    // Picks the row, scrolling the list first when the row is out of view; -1 picks none.
    void pickRow(int32_t row);
    // Index of the selected row's slot in stageSprites, -1 without a selection.
    int32_t selectedSlot() const;
    StageEditorMetaSprite* spriteAt(int32_t slot) const;
    int32_t rowCount() const;
    Character* layerOf(const std::string& type) const;
    void placeCharacter(Character& character, const char* positionKey);
    void centreOnPlayer();
    void leave();
    void changeSelection(int32_t by);
    void viewKeys(double elapsed);
    void moveSelected(double elapsed);
    void moveUp();
    void moveDown();
    void duplicateSelected();
    void deleteSelected();
    // Puts the object at a stage position; a character layer writes its place in the stage file.
    void placeObject(StageEditorMetaSprite& meta, double x, double y);

    // The undo history (StageEditorUndo.cpp): the deletions and moves of objects, newest first,
    // `undone_` of them taken back; Ctrl+Z takes a step back, Ctrl+Y forward. Moves of one object
    // in a row are one step.
    struct UndoStep {
        rt::Ref<StageEditorMetaSprite> meta;
        // A deletion from `slot` of the list, else a move.
        bool deleted = false;
        int32_t slot = 0;
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
    };
    std::vector<UndoStep> undoSteps_;
    size_t undone_ = 0;
    void addUndoStep(UndoStep step);
    void recordMove(StageEditorMetaSprite& meta, double fromX, double fromY);
    void undoKeys();
    void stepBack();
    void stepForward();
    // The step done again (`forward`) or taken back, its object selected.
    void applyStep(const UndoStep& step, bool forward);
    void selectSlot(int32_t slot);
    // The history let go of; what only a deletion step held is destroyed.
    void clearHistory();
    void forget(const UndoStep& step);
    void addSolidColor();
    void refreshFilters();
    // The stage file of that name (the default record when it has none); the error message of a
    // file that is no readable stage record, which leaves `out` alone.
    static std::optional<std::string> readStage(const std::string& name, rt::Value& out);
    // Shows a newly read record: objects, Data page, characters.
    void showStage();
    void copyChosenFile(const std::string& pathNoExt, const std::string& folder, const std::string& fileName,
                        const std::string& extension);
    void loadChosenImage(const std::string& imageKey);
    void openCopyPrompt(const std::string& path);
    EditorRecovery recovery_;
};
