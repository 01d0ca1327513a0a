#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/MusicBeatState.h"
#include "orb/util/OwnerLink.h"
#include "cutscenes/DialogueBoxVorpa.h"
#include "objects/Bar.h"
#include "objects/Character.h"
#include "objects/HealthIcon.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "objects/StrumNote.h"
#include "objects/VideoSprite.h"
#include "orb/OrbCamera.h"
#include "orb/OrbObject.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"
#include "orb/sound/OrbSound.h"
#include "orb/text/OrbText.h"
#include "orb/tweens/OrbTween.h"
#include "orb/util/OrbTimer.h"
#include "platform/events/EventListener.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Weak.h"
#include "states/QueuedEvent.h"
#include "states/play/OwnedObjects.h"

class ChartingState;
class ErrorHandledRuntimeShader;

// The state in which a song is played: it builds the stage, the characters, the HUD and the
// notes of the chart in `SONG`, runs the song clock against the music, judges the player's key
// presses, keeps score, combo, accuracy and health, fires the chart's events, directs the camera
// and ends the song. Its statics outlive one song: they carry the chart, the story week, the
// retry state and the stage's interface style from one play state to the next.
//
// The implementation is split by role: PlayState.cpp (record, properties, by-name access),
// PlayStateSetup (create, HUD), PlayStateCharacters, PlayStateNotes (chart to notes, removal,
// splashes), PlayStateUpdate (frame, clock, vocal sync), PlayStateInput, PlayStateHits,
// PlayStateScore (judgement, rating, score text), PlayStateCountdown, PlayStateEvents,
// PlayStateSong (beats, camera, song end, death, achievements, pause, destroy), PlayStateScripts
// (hooks), PlayStateVideo and PlayStateDialogue (cutscenes at the song's edges).
class PlayState : public MusicBeatState {
    RT_CLASS(PlayState);

public:
    PlayState();
    ~PlayState() override;

    // x origin of the receptor lines, and the same in middle-scroll mode.
    static int32_t STRUM_X;
    static int32_t STRUM_X_MIDDLESCROLL;
    // [name, accuracy bound] pairs in ascending order of the bound.
    static rt::Ref<rt::Array> ratingStuff;
    static std::string curStage;
    static std::string stageUI;
    static std::string uiPrefix;
    static std::string uiPostfix;
    // The chart being played (a record parsed from the chart file), null before one is loaded.
    static rt::Value SONG;
    static bool isStoryMode;
    static int32_t storyWeek;
    static rt::Ref<rt::Array> storyPlaylist;
    static int32_t storyDifficulty;
    static rt::Ref<OrbObject> prevCamFollow;
    static bool changedDifficulty;
    static bool chartingMode;
    static int32_t campaignScore;
    static int32_t campaignMisses;
    // A song of the story week under way had no audio: the week does not count as completed.
    static bool campaignAudioMissing;
    static bool seenCutscene;
    static int32_t deathCounter;
    static double daPixelZoom;
    // The running play state, null outside a song and once it is gone.
    static rt::Weak<PlayState> instance;
    static std::string _lastLoadedModDirectory;
    static bool nextReloadAll;
    static double startOnTime;

    // Sets the interface style with the image-name prefix and suffix derived from it.
    static std::string set_stageUI(const std::string& value);
    // True for the pixel styles: "pixel" or a name ending in "-pixel".
    static bool get_isPixelStage();

    // The record, in the order scripts list it.
    bool isCameraOnForcedPos = false;
    // Characters preloaded for "Change Character", by name.
    rt::Ref<rt::StringMap> boyfriendMap = rt::make<rt::StringMap>();
    rt::Ref<rt::StringMap> dadMap = rt::make<rt::StringMap>();
    rt::Ref<rt::StringMap> gfMap = rt::make<rt::StringMap>();
    rt::Ref<rt::Array> hscriptArray = rt::make<rt::Array>();
    double BF_X = 770;
    double BF_Y = 100;
    double DAD_X = 100;
    double DAD_Y = 100;
    double GF_X = 400;
    double GF_Y = 130;
    rt::Ref<OrbTween> songSpeedTween;
    // Scroll speed of the notes (property).
    double songSpeed = 1;
    std::string songSpeedType = "multiplicative";
    // How far behind the clock an unhit note is removed (ms).
    double noteKillOffset = 350;
    // Speed factor of the whole song (property).
    double playbackRate = 1;
    rt::Ref<OrbTypedSpriteGroup> boyfriendGroup;
    rt::Ref<OrbTypedSpriteGroup> dadGroup;
    rt::Ref<OrbTypedSpriteGroup> gfGroup;
    // Look-ahead (ms) in which notes are taken from `unspawnNotes` onto the field.
    double spawnTime = 2000;
    rt::Ref<OrbSound> inst;
    rt::Ref<OrbSound> vocals;
    rt::Ref<OrbSound> opponentVocals;
    rt::Ref<Character> dad;
    rt::Ref<Character> gf;
    rt::Ref<Character> boyfriend;
    // Spawned notes; made when the chart is turned into notes.
    rt::Ref<OrbTypedGroup<Note>> notes;
    // Notes of the chart not yet spawned, in time order.
    rt::Ref<rt::Array> unspawnNotes = rt::make<rt::Array>();
    // Chart events not yet fired (QueuedEvent), in time order.
    rt::Ref<rt::Array> eventNotes = rt::make<rt::Array>();
    // The point the stage camera follows.
    rt::Ref<OrbObject> camFollow;
    rt::Ref<OrbTypedGroup<StrumNote>> strumLineNotes = rt::make<OrbTypedGroup<StrumNote>>();
    rt::Ref<OrbTypedGroup<StrumNote>> opponentStrums = rt::make<OrbTypedGroup<StrumNote>>();
    rt::Ref<OrbTypedGroup<StrumNote>> playerStrums = rt::make<OrbTypedGroup<StrumNote>>();
    rt::Ref<OrbTypedGroup<NoteSplash>> grpNoteSplashes = rt::make<OrbTypedGroup<NoteSplash>>();
    bool camZooming = false;
    double camZoomingMult = 1;
    double camZoomingDecay = 1;
    std::string curSong;
    int32_t gfSpeed = 1;
    // The player's health (property).
    double health = 1;
    int32_t combo = 0;
    rt::Ref<Bar> healthBar;
    rt::Ref<Bar> timeBar;
    double songPercent = 0;
    rt::Ref<rt::Array> ratingsData;
    bool generatedMusic = false;
    bool endingSong = false;
    bool startingSong = false;
    bool updateTime = true;
    double healthGain = 1;
    double healthLoss = 1;
    bool guitarHeroSustains = false;
    bool instakillOnMiss = false;
    bool cpuControlled = false;
    bool practiceMode = false;
    double pressMissDamage = 0.05;
    double botplaySine = 0;
    rt::Ref<OrbText> botplayTxt;
    rt::Ref<HealthIcon> iconP1;
    rt::Ref<HealthIcon> iconP2;
    rt::Ref<OrbCamera> camHUD;
    rt::Ref<OrbCamera> camGame;
    rt::Ref<OrbCamera> camOther;
    double cameraSpeed = 1;
    int32_t songScore = 0;
    int32_t songHits = 0;
    int32_t songMisses = 0;
    rt::Ref<OrbText> scoreTxt;
    rt::Ref<OrbText> timeTxt;
    rt::Ref<OrbTween> scoreTxtTween;
    // Resting zoom of the stage camera.
    double defaultCamZoom = 1.05;
    rt::Ref<rt::Array> singAnimations;
    bool inCutscene = false;
    bool skipCountdown = false;
    double songLength = 0;
    rt::Ref<rt::Array> boyfriendCameraOffset;
    rt::Ref<rt::Array> opponentCameraOffset;
    rt::Ref<rt::Array> girlfriendCameraOffset;
    std::string storyDifficultyText;
    std::string detailsText;
    std::string detailsPausedText;
    // Lanes pressed during the song, each once, in the order first pressed.
    rt::Ref<rt::Array> keysPressed = rt::make<rt::Array>();
    double boyfriendIdleTime = 0;
    bool boyfriendIdled = false;
    rt::Ref<rt::Array> luaArray = rt::make<rt::Array>();
    // The on-screen script log, drawn by `camOther`.
    rt::Ref<OrbGroup> luaDebugGroup;
    std::string introSoundsSuffix;
    // Input-action names of the lanes, in lane order.
    rt::Ref<rt::Array> keysArray;
    // The song's name in path form.
    std::string songName;
    // Run when the song's start is due and when its end is due; stages and scripts may put
    // cutscenes in their place.
    rt::Value startCallback;
    rt::Value endCallback;
    rt::Ref<VideoSprite> videoCutscene;
    int32_t dialogueCount = 0;
    rt::Ref<DialogueBoxVorpa> vorpaDialogue;
    rt::Ref<OrbTimer> startTimer;
    rt::Ref<OrbTimer> finishTimer;
    rt::Ref<OrbSprite> countdownReady;
    rt::Ref<OrbSprite> countdownSet;
    rt::Ref<OrbSprite> countdownGo;
    // Replaceable steps of the score display (functions; scripts may assign their own).
    rt::Value updateScore;
    rt::Value updateScoreText;
    rt::Value fullComboFunction;
    // Note types and event names met in the chart; released at the end of set-up.
    rt::Ref<rt::Array> noteTypes = rt::make<rt::Array>();
    rt::Ref<rt::Array> eventsPushed = rt::make<rt::Array>();
    int32_t totalColumns = 4;
    bool skipArrowStartTween = false;
    bool canResync = true;
    bool autoUpdateRPC = true;
    bool paused = false;
    bool canReset = true;
    bool startedCountdown = false;
    bool canPause = true;
    bool freezeCamera = false;
    bool allowDebugKeys = true;
    rt::Value updateIconsScale;
    rt::Value updateIconsPosition;
    bool iconsAnimations = true;
    bool isDead = false;
    rt::Ref<OrbTimer> gameOverTimer;
    rt::Ref<OrbTween> cameraTwn;
    bool transitioning = false;
    int32_t totalPlayed = 0;
    double totalNotesHit = 0;
    bool showCombo = false;
    bool showComboNum = true;
    bool showRating = true;
    rt::Ref<OrbTypedSpriteGroup> comboGroup;
    rt::Ref<OrbTypedSpriteGroup> uiGroup;
    rt::Ref<OrbGroup> noteGroup;
    // Per lane: input ignored while true.
    rt::Ref<rt::Array> strumsBlocked = rt::make<rt::Array>();
    int32_t lastStepHit = -1;
    int32_t lastBeatHit = -1;
    std::string ratingName = "?";
    double ratingPercent = 0;
    std::optional<std::string> ratingFC;
    // GLSL sources [fragment, vertex] of the shaders loaded for scripts, by name.
    rt::Ref<rt::StringMap> runtimeShaders = rt::make<rt::StringMap>();

    // Properties.
    double set_health(double value);
    double set_songSpeed(double value);
    double set_playbackRate(double value);

    // Characters and named objects.
    void startCharacterPos(Character* character, bool gfCheck = false);
    void startCharacterScripts(const std::string& name);
    void addCharacterToList(const std::string& name, int32_t type);
    void addBehindGF(const rt::Ref<OrbBasic>& object);
    void addBehindBF(const rt::Ref<OrbBasic>& object);
    void addBehindDad(const rt::Ref<OrbBasic>& object);
    rt::Value getLuaObject(const std::string& tag);

    // Set-up and HUD.
    void create() override;
    void reloadHealthBarColors();

    // Input.
    void onKeyPress(int32_t keyCode);
    void onKeyRelease(int32_t keyCode);
    static int32_t getKeyFromEvent(const rt::Ref<rt::Array>& arr, int32_t key);
    void keyPressed(int32_t key);
    void keyReleased(int32_t key);
    void keysCheck();
    static int32_t sortHitNotes(Note* a, Note* b);

    // Note removal, receptor flashes and splashes.
    void invalidateNote(Note* note);
    // The receptor of the lane on the player's or the opponent's side; null when there is none or
    // a script broke it.
    StrumNote* laneStrum(bool player, int32_t lane) const;
    void strumPlayAnim(bool isDad, int32_t id, double time);
    void spawnNoteSplashOnNote(Note* note);
    void spawnNoteSplash(double x = 0, double y = 0, int32_t data = 0, Note* note = nullptr, StrumNote* strum = nullptr);

    // Frame update, clock and vocal sync.
    void update(double elapsed) override;
    void setSongTime(double time);
    void resyncVocals();

    // Camera.
    void moveCameraSection(std::optional<int32_t> section = std::nullopt);
    void moveCamera(bool isDad);
    void moveCameraToGirlfriend();
    void tweenCamIn();

    // Chart to notes.
    void generateSong();
    void generateStaticArrows(int32_t player);
    static int32_t sortByTime(const rt::Value& a, const rt::Value& b);
    void clearNotesBefore(double time);
    void KillNotes();

    // Song end.
    void finishSong(bool ignoreNoteOffset = false);
    bool endSong();

    // Beat-driven actions.
    void stepHit() override;
    void beatHit() override;
    void sectionHit() override;
    void characterBopper(int32_t beat);
    void playerDance();

    // Hits and misses.
    void goodNoteHit(Note* note);
    void opponentNoteHit(Note* note);
    void noteMiss(Note* note);
    void noteMissPress(int32_t direction = 1);
    void noteMissCommon(int32_t direction, Note* note = nullptr);

    // Judgement, rating and score text.
    void popUpScore(Note* note);
    void cachePopUpScore();
    void RecalculateRating(bool badHit = false, bool scoreBop = true);
    void doScoreBop();

    // Countdown and song start.
    bool startCountdown();
    void cacheCountdown();
    rt::Ref<OrbSprite> createCountdownSprite(const std::string& image, bool antialias);
    void startSong();

    // Chart events.
    void makeEvent(const rt::Value& event, int32_t i);
    void eventPushed(const rt::Ref<QueuedEvent>& event);
    void eventPushedUnique(const rt::Ref<QueuedEvent>& event);
    double eventEarlyTrigger(const rt::Ref<QueuedEvent>& event);
    void checkEventNote();
    void triggerEvent(const std::string& eventName, const std::string& value1, const std::string& value2,
                      double strumTime);

    // Script hooks. With no script loaded a call answers the continue marker without building
    // its argument list.
    rt::Value callOnScripts(const std::string& funcName, std::initializer_list<rt::Value> args = {},
                            bool ignoreStopMarkers = false);
    rt::Value callOnLuas(const std::string& funcName, std::initializer_list<rt::Value> args = {},
                         bool ignoreStopMarkers = false);
    rt::Value callOnHScript(const std::string& funcName, std::initializer_list<rt::Value> args = {},
                            bool ignoreStopMarkers = false);
    // The by-name forms, with argument, exclusion and excluded-answer lists.
    rt::Value callOnScriptsWith(const std::string& funcName, const rt::Ref<rt::Array>& args, bool ignoreStopMarkers,
                                const rt::Ref<rt::Array>& excludedScripts, const rt::Ref<rt::Array>& excludedValues);
    rt::Value callOnLuasWith(const std::string& funcName, const rt::Ref<rt::Array>& args, bool ignoreStopMarkers,
                             const rt::Ref<rt::Array>& excludedScripts, const rt::Ref<rt::Array>& excludedValues);
    rt::Value callOnHScriptWith(const std::string& funcName, const rt::Ref<rt::Array>& args, bool ignoreStopMarkers,
                                const rt::Ref<rt::Array>& excludedScripts, const rt::Ref<rt::Array>& excludedValues);
    void setOnScripts(const std::string& varName, const rt::Value& value,
                      const rt::Ref<rt::Array>& excludedScripts = nullptr);
    void setOnLuas(const std::string& varName, const rt::Value& value,
                   const rt::Ref<rt::Array>& excludedScripts = nullptr);
    void setOnHScript(const std::string& varName, const rt::Value& value,
                      const rt::Ref<rt::Array>& excludedScripts = nullptr);
    void addTextToDebug(const std::string& text, uint32_t color);

    // Script and shader loading. The two starters take a relative path, extension included, and
    // answer whether a new script was started.
    bool startLuasNamed(const std::string& path);
    bool startHScriptsNamed(const std::string& path);
    void initHScript(const std::string& path);
    bool initLuaShader(const std::string& shaderName, int32_t glslVersion = 120);
    rt::Ref<ErrorHandledRuntimeShader> createRuntimeShader(const std::string& shaderName);
    // Whether a name taken from chart data may become part of a script path: no folder
    // separator and no "..".
    static bool isPlainScriptName(const std::string& name);

    // Pause, focus, sub-states and destruction.
    // Freezes the song (camera, music, vocals, the player's receptors) and opens the pause menu.
    void openPauseMenu();
    // Stops the song and switches to the chart editor: a play test's own, with the work it kept,
    // else a new one on the chart.
    void openChartEditor();
    // A play test's way out of the song (the pause menu's exit, a game over's, a script's): as
    // `openChartEditor`; false, doing nothing, when the song is no play test of the chart editor.
    bool backToChartEditor();
    // Stops the song and switches to the character editor for the chart's opponent, which
    // returns here when left.
    void openCharacterEditor();
    // The menu a song is left for: a new story menu in story mode, else a new song selection.
    static NextState songMenu();
    void openSubState(rt::Ref<OrbSubState> subState) override;
    void closeSubState() override;
    void onFocus() override;
    void onFocusLost() override;
    void resetRPC(bool showTime = false);
    void destroy() override;
    // With scripts started here: the objects of this state, its stages and the sub-states over
    // it that a script broke or took away, found through what each remembered (DamageRepair):
    // each is put back, made again or left out of its group where it can be, and the script log
    // and the console say which. Nothing mended: false.
    bool repairScriptDamage(const rt::Error& failure) override;
    // The song ends (its sounds stop, none of it runs again) and the game leaves for the menu the
    // song came from, which shows the error; the script log and the console get it too. The save
    // is left as it was.
    NextState leaveAfterFailure(const rt::Error& failure) override;
    bool runsScripts() override;
    // Remembers what `owner` holds in its object-valued fields now, for `repairScriptDamage`:
    // this state, one of its stages, or a sub-state over it (which calls it once made).
    void rememberOwned(rt::Object& owner);

    // Dialogue at the song's edges. Opens the dialogue box over `dialogueData` (a record whose
    // "dialogue" array holds the lines) unless one is open; when it closes, the song ends if it
    // was ending when the box opened, else the countdown starts. No lines: the song goes on.
    void startDialogue(const rt::Value& dialogueData, const std::string& musicName = "");
    // Counts the line and tells the scripts ("onNextDialogue").
    void startNextDialogue();
    // Tells the scripts that a line's typing was cut short ("onSkipDialogue").
    void skipDialogue();

    // Videos at the song's edges.
    // Ends the song when it is ending, else starts the countdown.
    void startAndEnd();
    // The video of that name, before or after the song (held in cutscene mode until it ends or is
    // skipped) or over the running song; null when the file does not exist, in which case a video
    // meant before or after the song goes on at once.
    rt::Ref<VideoSprite> startVideo(const std::string& videoName, bool midSong = false, bool skippable = true,
                                    bool looping = false, bool playNow = true);

    // Death check and achievements.
    bool doDeathCheck(bool skipHealthCheck = false);
    void checkForAchievement(const rt::Ref<rt::Array>& names);

private:
    // A script was started in this state; scripts may empty the lists that hold them.
    bool scriptsStarted_ = false;
    // Starts the Lua script of that file.
    void startLua(const std::string& file);
    // Every Lua and HScript file of each copy of the folder, in listing order.
    void startScriptsIn(const std::string& folder);
    // What this state, its stages and the sub-states over it held, one entry per owner.
    std::vector<OwnedObjects> owned_;
    // The entries of the owners that are still this state's; the others are let go of.
    std::vector<OwnedObjects*> currentOwners();
    // How scripts reach the owner from this state ("", "stages[0]", "subState"); none for one
    // that is not this state's now.
    std::optional<std::string> ownerName(const rt::Object& owner) const;
    // What the callbacks the state hands to sounds, timers, tweens, cutscenes and scripts reach it
    // through; cut when the state is destroyed, so a late call does nothing.
    rt::Ref<OwnerLink<PlayState>> _link = rt::make<OwnerLink<PlayState>>(this);
    rt::Ref<platform::EventListener> keyDownListener_;
    rt::Ref<platform::EventListener> keyUpListener_;
    // The countdown tick counter, belonging to the running countdown timer.
    int32_t countdownTick_ = 0;
    // The whole seconds the time text shows, so that it is redrawn only when they change.
    int32_t shownSeconds_ = -1;

    void installReplaceableSteps();
    // Freezes the song on the way out to an editor: music stopped, vocals paused, no resync.
    void stopForEditor();
    void switchToChartEditor(const rt::Ref<ChartingState>& editor);
    void buildTimeDisplay();
    void buildHealthDisplay();
    void countdownTick(OrbTimer* timer);
    void updateSongClock(double elapsed);
    void spawnDueNotes();
    void updateNotes();
    void addSustainPieces(Note* head, double stepLength, bool playerSide);
    // The chart's tempo: a tempo that is not a number from 1 to 10000 is reported and replaced in
    // the chart by 100, so that every later reader finds a playable one.
    double chartTempo();
    // Where the chart's sections end, in milliseconds, at the tempo map of the song.
    double chartLength() const;
    // The chart's "offset" of the music in milliseconds: one that is not a number within an hour
    // either way is reported and replaced in the chart by 0.
    double chartOffset();
    // Queues the events of a list of chart entries [time, [[name, value1, value2], ...]] from
    // `file`; entries of another shape are reported and skipped.
    void makeEvents(const rt::Value& entries, const std::string& file);
    // The character of the lane's sing animation plays it (held pieces keep their hold pose).
    void singNote(Character* character, Note* note);
    // Stops the song's sounds and opens the game-over screen for the player character.
    void openGameOver();
    // Every judgement sprite made so far. One whose fade has ended, or that a hit without combo
    // stacking cleared away, lies dead here and shows a later hit's judgement in place of a new
    // sprite. The group is never updated nor drawn.
    rt::Ref<OrbTypedGroup<OrbSprite>> judgementSprites_ = rt::make<OrbTypedGroup<OrbSprite>>();
    // Every note the chart was turned into, destroyed with the state wherever a script left it:
    // notes hold their neighbours (a first note itself), so one a script only let go of (from
    // `unspawnNotes`, from the members of `notes`) would never be freed.
    std::vector<rt::Ref<Note>> songNotes_;
    // Lays aside enough judgement sprites for the chart's densest stretch of player notes, so
    // that hits take spares instead of making sprites.
    void layAsideJudgementSprites();
    // A judgement sprite showing the image, centred and at rest, as a new one would be.
    rt::Ref<OrbSprite> judgementSprite(const rt::Ref<OrbGraphic>& image, bool smooth);
    // Takes the sprite out of `comboGroup` and lays it aside for a later hit.
    void retireJudgement(OrbSprite* sprite);
    // Clears away every judgement on screen: the sprites of `comboGroup` that scripts put there
    // are destroyed, the judgement sprites stop fading and are laid aside.
    void clearJudgements();
    // Records of the judgement fades, made with the first hit and kept so that a hit builds none:
    // the fades' end values, and the options of the rating's fade, of a digit's (which lays the
    // digit aside when it ends) and of the "combo" sprite's (which lays it and its hit's rating
    // aside).
    rt::Value judgementFadeEnd_, ratingFadeOptions_, digitFadeOptions_, comboFadeOptions_;
    // The rating sprite of each "combo" sprite still fading.
    std::vector<std::pair<OrbSprite*, rt::Ref<OrbSprite>>> ratingOfCombo_;
    void makeJudgementFades();
    // Fades the sprite's alpha to 0 over 0.2 s after `beats` beats, both scaled by the playback rate.
    void fadeJudgement(OrbSprite* sprite, const rt::Value& options, double beats);
    std::string presenceState() const;
    std::string presenceIcon() const;
    // Why the song's instrumental is missing, shown as the song starts: such a song ends as it
    // begins and never counts as played (no score, achievement or week completed).
    std::optional<std::string> audioMissing_;
};
