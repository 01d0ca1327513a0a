#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUIRadioGroup.h"
#include "objects/MenuCharacter.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"
#include "platform/net/FileReference.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/EditorLink.h"
#include "states/editors/content/EditorStatusLine.h"
#include "states/editors/content/FileDialogListeners.h"
#include "states/editors/content/UnsavedMark.h"

// The story-menu character editor: one menu character file (sheet, idle and confirm prefixes,
// scale, offset, flip, antialiasing) shown in one of the story menu's three slots, the two
// others dimmed with their default characters. Arrow keys move the offset; Space plays the
// confirm animation in the boyfriend slot.
class MenuCharacterEditorState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(MenuCharacterEditorState);

public:
    MenuCharacterEditorState();
    ~MenuCharacterEditorState() override;

    rt::Ref<OrbTypedGroup<MenuCharacter>> grpWeekCharacters;
    rt::Ref<rt::Record> characterFile;
    rt::Ref<OrbText> txtOffsets;
    rt::Ref<rt::Array> defaultCharacters;
    rt::Ref<VorpaUIBox> UI_typebox;
    rt::Ref<VorpaUIBox> UI_mainbox;
    rt::Ref<VorpaUIRadioGroup> characterTypeRadio;
    rt::Ref<VorpaUIInputText> imageInputText;
    rt::Ref<VorpaUIInputText> idleInputText;
    rt::Ref<VorpaUIInputText> confirmInputText;
    rt::Ref<VorpaUINumericStepper> scaleStepper;
    rt::Ref<VorpaUICheckBox> flipXCheckbox;
    rt::Ref<VorpaUICheckBox> antialiasingCheckbox;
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
    void addTypeUI();
    void addCharacterUI();
    void updateCharacters();
    void reloadSelectedCharacter();
    void updateOffset();

    // The file as its save writes it, and whether it differs from the one last opened or saved
    // (by name `unsavedProgress`: set false, what the editor holds counts as saved).
    std::string characterText() const;
    bool hasUnsavedEdits() const;
    bool set_unsavedProgress(bool unsaved);

    void loadCharacter();
    void saveCharacter();
    void onLoadComplete(const rt::Value& event = {});
    void onLoadCancel(const rt::Value& event = {});
    void onLoadError(const rt::Value& event = {});
    void onSaveComplete(const rt::Value& event = {});
    void onSaveCancel(const rt::Value& event = {});
    void onSaveError(const rt::Value& event = {});

    // The save's proposed name from the image field's text: the part after the last "_", in
    // lower case without spaces, + ".json" ("Menu_Dad" gives "dad.json").
    static std::string proposedName(const std::string& image);

    // The line along the bottom of the screen that reports unreadable files and failed saves.
    EditorStatusLine statusLine;

private:
    // The sprite of the slot being edited.
    MenuCharacter& editedSlot() const;
    // Moves `position` by (dx, dy).
    void moveOffset(int32_t dx, int32_t dy);

    // The record of a chosen file, put in place of the edited one.
    void takeLoaded(const rt::Ref<rt::Record>& loaded);

    UnsavedMark unsavedMark_;
    rt::Ref<OwnerLink<MenuCharacterEditorState>> _link = rt::make<OwnerLink<MenuCharacterEditorState>>(this);
    FileDialogListeners _listeners;
    EditorRecovery recovery_;
};
