#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "objects/Bar.h"
#include "objects/Character.h"
#include "objects/HealthIcon.h"
#include "orb/OrbCamera.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/math/OrbPoint.h"
#include "orb/text/OrbText.h"
#include "orb/text/OrbTextFormat.h"
#include "orbanimate/VorpaOrbAnimate.h"
#include "platform/events/EventListener.h"
#include "runtime/Function.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/FileReferenceCustom.h"
#include "states/editors/content/UnsavedMark.h"

// The character editor: one character file's sheets, animations, offsets and colours. The
// character stands on a grey backdrop between two faint reference silhouettes, with its health
// bar and icon, the list of its animations and two tabbed panels on the right. The keyboard and
// the mouse move offsets, step frames and move the camera; the panels edit the rest of the file,
// which is saved through the native save dialog.
//
// The code is split by role: the state and its frame (this pair), the fixed view and texts
// (CharacterEditorStateView.cpp), the panels and their widget events
// (CharacterEditorStatePanels.cpp), the animation list (CharacterEditorStateAnimations.cpp) and
// loading and saving (CharacterEditorStateFiles.cpp).
class CharacterEditorState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(CharacterEditorState);

public:
    // A null name is Character::DEFAULT_CHARACTER; `goToPlayState` leaves for gameplay, else
    // for the editors hub.
    explicit CharacterEditorState(std::string character = Character::DEFAULT_CHARACTER, bool goToPlayState = true);
    ~CharacterEditorState() override;

    rt::Ref<Character> character;
    rt::Ref<OrbSprite> ghost;
    rt::Ref<VorpaOrbAnimate> animateGhost;
    std::optional<std::string> animateGhostImage;
    rt::Ref<OrbSprite> cameraFollowPointer;
    rt::Ref<OrbTypedSpriteGroup> silhouettes;
    rt::Ref<OrbBasePoint> dadPosition = OrbPoint::weak();
    rt::Ref<OrbBasePoint> bfPosition = OrbPoint::weak();
    rt::Ref<OrbSprite> helpBg;
    rt::Ref<OrbTypedSpriteGroup> helpTexts;
    rt::Ref<OrbText> cameraZoomText;
    rt::Ref<OrbText> frameAdvanceText;
    rt::Ref<Bar> healthBar;
    rt::Ref<HealthIcon> healthIcon;
    rt::Ref<rt::Array> copiedOffset = rt::make<rt::Array>(std::initializer_list<rt::Value>{0.0, 0.0});
    std::string _char;
    bool _goToPlayState = true;
    // The character's own animation list (not a copy).
    rt::Ref<rt::Array> anims;
    rt::Ref<OrbText> animsTxt;
    int32_t curAnim = 0;
    rt::Ref<OrbCamera> camEditor;
    rt::Ref<OrbCamera> camHUD;
    rt::Ref<VorpaUIBox> UI_box;
    rt::Ref<VorpaUIBox> UI_characterbox;
    rt::Ref<OrbTextFormat> selectedFormat = rt::make<OrbTextFormat>(0xFF00FF00);
    double ghostAlpha = 0.6;
    rt::Ref<VorpaUICheckBox> check_player;
    rt::Ref<VorpaUIDropDownMenu> charDropDown;
    rt::Ref<VorpaUIDropDownMenu> animationDropDown;
    rt::Ref<VorpaUIInputText> animationInputText;
    rt::Ref<VorpaUIInputText> animationNameInputText;
    rt::Ref<VorpaUIInputText> animationIndicesInputText;
    rt::Ref<VorpaUINumericStepper> animationFramerate;
    rt::Ref<VorpaUICheckBox> animationLoopCheckBox;
    rt::Ref<VorpaUIInputText> imageInputText;
    rt::Ref<VorpaUIInputText> healthIconInputText;
    rt::Ref<VorpaUIInputText> vocalsInputText;
    rt::Ref<VorpaUINumericStepper> singDurationStepper;
    rt::Ref<VorpaUINumericStepper> scaleStepper;
    rt::Ref<VorpaUINumericStepper> positionXStepper;
    rt::Ref<VorpaUINumericStepper> positionYStepper;
    rt::Ref<VorpaUINumericStepper> positionCameraXStepper;
    rt::Ref<VorpaUINumericStepper> positionCameraYStepper;
    rt::Ref<VorpaUICheckBox> flipXCheckBox;
    rt::Ref<VorpaUICheckBox> noAntialiasingCheckBox;
    rt::Ref<VorpaUINumericStepper> healthColorStepperR;
    rt::Ref<VorpaUINumericStepper> healthColorStepperG;
    rt::Ref<VorpaUINumericStepper> healthColorStepperB;
    double holdingArrowsTime = 0;
    double holdingArrowsElapsed = 0;
    double holdingFrameTime = 0;
    double holdingFrameElapsed = 0;
    // The offset before the last paste or reset, of the animation `undoAnimation_` names; null
    // when there is nothing to undo.
    rt::Ref<rt::Array> undoOffsets;
    std::string assetFolder = "week1";
    rt::Ref<rt::Array> characterList = rt::make<rt::Array>();
    // The pending save dialog; null while none is open.
    rt::Ref<FileReferenceCustom> _file;

    void create() override;
    void update(double elapsed) override;
    // An error that ends one of the editor's frames is shown and the editor goes on; errors that
    // keep coming leave for the hub with the unsaved work written to a backup.
    bool repairScriptDamage(const rt::Error& failure) override;
    NextState leaveAfterFailure(const rt::Error& failure) override;
    bool unsavedWork() override;
    void saveWork() override;
    std::optional<std::string> backUpWork() override;

    // The backdrop colour and the two stage positions.
    void loadBG();
    void UIEvent(const std::string& id, const rt::Value& sender) override;
    // A new animation record: fps 24, not looped, no indices, offsets (0, 0).
    static rt::Value newAnim(const std::string& anim, const std::string& name);

    // The two panels with their four tabs.
    void makeUIMenu();
    void addGhostUI();
    void addSettingsUI();
    void addAnimationsUI();
    void addCharacterUI();
    void addHelpScreen();

    // Replaces the character by a new one from the file of `_char`; a reload keeps its side.
    void addCharacter(bool reload = false);
    // Registers one animation on the character's sheets or atlas, with a zero offset when it has
    // none.
    void addAnimation(const std::string& anim, const std::string& name, double fps, bool loop,
                      const std::vector<int32_t>& indices);
    // Opens the native save dialog with the character file's text; ignored while one is open.
    void saveCharacter();
    void onSaveComplete(const rt::Value& event = {});
    void onSaveCancel(const rt::Value& event = {});
    void onSaveError(const rt::Value& event = {});

    // The animation list with the current entry highlighted.
    void updateText();
    void updatePresence();
    // The colour steppers, the bar and the icon follow the character.
    void updateHealthBar();
    // The camera pointer at the character's focus; `snap` centres the camera on it.
    void updatePointerPos(bool snap = true);
    // The character at its side's stage position plus its own position offset.
    void updateCharacterPositions();
    // Takes the character's animation list again, plays its first entry and refreshes the view.
    void reloadAnimList();
    // Rebuilds the character's graphics from `imageFile` and registers its animations again.
    void reloadCharacterImage();
    // The Character panel shows the character's values.
    void reloadCharacterOptions();
    // Every character of the list files and character folders.
    void reloadCharacterDropDown();
    void reloadAnimationDropDown();
    // The character file as its save writes it, and whether it differs from the one last opened
    // or saved (by name `unsavedProgress`: set false, what the editor holds counts as saved).
    std::string characterText() const;
    bool hasUnsavedEdits() const;
    bool set_unsavedProgress(bool unsaved);

    // True when the name does not look like a player character's.
    static bool predictCharacterIsNotPlayer(const std::string& name);

    // The frame indices typed into the indices field ("0-3,7" gives 0, 1, 2, 3, 7).
    static std::vector<int32_t> parseIndices(const std::string& text);

private:
    // What widget actions and dialog listeners reach the editor through; cut when it goes, so
    // that a late call (a dialog answering after the switch) reaches nothing.
    struct Link : rt::Object {
        CharacterEditorState* editor = nullptr;
    };
    rt::Ref<Link> link_ = rt::make<Link>();
    UnsavedMark unsavedMark_;
    std::string undoAnimation_;
    // Ctrl+Z: the animation of the undo shown again, with its offset from before the paste or reset.
    void undoOffset();
    // The listeners on `_file`: "select", "cancel" and "ioError".
    std::vector<std::pair<const char*, rt::Ref<platform::EventListener>>> saveListeners_;
    // Takes the listeners off the pending dialog and frees it.
    void closeDialog();
    // What a load or save came to, shown under the character for a few seconds: a failure in
    // red, a finished save in white.
    rt::Ref<OrbText> messageText_;
    double messageTime_ = 0;
    // Set by `reloadCharacterImage` when the image could not be loaded: the character keeps its
    // graphics and the image they came from, `loadedImage_`.
    bool imageFailed_ = false;
    std::string loadedImage_;
    void showError(const std::string& message);
    void showMessage(const std::string& message, uint32_t color);
    // Why the character file of that name cannot be used, or nothing when it can (or is missing,
    // which the character's own fallback handles).
    std::optional<std::string> characterFileError(const std::string& name) const;
    // Whether the character's sheets or atlas have frames for the prefix or symbol.
    bool hasFramesFor(const std::string& name) const;
    // A widget action (with its arguments) that runs `fn` on the editor while it lives.
    template <class F>
    rt::Value action(const char* name, int32_t arity, F fn);

    // The common look of the editor's texts: size 16, white with a black outline, on `camHUD`.
    void styleText(OrbText& text, const char* alignment) const;
    // The tip, the zoom display and the frame display.
    void addStatusTexts();

    // Steps of `update`.
    void updateCamera(double elapsed, double speed);
    void updateOffsets(double elapsed, double step);
    void updateFrames(double elapsed, double speed);
    void leave();
    // The offset written into the current record and the character's offset map.
    void storeOffset();

    // Widget actions.
    void makeGhost();
    void highlightGhost(bool on);
    void addOrUpdateAnimation();
    void removeAnimation();
    void selectAnimation(int32_t index);
    void reloadImage();
    void takeIconColor();
    // "Reload Char" and "Load Template": the character file read again, or the built-in
    // template put in its place, once the user agrees to drop unsaved edits.
    void reloadCharacter();
    void loadTemplate();
    void applyTemplate();
    // The Character drop-down's choice: a character file that can be used is loaded, with unsaved
    // edits only once the user agrees to drop them.
    void chooseCharacter(const std::string& label);
    void switchToCharacter(const std::string& label);
    void healthIconChanged();

    // Whether the event came from that widget (compared by identity).
    bool isSender(const rt::Value& sender, const OrbBasic* widget) const;
    rt::Ref<rt::Array> onCamHUD() const;
    // The object's slot in the state's member list, or −1.
    int32_t memberIndex(const OrbBasic* object) const;
    // The record of the character file as the editor writes it.
    rt::Value characterRecord() const;

    EditorRecovery recovery_;
};

template <class F>
rt::Value CharacterEditorState::action(const char* name, int32_t arity, F fn) {
    return rt::Value(rt::makeFunction(name, arity, [link = link_, fn](std::span<const rt::Value> args) {
        if (link->editor) fn(*link->editor, args);
        return rt::Value();
    }));
}
