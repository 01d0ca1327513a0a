#pragma once

#include <string>
#include <unordered_map>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "objects/MenuCharacter.h"
#include "objects/MenuItem.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"
#include "platform/net/FileReference.h"
#include "runtime/Record.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/EditorLink.h"
#include "states/editors/content/EditorStatusLine.h"
#include "states/editors/content/UnsavedMark.h"

// The week editor's story side: a week file's songs, menu characters, background, names, locks
// and difficulties, edited in a panel over a copy of the story menu's screen for that week. The
// freeplay side (WeekEditorFreeplayState) edits the same record object; the two sides share the
// unsaved flag, the file name, the slot of a freshly loaded week and the open file dialog.
class WeekEditorState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(WeekEditorState);

public:
    // The week's icon and colour given to a song the songs box adds.
    static constexpr const char* DEFAULT_ICON = "face";

    // Without a record: a new default week named "week1". With one: that very object.
    explicit WeekEditorState(rt::Ref<rt::Record> week = nullptr);
    ~WeekEditorState() override;

    rt::Ref<OrbText> txtWeekTitle;
    rt::Ref<OrbSprite> bgSprite;
    rt::Ref<OrbSprite> lock;
    rt::Ref<OrbText> txtTracklist;
    rt::Ref<OrbTypedGroup<MenuCharacter>> grpWeekCharacters;
    rt::Ref<MenuItem> weekThing;
    rt::Ref<OrbText> missingFileText;
    rt::Ref<rt::Record> weekFile;
    rt::Ref<VorpaUIBox> UI_box;
    rt::Ref<VorpaUIInputText> songsInputText;
    rt::Ref<VorpaUIInputText> backgroundInputText;
    rt::Ref<VorpaUIInputText> displayNameInputText;
    rt::Ref<VorpaUIInputText> weekNameInputText;
    rt::Ref<VorpaUIInputText> weekFileInputText;
    rt::Ref<VorpaUIInputText> opponentInputText;
    rt::Ref<VorpaUIInputText> boyfriendInputText;
    rt::Ref<VorpaUIInputText> girlfriendInputText;
    rt::Ref<VorpaUICheckBox> hideCheckbox;
    rt::Ref<VorpaUIInputText> weekBeforeInputText;
    rt::Ref<VorpaUIInputText> difficultiesInputText;
    rt::Ref<VorpaUICheckBox> lockedCheckbox;
    rt::Ref<VorpaUICheckBox> hiddenUntilUnlockCheckbox;

    // Shared with the freeplay side: whether the week or its file name differ from those last
    // opened or saved (by name `unsavedProgress`: set false, what the editor holds counts as
    // saved), and the week held taken for saved.
    static bool hasUnsavedEdits();
    static bool set_unsavedProgress(bool unsaved);
    static void markSaved(const rt::Ref<rt::Record>& week);
    // The week a side opens on: one other than the week marked is taken for saved, as opened.
    static void opens(const rt::Ref<rt::Record>& week);
    // The file name without ".json": the save's proposed name and the title image's name.
    static std::string weekFileName;
    // A week that a completed load left for the open side to take over; null otherwise.
    static rt::Ref<rt::Record> loadedWeek;
    // The dialog of the load or save in progress; null when none.
    static rt::Ref<platform::FileReference> _file;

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
    void addOtherUI();
    void addWeekUI();

    // The preview: widgets and pictures refilled from the record, or parts of it.
    void reloadAllShit();
    void reloadBG();
    void reloadWeekThing();
    void recalculateStuffPosition();
    void updateText();

    // Opens the open dialog; a week it reads lands in `loadedWeek`.
    static void loadWeek();
    // Opens the save dialog for the record's JSON text, proposing `weekFileName` + ".json".
    static void saveWeek(const rt::Ref<rt::Record>& weekFile);
    static void onLoadComplete(const rt::Value& event = {});
    static void onLoadCancel(const rt::Value& event = {});
    static void onLoadError(const rt::Value& event = {});
    static void onSaveComplete(const rt::Value& event = {});
    static void onSaveCancel(const rt::Value& event = {});
    static void onSaveError(const rt::Value& event = {});

    // The record's JSON text as saved: the default week's keys in their fixed order first, then
    // any other key in the record's own order; one tab per level.
    static std::string weekText(const rt::Ref<rt::Record>& weekFile);
    // The new song entry [name, "face", [146, 113, 253]].
    static rt::Value newSong(const std::string& name);

    // The line along the bottom of the screen that reports unreadable files and failed saves.
    EditorStatusLine statusLine;

private:
    // The preview's objects, made and added in drawing order (the first part of `create`).
    void buildPreview();
    // The song names of the songs box merged into the record by position.
    void mergeSongs();
    // The entries of the songs the songs field dropped, by name, until the name comes back.
    std::unordered_map<std::string, rt::Value> droppedSongs_;

public:
    // Escape on either side (`side`): to the hub, through the exit prompt when something is
    // unsaved.
    static void leave(OrbState& side);
    // Either side's backup of its unsaved work, `week`.
    static std::optional<std::string> backUp(const rt::Ref<rt::Record>& week);

private:
    // What the editor holds of a week: its file name and its text as saved.
    static std::string heldText(const rt::Ref<rt::Record>& week);
    // A week read from a file, put in place of the one the open side holds.
    static void offerLoaded(const rt::Ref<rt::Record>& week, const std::string& fileName);

    static UnsavedMark unsavedMark_;
    static rt::Ref<rt::Record> markedWeek_;

    rt::Ref<OwnerLink<WeekEditorState>> _link = rt::make<OwnerLink<WeekEditorState>>(this);
    EditorRecovery recovery_;
};
