#pragma once

#include <cstdint>
#include <string>

#include "backend/MusicBeatState.h"
#include "backend/VorpaCamera.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "cutscenes/DialogueCharacter.h"
#include "objects/TypedAlphabet.h"
#include "orb/OrbCamera.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/text/OrbText.h"
#include "platform/net/FileReference.h"
#include "runtime/Array.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/EditorLink.h"
#include "states/editors/content/EditorStatusLine.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/UnsavedMark.h"

// The dialogue portrait editor: one portrait file (sheet, side, scale, offset, smoothing and its
// expressions with their talking and idle animations and offsets), shown as the dialogue box
// shows it, with a red and a blue ghost playing the selected expression's two animations while
// their offsets are moved.
class DialogueCharacterEditorState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(DialogueCharacterEditorState);

public:
    static std::string DEFAULT_TEXT;
    static std::string TIP_TEXT_MAIN;
    static std::string TIP_TEXT_OFFSET;

    DialogueCharacterEditorState();
    ~DialogueCharacterEditorState() override;

    rt::Ref<OrbSprite> box;
    rt::Ref<TypedAlphabet> daText;
    rt::Ref<OrbText> tipText;
    rt::Ref<OrbText> offsetLoopText;
    rt::Ref<OrbText> offsetIdleText;
    rt::Ref<OrbText> animText;
    rt::Ref<VorpaCamera> camGame;
    rt::Ref<OrbCamera> camHUD;
    rt::Ref<OrbTypedSpriteGroup> mainGroup;
    rt::Ref<OrbTypedSpriteGroup> hudGroup;
    rt::Ref<DialogueCharacter> character;
    rt::Ref<DialogueCharacter> ghostLoop;
    rt::Ref<DialogueCharacter> ghostIdle;
    int32_t curAnim = 0;
    rt::Ref<VorpaUIBox> UI_typebox;
    rt::Ref<VorpaUIBox> UI_mainbox;
    rt::Ref<VorpaUIRadioGroup> characterTypeRadio;
    std::optional<std::string> curSelectedAnim;
    rt::Ref<rt::Array> animationArray = rt::make<rt::Array>();
    rt::Ref<VorpaUIDropDownMenu> animationDropDown;
    rt::Ref<VorpaUIInputText> animationInputText;
    rt::Ref<VorpaUIInputText> loopInputText;
    rt::Ref<VorpaUIInputText> idleInputText;
    rt::Ref<VorpaUIInputText> imageInputText;
    rt::Ref<VorpaUINumericStepper> scaleStepper;
    rt::Ref<VorpaUINumericStepper> xStepper;
    rt::Ref<VorpaUINumericStepper> yStepper;
    int32_t currentGhosts = 0;
    std::string lastTab = "Character";
    bool transitioning = false;
    rt::Ref<platform::FileReference> _file;

    void create() override;
    void update(double elapsed) override;
    void destroy() override;
    // An error that ends one of the editor's frames is shown and the editor goes on; errors that
    // keep coming leave for the hub with the unsaved work written to a backup.
    bool repairScriptDamage(const rt::Error& failure) override;
    NextState leaveAfterFailure(const rt::Error& failure) override;
    bool unsavedWork() override;
    void saveWork() override;
    std::optional<std::string> backUpWork() override;
    void UIEvent(const std::string& id, const rt::Value& sender) override;
    // The prefix (without a last "v" or "V") followed by the clipboard's text without line feeds.
    std::string ClipboardAdd(const std::optional<std::string>& prefix = std::string());
    void addEditorBox();
    void addTypeUI();
    void addAnimationsUI();
    void addCharacterUI();
    void reloadAnimationsDropDown();
    void updateCharTypeBox();
    void updateTextBox();

    // The portrait file as its save writes it, and whether it differs from the one last opened or
    // saved (by name `unsavedProgress`: set false, what the editor holds counts as saved).
    std::string characterText() const;
    bool hasUnsavedEdits() const;
    bool set_unsavedProgress(bool unsaved);

    void reloadCharacter();
    void loadCharacter();
    void saveCharacter();
    void onLoadComplete(const rt::Value& event = {});
    void onLoadCancel(const rt::Value& event = {});
    void onLoadError(const rt::Value& event = {});
    void onSaveComplete(const rt::Value& event = {});
    void onSaveCancel(const rt::Value& event = {});
    void onSaveError(const rt::Value& event = {});

    // The save's proposed name from the image field's text: the part before the first "_", in
    // lower case without spaces, + ".json" ("Bf_Happy Face" gives "bf.json").
    static std::string proposedName(const std::string& image);

    // The line along the bottom of the screen that reports unreadable files and failed saves.
    EditorStatusLine statusLine;

private:
    // The portrait record, made a record when it is not one.
    rt::Record& record() const;
    rt::Array* animations() const;
    // The entry at `index` of `animations`; null when there is none there.
    rt::Record* animationAt(int32_t index) const;
    rt::Record* selectedAnimation() const;
    void playGhosts(const std::string& name);
    void showOffsets(const rt::Record& animation);
    void showAnimationLine();
    void addOrUpdateAnimation();
    // Asks before the expression named in the animation field is removed.
    void removeAnimation();
    void dropAnimation(const std::string& name);
    // Moves the selected expression's offsets by the keys pressed this frame.
    void moveOffsets();
    void changeTab();
    void leave();
    // The record of a chosen portrait file, put in place of the edited one.
    void takeLoaded(const rt::Value& loaded);

    UnsavedMark unsavedMark_;
    rt::Ref<OwnerLink<DialogueCharacterEditorState>> _link = rt::make<OwnerLink<DialogueCharacterEditorState>>(this);
    FileDialogListeners _listeners;
    EditorRecovery recovery_;
};
