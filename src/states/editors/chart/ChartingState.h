#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/MusicBeatState.h"
#include "backend/ui/VorpaUIBox.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUIDropDownMenu.h"
#include "backend/ui/VorpaUIEvent.h"
#include "backend/ui/VorpaUIInputText.h"
#include "backend/ui/VorpaUINumericStepper.h"
#include "backend/ui/VorpaUISlider.h"
#include "objects/StrumNote.h"
#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbPoint.h"
#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"
#include "orb/util/OrbSave.h"
#include "runtime/Array.h"
#include "runtime/Record.h"
#include "states/editors/chart/ChartFields.h"
#include "states/editors/chart/ChartingGridSprite.h"
#include "states/editors/chart/EventMetaNote.h"
#include "states/editors/content/EditorRecovery.h"
#include "states/editors/content/EditorWork.h"
#include "states/editors/content/FileDialogHandler.h"
#include "states/editors/content/UnsavedMark.h"
#include "states/editors/chart/MetaNote.h"

class BasePrompt;
class OrbSubState;
namespace platform {
class PcmWindow;
class Sound;
}

// The chart editor: edits `PlayState.SONG` on a scrolling grid of note lanes while the song plays.
// Time runs down the grid, one row per step at zoom 1; the event column comes first, then the
// player's four lanes and the opponent's four. Every note and event of the chart has one sprite
// (`notes`, `events`) holding its chart entry by reference, so editing a sprite edits the chart.
//
// The implementation is split by role: ChartingState.cpp (record, statics, by-name access),
// ChartingStateCreate (screen, settings slot, sub-states, exits, status line),
// ChartingStateUpdate (frame), ChartingStateGrid (grids, sections, note sprites),
// ChartingStateSelection (selection and inspector), ChartingStateCharacters (icons, note
// colours), ChartingStateSections (section time cache), ChartingStateThemes (grid colours);
// the editing, file and menu operations live in files of their own.
class ChartingState : public MusicBeatState, public VorpaUIEvent, public EditorWork {
    RT_CLASS(ChartingState);

public:
    explicit ChartingState(bool reset = true);

    static int32_t GRID_SIZE;
    static int32_t GRID_COLUMNS_PER_PLAYER;
    static int32_t GRID_PLAYERS;
    static bool SHOW_EVENT_COLUMN;
    // The built-in chart events as [name, description] pairs; the first is the empty event.
    static rt::Ref<rt::Array> defaultEvents;
    // Key codes of ONE to EIGHT, one per chart lane (vortex editing).
    static rt::Ref<rt::Array> keysArray;

    // The record, in the order scripts list it.
    static constexpr const char* DEFAULT_BACKUP_EXT = ".bkp";
    std::string BACKUP_EXT = DEFAULT_BACKUP_EXT;
    rt::Ref<rt::Array> quantizations;
    rt::Ref<rt::Array> quantColors;
    // The beat snap, a value of `quantizations` (property: recolours the vortex cursor).
    int32_t curQuant = 16;
    // Indices in `notes` and `events` of the first sprite of the shown section.
    int32_t sectionFirstNoteID = 0;
    int32_t sectionFirstEventID = 0;
    int32_t curSec = 0;
    rt::Ref<OrbSave> chartEditorSave;
    rt::Ref<VorpaUIBox> mainBox;
    OrbPoint::Ref mainBoxPosition;
    rt::Ref<VorpaUIBox> infoBox;
    OrbPoint::Ref infoBoxPosition;
    rt::Ref<VorpaUIBox> upperBox;
    rt::Ref<OrbCamera> camUI;
    rt::Ref<ChartingGridSprite> prevGridBg;
    rt::Ref<ChartingGridSprite> gridBg;
    rt::Ref<ChartingGridSprite> nextGridBg;
    rt::Ref<OrbSprite> waveformSprite;
    // Vertical scroll of the game camera (pixels); the frame copies it to the camera.
    double scrollY = 0;
    rt::Ref<rt::Array> zoomList;
    double curZoom = 1;
    rt::Ref<OrbSprite> mustHitIndicator;
    rt::Ref<OrbSprite> eventIcon;
    // One HealthIcon per player, index = player.
    rt::Ref<rt::Array> icons = rt::make<rt::Array>();
    // Every event marker (EventMetaNote) and every note sprite (MetaNote), by ascending time.
    rt::Ref<rt::Array> events = rt::make<rt::Array>();
    rt::Ref<rt::Array> notes = rt::make<rt::Array>();
    rt::Ref<OrbTypedGroup<MetaNote>> behindRenderedNotes = rt::make<OrbTypedGroup<MetaNote>>();
    rt::Ref<OrbTypedGroup<MetaNote>> curRenderedNotes = rt::make<OrbTypedGroup<MetaNote>>();
    rt::Ref<OrbTypedGroup<MetaNote>> movingNotes = rt::make<OrbTypedGroup<MetaNote>>();
    rt::Ref<OrbSprite> eventLockOverlay;
    rt::Ref<OrbSprite> vortexIndicator;
    rt::Ref<OrbTypedGroup<StrumNote>> strumLineNotes = rt::make<OrbTypedGroup<StrumNote>>();
    rt::Ref<OrbSprite> dummyArrow;
    bool isMovingNotes = false;
    int32_t movingNotesLastData = 0;
    double movingNotesLastY = 0;
    rt::Ref<OrbSound> vocals = rt::make<OrbSound>();
    rt::Ref<OrbSound> opponentVocals = rt::make<OrbSound>();
    rt::Ref<OrbSprite> timeLine;
    rt::Ref<OrbText> infoText;
    rt::Ref<OrbSprite> autoSaveIcon;
    rt::Ref<OrbText> outputTxt;
    OrbPoint::Ref selectionStart;
    rt::Ref<OrbSprite> selectionBox;
    // Start from the song's beginning (else keep `Conductor.songPosition`).
    bool _shouldReset = true;
    rt::Ref<OrbSprite> bg;
    std::string theme = "default";
    // The clipboard: chart entries timed from the start of the section they came from.
    rt::Ref<rt::Array> copiedNotes = rt::make<rt::Array>();
    rt::Ref<rt::Array> copiedEvents = rt::make<rt::Array>();
    // Whether each key of `keysArray` went down this frame.
    rt::Ref<rt::Array> _keysPressedBuffer = rt::make<rt::Array>();
    rt::Ref<OrbSprite> tipBg;
    rt::Ref<OrbText> fullTipText;
    bool vortexEnabled = false;
    bool waveformEnabled = false;
    // "inst", "voc" or "opp".
    std::string waveformTarget = "inst";
    // The two cell colours of the shown grid and of its neighbours, set by the theme.
    rt::Ref<rt::Array> gridColors;
    rt::Ref<rt::Array> gridColorsOther;
    double noteSelectionSine = 0;
    rt::Ref<rt::Array> selectedNotes = rt::make<rt::Array>();
    bool ignoreClickForThisFrame = false;
    // Seconds the status line has left; doubles as its alpha.
    double outputAlpha = 0;
    bool songFinished = false;
    rt::Ref<FileDialogHandler> fileDialog = rt::make<FileDialogHandler>();
    rt::Ref<VorpaUIInputText> lastFocus;
    // Minutes since the last autosave, minutes between autosaves, most backups kept.
    double autoSaveTime = 0;
    int32_t autoSaveCap = 2;
    int32_t backupLimit = 10;
    int32_t lastBeatHit = 0;
    // The section time cache: per section its first row, start time (ms), beat length (ms) and
    // tempo; the row and time lists end with the chart's row count and end time.
    rt::Ref<rt::Array> cachedSectionRow;
    rt::Ref<rt::Array> cachedSectionTimes;
    rt::Ref<rt::Array> cachedSectionCrochets;
    rt::Ref<rt::Array> cachedSectionBPMs;
    double playbackRate = 1;
    bool showPreviousSection = true;
    bool showNextSection = true;
    bool showNoteTypeLabels = true;
    // Asks the next frame to refresh the information text and the note shading.
    bool forceDataUpdate = true;
    // "iconP1", "iconP2", "vocalsP1", "vocalsP2" of the two players.
    rt::Ref<rt::Record> characterData = rt::make<rt::Record>();
    // Section and girlfriend flag for which the icons were last set.
    int32_t _lastSec = -1;
    std::optional<bool> _lastGfSection;
    // Charting page.
    rt::Ref<VorpaUISlider> playbackSlider;
    rt::Ref<VorpaUICheckBox> mouseSnapCheckBox;
    rt::Ref<VorpaUICheckBox> ignoreProgressCheckBox;
    rt::Ref<VorpaUINumericStepper> hitsoundPlayerStepper;
    rt::Ref<VorpaUINumericStepper> hitsoundOpponentStepper;
    rt::Ref<VorpaUINumericStepper> metronomeStepper;
    rt::Ref<VorpaUINumericStepper> instVolumeStepper;
    rt::Ref<VorpaUICheckBox> instMuteCheckBox;
    rt::Ref<VorpaUINumericStepper> playerVolumeStepper;
    rt::Ref<VorpaUICheckBox> playerMuteCheckBox;
    rt::Ref<VorpaUINumericStepper> opponentVolumeStepper;
    rt::Ref<VorpaUICheckBox> opponentMuteCheckBox;
    // Data page.
    rt::Ref<VorpaUIDropDownMenu> gameOverCharDropDown;
    rt::Ref<VorpaUIInputText> gameOverSndInputText;
    rt::Ref<VorpaUIInputText> gameOverLoopInputText;
    rt::Ref<VorpaUIInputText> gameOverRetryInputText;
    rt::Ref<VorpaUICheckBox> noRGBCheckBox;
    rt::Ref<VorpaUIInputText> noteTextureInputText;
    rt::Ref<VorpaUIInputText> noteSplashesInputText;
    // Events page; `curEventSelected` is the edited event of a marker with several.
    rt::Ref<VorpaUIDropDownMenu> eventDropDown;
    rt::Ref<VorpaUIInputText> value1InputText;
    rt::Ref<VorpaUIInputText> value2InputText;
    rt::Ref<OrbText> selectedEventText;
    rt::Ref<OrbText> eventDescriptionText;
    rt::Ref<rt::Array> eventsList;
    int32_t curEventSelected = 0;
    // Note page; `susLengthLastVal` is the sustain stepper's previous value.
    double susLengthLastVal = 0;
    rt::Ref<VorpaUINumericStepper> susLengthStepper;
    rt::Ref<VorpaUINumericStepper> strumTimeStepper;
    rt::Ref<VorpaUIDropDownMenu> noteTypeDropDown;
    rt::Ref<rt::Array> noteTypes;
    // Section page.
    rt::Ref<VorpaUICheckBox> mustHitCheckBox;
    rt::Ref<VorpaUICheckBox> gfSectionCheckBox;
    rt::Ref<VorpaUICheckBox> altAnimSectionCheckBox;
    rt::Ref<VorpaUICheckBox> changeBpmCheckBox;
    rt::Ref<VorpaUINumericStepper> changeBpmStepper;
    rt::Ref<VorpaUINumericStepper> beatsPerSecStepper;
    // Song page.
    rt::Ref<VorpaUIInputText> songNameInputText;
    rt::Ref<VorpaUICheckBox> allowVocalsCheckBox;
    rt::Ref<VorpaUINumericStepper> bpmStepper;
    rt::Ref<VorpaUINumericStepper> scrollSpeedStepper;
    rt::Ref<VorpaUINumericStepper> audioOffsetStepper;
    rt::Ref<VorpaUIDropDownMenu> stageDropDown;
    rt::Ref<VorpaUIDropDownMenu> playerDropDown;
    rt::Ref<VorpaUIDropDownMenu> opponentDropDown;
    rt::Ref<VorpaUIDropDownMenu> girlfriendDropDown;
    // The event column can be neither clicked nor selected.
    bool lockedEvents = false;
    // View menu.
    rt::Ref<VorpaUIButton> showLastGridButton;
    rt::Ref<VorpaUIButton> showNextGridButton;
    rt::Ref<VorpaUIButton> noteTypeLabelsButton;
    rt::Ref<VorpaUIButton> vortexEditorButton;
    bool overwriteSavedSomething = false;
    // Undo steps, newest first, and the number of undone steps at its head.
    rt::Ref<rt::Array> undoActions = rt::make<rt::Array>();
    int32_t currentUndo = 0;
    // Sampled waveform buffers.
    rt::Ref<rt::Array> wavData;

    // Life cycle and widget events.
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
    void openSubState(rt::Ref<OrbSubState> subState) override;
    void closeSubState() override;
    void UIEvent(const std::string& id, const rt::Value& sender) override;

    // Status line, exits, snap colour, menu-bar background and neighbour grids.
    void showOutput(const std::string& message, bool isError = false);
    void openEditorPlayState();

    // The play test (ChartingStatePlayTest.cpp): the chart is played by the play state on a copy
    // while the editor keeps its own, its history and its view aside; however the play test
    // ends, the editor is made again with them.
    void goToPlayState();
    // The editor the play test under way goes back to, holding the kept chart, history and view;
    // null when no play test of an editor is under way (what was kept outside charting mode is
    // dropped).
    static rt::Ref<ChartingState> returnFromPlayTest();
    // Whether the chart the play test under way kept has edits not saved to a file.
    static bool playTestUnsaved();
    // The play test under way will not come back to its editor: what it kept is let go of.
    static void dropPlayTest();
    // The kept chart's backup while it holds unsaved edits: its path; none otherwise.
    static std::optional<std::string> backUpPlayTest();
    int32_t set_curQuant(int32_t value);
    void updateVortexColor();
    void updateUpperBoxBg();
    void updateGridVisibility();

    // Section time cache and colour themes.
    void _cacheSections();
    void changeTheme(const std::string& theme, bool doSave = true);

    // Players' characters, icons and note colours.
    rt::Value loadCharacterFile(const std::optional<std::string>& name);
    void updateJsonData();
    void updateHeads(bool ignoreCheck = false);
    void updateNotesRGB();
    // The notes' colouring as the Data page's switch says, the chart left as it is.
    void applyNotesRGB();

    // Scroll, grids, sections and note sprites.
    void updateScrollY();
    void createGrids();
    void loadSection(const std::optional<int32_t>& sec = std::nullopt);
    void reloadNotes();
    void softReloadNotes(bool onlyCurrent = false);
    rt::Ref<MetaNote> createNote(const rt::Ref<rt::Array>& entry, const std::optional<int32_t>& section = std::nullopt);
    rt::Ref<EventMetaNote> createEvent(const rt::Ref<rt::Array>& entry);
    void positionNoteXByData(MetaNote* note, const std::optional<int32_t>& data = std::nullopt);
    void positionNoteYOnTime(MetaNote* note, int32_t section);
    // Every note and event placed again for the section table and zoom, each in the section
    // that holds it, both lists in time order.
    void placeAllSprites();
    double getMinNoteTime(int32_t sec) const;
    double getMaxNoteTime(int32_t sec) const;
    rt::Value getCurChartSection() const;

    // Selection and inspector.
    void resetSelectedNotes();
    void onSelectNote();
    void updateSelectedEventText();

    // Editing: undo, clipboard, re-timing, mouse and keys
    // The history: `data` is a record of sprite lists whose fields depend on the action ("Add
    // Note", "Delete Note", "Move Note", "Select Note"), or for "Edit Chart" the changed fields of
    // the chart (ChartingStateChartEdits.cpp); `name` is the edit undoing and redoing the step
    // report, the action's when empty.
    void addUndoAction(const std::string& action, const rt::Value& data, const std::string& name = {});
    void actionPushNotes(const rt::Ref<rt::Array>& pushedNotes, const rt::Ref<rt::Array>& pushedEvents);
    void actionRemoveNotes(const rt::Ref<rt::Array>& removedNotes, const rt::Ref<rt::Array>& removedEvents);
    void actionReplaceNotes(const rt::Value& old, const rt::Value& replacement);
    void undo();
    void redo();
    // Where the editor shows the chart, as an undo step keeps it: [section, song position]; and
    // the chart shown there again.
    rt::Value currentView() const;
    void showView(const rt::Value& view);
    // The clipboard.
    rt::Ref<rt::Array> makeNoteDataCopy(const rt::Ref<rt::Array>& entry, bool isEvent);
    rt::Ref<rt::Array> pasteCopiedNotesToSection(bool pasteNotes = true, bool pasteEvents = true,
                                                 bool showMessage = true);
    // Re-times every note after a tempo or section-length change; `oldTimes` is the section time
    // list from before the change.
    void adaptNotesToNewTimes(const rt::Ref<rt::Array>& oldTimes);
    // Moving the selection with the cursor, from its lane and row position.
    void moveSelectedNotes(const std::optional<int32_t>& lane, double y);
    void stopMovingNotes();
    void updateSelectionBox();
    // Steps of the frame: the editing keys (true when they ended the frame), then the mouse.
    bool updateEditingKeys();
    void updateMouseEditing();

    // Files, music, waveform and lists
    // Chart records and files.
    void loadChart(const rt::Value& song);
    void onChartLoaded();
    void openNewChart();
    void prepareReload();
    void updateChartData();
    // The chart as its save writes it, the grid's notes and events written back into it first.
    std::string chartText();
    // Whether the chart differs from the one last opened or saved.
    bool hasUnsavedEdits();
    void saveChart(bool canQuickSave = true);
    void overwriteCheck(const std::string& savePath, const std::string& overwriteName, const std::string& saveData,
                        const rt::Value& postSave = {}, bool continueOnCancel = false);
    // Replaces the file through a temporary one beside it; raises with the reason on failure.
    static void writeEditorFile(const std::string& path, const std::string& text);
    // Autosave: the frame's timer step, one backup, and the pruning of the dated ones.
    void updateAutoSave(double elapsed);
    void autoSaveChart();
    // One dated backup of the chart, the oldest pruned; its path. Raises when it cannot be written.
    std::string writeBackup();
    // The backup of `chart`, whose file is `chartPath`, as `writeBackup` writes it, none pruned.
    static std::string writeBackupOf(const rt::Value& chart, const std::optional<std::string>& chartPath,
                                     const std::string& extension = DEFAULT_BACKUP_EXT);
    void pruneBackups();
    // The backup's name before `BACKUP_EXT`: the chart file's name (or "unknown") and
    // "_%Y-%m-%d_%H-%M-%S" of `now` in local time.
    static std::string backupName(const std::optional<std::string>& chartPath, std::time_t now);
    // Playback of the instrumental and the two vocal tracks.
    void loadMusic(bool clearCache = false);
    // In place of a missing instrumental: a silent sound as long as the chart, so that the grid
    // plays, scrolls and keeps its sections as with the song.
    rt::Ref<platform::Sound> silentStandIn();
    // Why the chart plays on a silent stand-in, as the status line says it; none with its audio.
    std::optional<std::string> silentAudioNote() const;
    void setSongPlaying(bool play);
    void setPitch(std::optional<double> rate = std::nullopt);
    void updateAudioVolume();
    void onSongComplete();
    // The waveform of the shown section; `buffer` is the sound whose samples are read (an engine
    // or a platform sound), `bytes` is not needed for them.
    void updateWaveform();
    rt::Value waveformData(const rt::Value& buffer, const rt::Value& bytes, double startTime, double endTime,
                                  double multiply = 1, const rt::Value& array = {},
                                  const std::optional<double>& steps = std::nullopt);
    static rt::Ref<rt::Array> newPeakTable();
    // Name lists that mods extend with files.
    rt::Ref<rt::Array> loadFileList(const std::string& path, const std::optional<std::string>& optionalList = std::nullopt,
                                    const rt::Ref<rt::Array>& fileTypes = nullptr);
    void reloadNotesDropdowns();
    // The File menu.
    void addFileTab();
    // The File menu's items and their steps.
    // False while a dialog is pending; otherwise closes the menu first.
    bool fileMenuReady(bool hideBackground = true);
    // Runs `body`; an error it raises goes to the output line after `prefix`, its stack to the console.
    void fileMenuTrap(const std::function<void()>& body, const std::string& prefix = "Error: ");
    // Whether an action that drops the chart's edits asks first: when there are unsaved edits,
    // unless "Ignore Progress Warnings" is checked.
    bool asksBeforeDropping();
    // Runs `body` at once with "Ignore Progress Warnings" checked, else after the user's OK.
    void confirmProgress(const std::string& message, const std::function<void()>& body);
    // `install` makes another chart current, then the editor is rebuilt for it; when that fails
    // the chart open before comes back and the error goes on.
    void replaceChart(const std::function<void()>& install, const std::string& message);
    void openChartFile();
    void openEventsFile();
    void offerEvents(const rt::Ref<rt::Array>& loaded);
    void saveEventsFile();
    void reloadChartFile();
    void openAutosave();
    void loadAutosave(const std::string& name);
    void updateLegacyChart();
    void openMetadataPrompt(const rt::Value& metadata, bool withDifficulties, const std::function<void(BasePrompt*)>& onSave);
    void saveQWeave();
    void convertToQWeave();
    void gatherDifficulties(const std::string& song, const std::string& folder, const rt::Value& qchart,
                            const rt::Value& metadata);
    void convertFromQWeave();
    void importQWeave(const rt::Value& chart);
    // Whether "Save" may replace the file at `path` without asking: a chart file the user chose
    // in a dialog, or the one the game read the chart from. A path that only came from a backup
    // or from a script goes through the save dialog.
    static bool mayQuickSave(const std::string& path);
    // The chart files the user opened or saved through a dialog since the program started, with
    // "/" between folders; out of scripts' reach, unlike `Song.chartPath`.
    static std::set<std::string> chosenChartFiles;

private:
    // The chart editor's unsaved mark, and the chart it was taken of. It outlives the editor for
    // as long as that chart is the one edited: a play test makes the editor again as it ends.
    static UnsavedMark unsavedMark_;
    static rt::Ref<rt::Object> markedChart_;
    // What a play test keeps of the editor until it comes back.
    struct PlayTest;
    static std::shared_ptr<PlayTest> playTest_;
    // Set on the editor made by `returnFromPlayTest`: `create` gives it the kept history and view.
    std::shared_ptr<PlayTest> returning_;
    void takeBackPlayTest(PlayTest& kept);
    // Takes the chart as the editor now holds it for saved (`text`: as its save wrote it).
    void markSaved(const std::optional<std::string>& text = std::nullopt);
    // Set once `create` has made the chart's sprites.
    bool holdsChart_ = false;

    // The status line's dark backing.
    rt::Ref<OrbSprite> outputBg_;
    // The silent stand-in's length while one plays; whether the chart grew past it since.
    std::optional<double> standInLength_;
    bool standInStale_ = false;

    // The samples of the track the waveform read last, read through a small cache.
    std::shared_ptr<platform::PcmWindow> waveformWindow_;

public:

    // Menus and pages
    void addChartingTab();
    void addDataTab();
    void addEventsTab();
    void addNoteTab();
    void addSectionTab();
    void addSongTab();
    void addEditTab();
    void addViewTab();

private:
    using MenuFn = std::function<void(ChartingState&, std::span<const rt::Value>)>;
    using MenuPopupFn = std::function<void(ChartingState&, BasePrompt&)>;
    // What the widget callbacks of the menus and pages reach the editor through; cut when the
    // editor goes, so that a callback a script kept then does nothing.
    struct MenuLink : rt::Object {
        ChartingState* state = nullptr;
    };
    struct MenuLinkOwner {
        rt::Ref<MenuLink> link = rt::make<MenuLink>();
        ~MenuLinkOwner();
    };
    // The Section page's two kind switches and its section offset, which are no fields.
    struct SectionBlock {
        rt::Ref<VorpaUICheckBox> notes;
        rt::Ref<VorpaUICheckBox> events;
        rt::Ref<VorpaUINumericStepper> offset;
    };
    MenuLinkOwner menuLink_;

    // Edits of the chart's fields (ChartingStateChartEdits.cpp). `chartEdit` is the callback of
    // a control that edits the chart: `write` changes it, `followUp` is what the editor does once
    // those fields changed (run again when the step is undone or redone), and the two run as one
    // undo step named `step`. `recordChartEdit` runs any edit so.
    rt::Value chartEdit(const char* name, int32_t arity, const std::string& step, MenuFn write, MenuFn followUp = {});
    void recordChartEdit(const std::string& step, const std::string& control, const std::function<void()>& edit);
    // Asks before an edit that cut notes or events (`cut`, taken back already) is made again as a
    // step, in the view it was made in.
    void askBeforeCutting(const std::string& step, const std::string& control, const rt::Ref<rt::Record>& cut,
                          const rt::Value& viewBefore, const rt::Value& viewAfter);
    void restoreChartEdit(const rt::Value& data, bool after);
    // Note and event sprites taken out of the chart and put back in, the selection left alone.
    void takeOutSprites(const std::vector<rt::Value>& sprites);
    void putBackSprites(const std::vector<rt::Value>& sprites);
    // Each note and event holding one of the entries is made again from it.
    void remakeSprites(const std::vector<rt::Ref<rt::Array>>& entries);
    chartfields::Snapshot chartSnapshot() const;
    // The step the last edits of one control make, and the chart from before the first of them.
    struct ChartEditRun {
        rt::Value step;
        std::string control;
        chartfields::Snapshot before;
        rt::Value view;
    };
    ChartEditRun chartEditRun_;
    bool editingChart_ = false;
    std::unordered_map<std::string, MenuFn> chartEditFollowUps_;
    SectionBlock sectionBlock_;
    rt::Ref<VorpaUIButton> lockEventsItem_;

    // What the builders share (ChartingStateMenus.cpp): a callback that runs `fn` with the
    // editor; a caption 15 pixels above a widget; a full-width menu item with its label at the
    // left; closing the upper box; a pop-up's builder and its widgets; the pop-up's "X".
    rt::Value menuAction(const char* name, int32_t arity, MenuFn fn);
    static rt::Ref<OrbText> caption(double x, double y, double width, const std::string& text);
    rt::Ref<VorpaUIButton> menuItem(VorpaUIBox& box, const char* page, double y, const std::optional<std::string>& label,
                                    MenuFn fn);
    void closeMenu();
    rt::Value popup(const char* name, MenuPopupFn fn);
    static void addToPopup(BasePrompt& prompt, OrbBasic* widget);
    // Whether the pop-up is the open one and holds the widget (when one is given).
    bool popupShows(const BasePrompt* prompt, const OrbBasic* widget = nullptr) const;
    void addCloseButton(BasePrompt& prompt);
    // The cached start of a section, 0 outside the cache; the number of the chart's sections.
    double sectionStart(int32_t index) const;
    int32_t sectionCount() const;
    // View menu.
    void toggleVortexEditor();
    void openWaveformSettings();
    void openGoTo();
    void openThemes();
    // Edit menu.
    void selectAllInSection();
    void toggleLockedEvents();
    void openAutosaveSettings();
    void setAutoSaveCap(int32_t minutes);
    // Runs the action at once when progress warnings are ignored, else after the user's OK.
    void askUnlessIgnored(const std::string& question, std::function<void(ChartingState&)> action);
    void clearAll(bool ofEvents);
    // Section page.
    bool sectionKindChecked(bool events) const;
    void copySectionAt(int32_t offset, bool showMessage);
    void pasteIntoSection();
    void clearSection();
    // The note sprites (not the event markers) of the shown section.
    std::vector<rt::Ref<MetaNote>> shownNotes() const;
    void swapSection();
    // Moves every shown note to the lane `laneFor` gives it, as one undo step of that name.
    void relaneSection(const std::string& name, const std::function<int32_t(const MetaNote&)>& laneFor);
    void duetSection();
    void mirrorSection();
    // Data page.
    void applyNoteTexture(const std::string& typed);
    // Every note drawn again with the chart's note texture.
    void reloadNoteTextures();
    // Events page.
    void chooseEvent(int32_t index);
    void setSelectedEventValue(const std::string& text, int32_t index);
    void applyToSelectedEventMarker(const std::function<void(ChartingState&, EventMetaNote&)>& action);
    void removeSelectedEvent(EventMetaNote& marker);
    // Note page.
    void changeSustainLength();
    void changeStrumTime();
    void changeNoteType(int32_t index);

private:
    // Steps of `update`: vortex note entry, the playhead keys, the refresh of the shown values
    // and the selection pulse.
    void vortexNoteEntry();
    void navigate(double elapsed);
    void refreshShown(double p0);
    void pulseSelection(double elapsed);
    // The information text as last built, kept for its room.
    std::string infoTextBuffer_;

    // Every note and event sprite the editor made, destroyed when it goes: a sprite names itself
    // as its own previous note, so one that left every list without being destroyed is freed
    // only then. Destroyed ones are dropped as the list grows.
    std::vector<rt::Ref<MetaNote>> madeSprites_;
    void keepMade(const rt::Ref<MetaNote>& sprite);
    EditorRecovery recovery_;
};
