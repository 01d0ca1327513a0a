#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "cutscenes/DialogueCharacter.h"
#include "objects/TypedAlphabet.h"
#include "orb/OrbSprite.h"
#include "orb/text/OrbText.h"
#include "platform/net/FileReference.h"
#include "runtime/Record.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/EditorLink.h"
#include "states/editors/content/EditorStatusLine.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/UnsavedMark.h"

// The dialogue editor: a song's dialogue file, one line at a time (portrait, expression, text,
// bubble, typing speed and sound), with the line shown live as the dialogue box shows it. A and
// D move between lines, O removes and P adds one, W and S scroll the portrait's expressions.
class DialogueEditorState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(DialogueEditorState);

public:
    static std::string DEFAULT_TEXT;
    static double DEFAULT_SPEED;
    static std::string DEFAULT_BUBBLETYPE;

    DialogueEditorState();
    ~DialogueEditorState() override;

    rt::Ref<DialogueCharacter> character;
    rt::Ref<OrbSprite> box;
    rt::Ref<TypedAlphabet> daText;
    rt::Ref<OrbText> selectedText;
    rt::Ref<OrbText> animText;
    rt::Ref<rt::Record> defaultLine;
    rt::Ref<rt::Record> dialogueFile;
    rt::Ref<VorpaUIBox> UI_box;
    rt::Ref<VorpaUIInputText> characterInputText;
    rt::Ref<VorpaUIInputText> lineInputText;
    rt::Ref<VorpaUICheckBox> angryCheckbox;
    rt::Ref<VorpaUINumericStepper> speedStepper;
    rt::Ref<VorpaUIInputText> soundInputText;
    int32_t curSelected = 0;
    int32_t curAnim = 0;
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
    void addEditorBox();
    void addDialogueLineUI();
    void changeText(int32_t add = 0);
    rt::Ref<rt::Record> copyDefaultLine() const;

    // The file as its save writes it, and whether it differs from the one last opened or saved
    // (by name `unsavedProgress`: set false, what the editor holds counts as saved).
    std::string dialogueText() const;
    bool hasUnsavedEdits() const;
    bool set_unsavedProgress(bool unsaved);

    void loadDialogue();
    void saveDialogue();
    void onLoadComplete(const rt::Value& event = {});
    void onLoadCancel(const rt::Value& event = {});
    void onLoadError(const rt::Value& event = {});
    void onSaveComplete(const rt::Value& event = {});
    void onSaveCancel(const rt::Value& event = {});
    void onSaveError(const rt::Value& event = {});

    // The preview: portrait, speech bubble and typed text.
    void reloadCharacter();
    void reloadText(bool skipDialogue);
    void updateTextBox();
    void characterAnimSpeed();

    // The line along the bottom of the screen that reports unreadable files and failed saves.
    EditorStatusLine statusLine;

private:
    // The preview's objects, made inside `create`.
    void buildPreview();
    void buildText();
    // The portrait talks while letters are typed and rests afterwards.
    void portraitUpkeep();
    // The lines of the file (never empty while the editor runs).
    rt::Array& lines() const;
    // The selected line, `curSelected` first brought into the list.
    rt::Record& selectedLine();
    // The portrait file's expression list; null when it has none.
    rt::Array* animations() const;
    std::string animationName(int32_t index) const;
    // "Animation: <name> (<n> / <count>) - Press W or S to scroll", with a space before ")" when
    // a line selection writes it.
    void showAnimationLabel(bool spaced);
    void scrollExpression(int32_t change);
    void removeLine();
    void addLine();
    void leave();

    // The lines removed and added, newest first, `linesUndone_` of them taken back: Ctrl+Z takes
    // one back, Ctrl+Y makes it again.
    struct LineStep {
        bool removed = false;
        int32_t index = 0;
        rt::Value line;
    };
    std::vector<LineStep> lineSteps_;
    size_t linesUndone_ = 0;
    void recordLine(LineStep step);
    void undoLine(bool forward);

    UnsavedMark unsavedMark_;
    rt::Ref<OwnerLink<DialogueEditorState>> _link = rt::make<OwnerLink<DialogueEditorState>>(this);
    FileDialogListeners _listeners;
    EditorRecovery recovery_;
};
