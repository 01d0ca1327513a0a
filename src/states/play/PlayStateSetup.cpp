// Building a song: modifiers, cameras, stage, characters, HUD, notes, camera start, the start
// callback and the keyboard listeners.

#include <algorithm>
#include <filesystem>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/DataCheck.h"
#include "backend/Difficulty.h"
#include "backend/GameFiles.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "backend/TextUtil.h"
#include "backend/WeekData.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "platform/display/Stage.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/BoundedSort.h"
#include "runtime/Function.h"
#include "states/PlayState.h"
#include "states/stages/StageRegistry.h"
#include "substates/GameOverSubstate.h"
#include "substates/PauseSubState.h"
#include "vorpalua/GroobaLua.h"

namespace {

// Element `index` of a list entry of the record as a number; 0 when missing.
double listNumber(const rt::Value& record, const char* entry, int32_t index) {
    const rt::Array* list = rt::getField(record, entry).asArray();
    return list ? list->get(index).toFloat() : 0;
}

// The record's [x, y] list, [0, 0] when absent.
rt::Ref<rt::Array> offsetList(const rt::Value& record, const char* entry) {
    // Builds a new array from the list's items, so changing an offset later does not write into
    // the stage record.
    if (const rt::Array* list = rt::getField(record, entry).asArray()) return rt::make<rt::Array>(list->items);
    return rt::make<rt::Array>(std::initializer_list<rt::Value>{0, 0});
}

// A function value answering a field of the state, for the bars.
rt::Value fieldReader(const double* field) {
    // The pointer is read again at each call, so a bar follows the live field without being told
    // of changes. The field must therefore outlive the function; both uses in this file pass
    // members of the state that owns the bar.
    return rt::makeFunction("barValue", 0, [field](std::span<const rt::Value>) { return rt::Value(*field); });
}

void styleText(OrbText& text, int32_t size, double borderSize) {
    text.setFormat(Paths::font("vcr.ttf"), size, 0xFFFFFFFF, std::string("center"), OrbTextBorderStyle::OUTLINE,
                   0xFF000000);
    text.scrollFactor->set(0, 0);
    text.set_borderSize(borderSize);
}

}  // namespace

// Paths are built by plain joining, so `folder` has to end in a slash. A script name found in two
// directories is started from both, in the order the directories are returned.
void PlayState::startScriptsIn(const std::string& folder) {
    for (const std::string& found : Mods::directoriesWithFile(Paths::getSharedPath(), folder))
        for (const std::string& name : GameFiles::listDirectory(found)) {
            // Lower case serves the extension test alone, so "Intro.LUA" counts as Lua but is
            // opened under its real name.
            const std::string lower = TextUtil::toLower(name);
            if (lower.ends_with(".lua")) startLua(found + name);
            if (lower.ends_with(".hx")) initHScript(found + name);
        }
}

void PlayState::create() {
    // Without a chart there is no song to build; the state stays an empty beat-aware state.
    if (SONG.isNull()) {
        MusicBeatState::create();
        return;
    }
    _lastLoadedModDirectory = Mods::currentModDirectory;
    Paths::clearStoredMemory();
    // A one-shot request: the fuller clearing and the phrase reload happen for this song, then the
    // flag is dropped so the next song starts without them.
    if (nextReloadAll) {
        Paths::clearUnusedMemory();
        Language::reloadPhrases();
    }
    nextReloadAll = false;

    // Callbacks hold this link instead of `this`. One that fires after the state is gone finds a
    // null target and does nothing, where a raw pointer would dangle. The keyboard listeners below
    // share the same link.
    const rt::Ref<OwnerLink<PlayState>> link = _link;
    startCallback = rt::makeFunction("startCountdown", 0, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        if (!self) return rt::Value();
        return rt::Value(self->startCountdown());
    });
    endCallback = rt::makeFunction("endSong", 0, [link](std::span<const rt::Value>) {
        PlayState* self = link->target;
        return self ? rt::Value(self->endSong()) : rt::Value();
    });
    instance = this;
    // Cleared so a name from an earlier song does not linger. A stage or script that sets it
    // during the build wins over the player's pause music preference when music is preloaded near
    // the end.
    PauseSubState::songName = std::nullopt;
    set_playbackRate(ClientPrefs::getGameplaySetting("songspeed").toFloat());
    keysArray = rt::make<rt::Array>(std::initializer_list<rt::Value>{"note_left", "note_down", "note_up", "note_right"});
    if (OrbG::sound->music) OrbG::sound->music->stop();
    healthGain = ClientPrefs::getGameplaySetting("healthgain").toFloat();
    healthLoss = ClientPrefs::getGameplaySetting("healthloss").toFloat();
    instakillOnMiss = ClientPrefs::getGameplaySetting("instakill").toBool();
    practiceMode = ClientPrefs::getGameplaySetting("practice").toBool();
    cpuControlled = ClientPrefs::getGameplaySetting("botplay").toBool();
    guitarHeroSustains = ClientPrefs::data->guitarHeroSustains;

    camGame = initVorpaCamera();
    camHUD = rt::make<OrbCamera>();
    camOther = rt::make<OrbCamera>();
    // Clears the top byte, the alpha: 0xFF000000 becomes 0x00000000. With an opaque background
    // these two cameras would cover the game camera beneath them.
    camHUD->bgColor &= 0x00FFFFFF;
    camOther->bgColor &= 0x00FFFFFF;
    OrbG::cameras->add(camHUD, false);
    OrbG::cameras->add(camOther, false);
    persistentUpdate = true;
    persistentDraw = true;

    const double tempo = chartTempo();
    Conductor::mapBPMChanges(SONG);
    Conductor::set_bpm(tempo);
    storyDifficultyText = Difficulty::getString(storyDifficulty);
    // The week is looked up in story mode alone. If none is found, the text is just "Story Mode: "
    // with no name after it.
    const rt::Ref<WeekData> week = isStoryMode ? WeekData::getCurrentWeek() : nullptr;
    detailsText = isStoryMode ? "Story Mode: " + (week ? week->weekName.value_or("") : std::string()) : "Freeplay";
    detailsPausedText = "Paused - " + detailsText;
    GameOverSubstate::resetVariables();
    songName = Paths::formatToSongPath(rt::getField(SONG, "song").toString());

    // Stage.
    if (rt::getField(SONG, "stage").toString().empty() || rt::getField(SONG, "stage").isNull())
        rt::setField(SONG, "stage", StageData::vanillaSongStage(Paths::formatToSongPath(Song::loadedSongName.value_or(""))));
    // Read back after the fallback above, which writes the chosen stage into SONG itself, so later
    // readers of the chart see the same name.
    curStage = rt::getField(SONG, "stage").toString();
    const rt::Value stageData = StageData::readStageFile(curStage);
    const rt::Value defaults = rt::Value(StageData::dummy());
    // A stage file without one of the position lists takes the default record's.
    const std::string stageFile = "stages/" + curStage + ".json";
    // Places beyond a million pixels, or not numbers, are no places on any screen.
    constexpr double kFarthest = 1e6;
    // The stage file or the default record is chosen by whole list, not by element. The default's
    // element at the same index is also handed over as the fallback for a number that is not
    // accepted, so one bad coordinate does not discard the other.
    const auto positionOf = [&](const char* entry, int32_t index) {
        const bool given = rt::getField(stageData, entry).asArray();
        const double place = listNumber(given ? stageData : defaults, entry, index);
        return DataCheck::number(rt::Value(place), listNumber(defaults, entry, index), -kFarthest, kFarthest, stageFile,
                                 std::string(entry) + "[" + std::to_string(index) + "]");
    };
    defaultCamZoom = DataCheck::number(rt::getField(stageData, "defaultZoom"), 0.9, 0.01, 100, stageFile, "defaultZoom");
    // Sets a base style first, then lets the file override it. A `stageUI` text that is not blank
    // beats `isPixelStage`, which counts only when that text is missing, blank or not a string.
    set_stageUI("normal");
    const rt::Value stageStyle = rt::getField(stageData, "stageUI");
    if (stageStyle.isString() && !TextUtil::trim(stageStyle.toString()).empty()) set_stageUI(stageStyle.toString());
    else if (rt::getField(stageData, "isPixelStage").toBool()) set_stageUI("pixel");
    BF_X = positionOf("boyfriend", 0);
    BF_Y = positionOf("boyfriend", 1);
    GF_X = positionOf("girlfriend", 0);
    GF_Y = positionOf("girlfriend", 1);
    DAD_X = positionOf("opponent", 0);
    DAD_Y = positionOf("opponent", 1);
    // The fallback is the speed the state already holds, so a stage file without this entry
    // changes nothing.
    cameraSpeed = DataCheck::number(rt::getField(stageData, "camera_speed"), cameraSpeed, 0, 1000, stageFile, "camera_speed");
    boyfriendCameraOffset = offsetList(stageData, "camera_boyfriend");
    opponentCameraOffset = offsetList(stageData, "camera_opponent");
    girlfriendCameraOffset = offsetList(stageData, "camera_girlfriend");
    boyfriendGroup = rt::make<OrbTypedSpriteGroup>(BF_X, BF_Y);
    dadGroup = rt::make<OrbTypedSpriteGroup>(DAD_X, DAD_Y);
    gfGroup = rt::make<OrbTypedSpriteGroup>(GF_X, GF_Y);
    StageRegistry::build(curStage);
    // Asked after the stage is built, so a UI style set during that build is taken into account
    // too.
    if (get_isPixelStage()) introSoundsSuffix = "-pixel";
    luaDebugGroup = rt::make<OrbGroup>();
    luaDebugGroup->set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camOther)}));
    add(luaDebugGroup.get());

    // Characters.
    const bool hideGirlfriend = rt::getField(stageData, "hide_girlfriend").toBool();
    // With the girlfriend hidden, `gf` stays null while `gfGroup` still exists. Code further down
    // must test `gf` before using it, as the camera start and the script loop do.
    if (!hideGirlfriend) {
        if (rt::getField(SONG, "gfVersion").toString().empty() || rt::getField(SONG, "gfVersion").isNull())
            rt::setField(SONG, "gfVersion", "gf");
        gf = rt::make<Character>(0, 0, rt::getField(SONG, "gfVersion").toString());
        startCharacterPos(gf.get());
        gfGroup->scrollFactor->set(0.95, 0.95);
        gfGroup->add(gf.get());
    }
    dad = rt::make<Character>(0, 0, rt::getField(SONG, "player2").toString());
    startCharacterPos(dad.get(), true);
    dadGroup->add(dad.get());
    boyfriend = rt::make<Character>(0, 0, rt::getField(SONG, "player1").toString(), true);
    startCharacterPos(boyfriend.get());
    boyfriendGroup->add(boyfriend.get());

    const rt::Ref<rt::Array> objects(rt::getField(stageData, "objects").as<rt::Array>());
    // A stage with an object list decides where the character groups sit among its objects, so
    // they are not added here as well. Objects whose names are not reserved become script
    // variables.
    if (objects && objects->length() > 0) {
        const rt::Ref<rt::StringMap> built = StageData::addObjectsToState(
            objects, hideGirlfriend ? nullptr : rt::Ref<OrbSprite>(gfGroup), dadGroup, boyfriendGroup, rt::Value(this));
        for (const auto& [name, object] : built->entries())
            if (std::find(StageData::reservedNames->items.begin(), StageData::reservedNames->items.end(), rt::Value(name)) ==
                StageData::reservedNames->items.end())
                variables->set(name, object);
    } else {
        // Added from back to front: girlfriend, opponent, then player. A hidden girlfriend just
        // leaves an empty group.
        add(gfGroup.get());
        add(dadGroup.get());
        add(boyfriendGroup.get());
    }
    // Stage and characters exist by now, but the HUD groups, notes and camera target are made
    // further down, so code run while these scripts load cannot count on them.
    startScriptsIn("scripts/");

    // The camera starts at the girlfriend's midpoint plus both offsets. With a stage offset of [0,
    // 50], a midpoint of (700, 400) and a character offset of [10, -20], that gives (710, 430).
    // Without her, the stage offset alone is used.
    double startX = girlfriendCameraOffset->get(0).toFloat();
    double startY = girlfriendCameraOffset->get(1).toFloat();
    if (gf) {
        const rt::Ref<OrbBasePoint> mid = gf->getGraphicMidpoint();
        startX += mid->x + gf->cameraPosition->get(0).toFloat();
        startY += mid->y + gf->cameraPosition->get(1).toFloat();
        // Hands the borrowed point back, so `mid` must not be read after this.
        mid->put();
    }
    // A test for names starting with "gf". Such an opponent takes the girlfriend's place on stage,
    // and her own sprite is hidden so the two do not overlap. The camera start was already worked
    // out from `gf` above.
    if (dad->curCharacter.rfind("gf", 0) == 0) {
        dad->setPosition(GF_X, GF_Y);
        if (gf) gf->set_visible(false);
    }
    // The stage name comes from the chart and is joined into a file path, so it is used for
    // scripts only if `isPlainScriptName` accepts it. Note type, event and song names get the same
    // test below.
    if (isPlainScriptName(curStage)) {
        startLuasNamed("stages/" + curStage + ".lua");
        startHScriptsNamed("stages/" + curStage + ".hx");
    }
    for (const Character* character : {gf.get(), dad.get(), boyfriend.get()})
        if (character) startCharacterScripts(character->curCharacter);

    // HUD and notes.
    uiGroup = rt::make<OrbTypedSpriteGroup>();
    comboGroup = rt::make<OrbTypedSpriteGroup>();
    noteGroup = rt::make<OrbGroup>();
    // The adding order is the drawing order: combo sprites lowest, then the HUD, with notes on
    // top.
    add(comboGroup.get());
    add(uiGroup.get());
    add(noteGroup.get());
    // Starts the clock five beats early. With a crochet of 500 ms and no offset, the position
    // begins at -2500.
    Conductor::songPosition = Conductor::offset - 5 * Conductor::crochet;
    // Needs `uiGroup` and `noteGroup`, and puts the strum line into the latter. The splash group
    // is added after the song is generated, so splashes draw above the strums.
    buildTimeDisplay();
    generateSong();
    noteGroup->add(grpNoteSplashes.get());

    camFollow = rt::make<OrbObject>();
    camFollow->setPosition(startX, startY);
    // In story mode `endSong` leaves the last song's camera target here, so the view carries on
    // from where it was instead of jumping. It is taken once and cleared, so a later song does not
    // inherit it.
    if (prevCamFollow) {
        camFollow = prevCamFollow;
        prevCamFollow = nullptr;
    }
    add(camFollow.get());
    OrbG::camera->follow(camFollow, OrbCameraFollowStyle::LOCKON, 0);
    OrbG::camera->set_zoom(defaultCamZoom);
    OrbG::camera->snapToTarget();
    OrbG::worldBounds->set(0, 0, OrbG::width, OrbG::height);
    moveCameraSection();

    // Reads the icons and colours of `boyfriend` and `dad`, so both must exist. It also assigns
    // the HUD camera to all three groups, including the time display added earlier.
    buildHealthDisplay();
    // Until this is cleared, `endSong` charges no health for notes left unplayed.
    startingSong = true;

    const auto startEach = [this](const char* folder, const rt::Ref<rt::Array>& names, const char* extension) {
        for (const rt::Value& entry : names->items) {
            const std::string name = entry.toString();
            if (!isPlainScriptName(name)) continue;
            // Wrapping one side in a string_view compares the text; two plain `const char*` values
            // would compare addresses.
            if (extension == std::string_view(".lua")) startLuasNamed(folder + name + extension);
            else startHScriptsNamed(folder + name + extension);
        }
    };
    startEach("custom_notetypes/", noteTypes, ".lua");
    startEach("custom_events/", eventsPushed, ".lua");
    startEach("custom_notetypes/", noteTypes, ".hx");
    startEach("custom_events/", eventsPushed, ".hx");
    // The name lists served the script loading above and are released here, so nothing later may
    // read them without a null check.
    noteTypes = nullptr;
    eventsPushed = nullptr;
    if (isPlainScriptName(songName)) startScriptsIn("data/" + songName + "/");

    if (eventNotes->length() > 0) {
        // Each event moves forward by its own lead time, which can change the order: events at
        // 1000 and 1200 with leads of 0 and 300 end up at 1000 and 900. Hence the sort that
        // follows.
        for (const rt::Value& entry : eventNotes->items)
            if (QueuedEvent* event = entry.as<QueuedEvent>()) event->strumTime -= eventEarlyTrigger(rt::Ref<QueuedEvent>(event));
        const rt::Ref<rt::Array> events = eventNotes;
        // `sortByTime` gives a three-way result, while the sort wants a "comes before" answer, so
        // a negative result becomes true.
        rt::boundedSort(events->items, [](const rt::Value& a, const rt::Value& b) { return sortByTime(a, b) < 0; });
    }
    // Goes through the field rather than calling `startCountdown` directly, so a callback replaced
    // by a stage or script during the build is the one that runs.
    rt::callValue(startCallback);
    RecalculateRating(false, false);

    // Keys are connected only after the notes, HUD and characters exist, so a press cannot reach a
    // half-built song.
    keyDownListener_ = platform::EventListener::make([link](platform::Event& event) {
        if (PlayState* self = link->target) self->onKeyPress(static_cast<platform::KeyboardEvent&>(event).keyCode);
    });
    keyUpListener_ = platform::EventListener::make([link](platform::Event& event) {
        if (PlayState* self = link->target) self->onKeyRelease(static_cast<platform::KeyboardEvent&>(event).keyCode);
    });
    if (platform::Stage* stage = OrbG::get_stage()) {
        stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, keyDownListener_);
        stage->addEventListener(platform::KeyboardEvent::KEY_UP, keyUpListener_);
    }

    // These calls ignore their results: they load sounds, images and music ahead of time, so the
    // first use does not stall play.
    if (ClientPrefs::data->hitsoundVolume > 0) Paths::sound("hitsound");
    if (!ClientPrefs::data->ghostTapping)
        for (int32_t i = 1; i <= 3; ++i) Paths::sound("missnote" + std::to_string(i));
    Paths::image("alphabet");
    const std::string pauseMusic = Paths::formatToSongPath(ClientPrefs::data->pauseMusic.value_or(""));
    // A name set on the pause menu during the build comes first. Otherwise the preference decides,
    // and "none" loads nothing.
    if (PauseSubState::songName) Paths::music(*PauseSubState::songName);
    else if (pauseMusic != "none") Paths::music(pauseMusic);

    resetRPC();
    // What scripts may take away from here on.
    rememberOwned(*this);
    stagesFunc([this](BaseStage* stage) { rememberOwned(*stage); });
    // Stages finish their late setup before scripts hear `onCreatePost`, so scripts can change
    // what the stages made.
    stagesFunc([](BaseStage* stage) { stage->createPost(); });
    callOnScripts("onCreatePost");
    auto splash = rt::make<NoteSplash>();
    grpNoteSplashes->add(splash.get());
    // Nearly invisible but not zero, so the splash can still be drawn once and have its graphics
    // ready before the first real hit.
    splash->set_alpha(0.000001);
    MusicBeatState::create();
    // Clearing comes before the countdown and judgement art is cached; the other way round it
    // could throw out art that was just loaded but not yet shown.
    Paths::clearUnusedMemory();
    cacheCountdown();
    cachePopUpScore();
    layAsideJudgementSprites();
    if (eventNotes->length() == 0) checkEventNote();
    // Recorded a second time to take in whatever `createPost`, `onCreatePost` and the caching
    // steps have added since the first pass.
    rememberOwned(*this);
    stagesFunc([this](BaseStage* stage) { rememberOwned(*stage); });
}

void PlayState::buildTimeDisplay() {
    const std::string barType = ClientPrefs::data->timeBarType.value_or("");
    const bool showTime = barType != "Disabled";
    timeTxt = rt::make<OrbText>(STRUM_X + OrbG::width / 2.0 - 248, 19, 400, std::string(), 32);
    styleText(*timeTxt, 32, 2);
    // Visibility follows the player's option, while zero alpha keeps text and bar unseen until
    // something raises it.
    timeTxt->set_alpha(0);
    updateTime = showTime;
    timeTxt->set_visible(showTime);
    // Must come before the bar is made, because the bar takes its height on screen from the text's
    // `y`.
    if (ClientPrefs::data->downScroll) timeTxt->y = OrbG::height - 44;
    if (barType == "Song Name") timeTxt->set_text(rt::getField(SONG, "song").toString());
    timeBar = rt::make<Bar>(0, timeTxt->y + timeTxt->get_height() / 4, std::string("timeBar"), fieldReader(&songPercent), 0, 1);
    timeBar->scrollFactor->set(0, 0);
    timeBar->set_x((OrbG::width - timeBar->get_width()) * 0.5);
    timeBar->set_alpha(0);
    timeBar->set_visible(showTime);
    uiGroup->add(timeBar.get());
    uiGroup->add(timeTxt.get());
    noteGroup->add(strumLineNotes.get());
    if (barType == "Song Name") {
        // Shrinks the text after the bar was placed from the size 32 height, so the bar keeps the
        // same position in both modes. The 3 pixels lower the smaller text towards the bar.
        timeTxt->set_size(24);
        timeTxt->y += 3;
    }
}

void PlayState::buildHealthDisplay() {
    const bool downScroll = ClientPrefs::data->downScroll;
    const bool hideHud = ClientPrefs::data->hideHud;
    const double hudAlpha = ClientPrefs::data->healthBarAlpha;
    // Health runs from 0 to 2, so a value of 1 fills half the bar. On a screen 720 high the bar
    // sits at 640.8, or at 79.2 with down scroll.
    healthBar = rt::make<Bar>(0, OrbG::height * (downScroll ? 0.11 : 0.89), std::string("healthBar"),
                              fieldReader(&health), 0, 2);
    healthBar->set_x((OrbG::width - healthBar->get_width()) * 0.5);
    healthBar->set_leftToRight(false);
    healthBar->scrollFactor->set(0, 0);
    healthBar->set_visible(!hideHud);
    healthBar->set_alpha(hudAlpha);
    // Has to follow the assignment of `healthBar`, since the method returns at once while any of
    // its three objects is missing.
    reloadHealthBarColors();
    uiGroup->add(healthBar.get());

    iconP1 = rt::make<HealthIcon>(boyfriend->healthIcon, true);
    iconP2 = rt::make<HealthIcon>(dad->healthIcon, false);
    for (HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
        icon->y = healthBar->y - 75;
        icon->set_visible(!hideHud);
        icon->set_alpha(hudAlpha);
        uiGroup->add(icon);
    }

    scoreTxt = rt::make<OrbText>(0, healthBar->y + 40, OrbG::width, std::string(), 20);
    styleText(*scoreTxt, 20, 1.25);
    scoreTxt->set_visible(!hideHud);
    uiGroup->add(scoreTxt.get());

    std::string botplayText = Language::getPhrase("Botplay", "Botplay");
    // The cast to unsigned char matters: `toupper` is undefined for negative values, which bytes
    // of translated text can be where char is signed.
    std::transform(botplayText.begin(), botplayText.end(), botplayText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    botplayTxt = rt::make<OrbText>(400, healthBar->y - 90, OrbG::width - 800, botplayText, 32);
    styleText(*botplayTxt, 32, 1.25);
    botplayTxt->set_visible(cpuControlled);
    uiGroup->add(botplayTxt.get());
    // With down scroll the bar is near the top, and 90 pixels above it would be off screen (79.2 -
    // 90 = -10.8 at a height of 720), so the text goes below instead.
    if (downScroll) botplayTxt->y = healthBar->y + 70;

    // Makes a fresh array per call, so the groups do not share one camera list and changing one
    // leaves the others alone.
    const auto hudOnly = [this] { return rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(camHUD)}); };
    uiGroup->set_cameras(hudOnly());
    noteGroup->set_cameras(hudOnly());
    comboGroup->set_cameras(hudOnly());
}

void PlayState::reloadHealthBarColors() {
    if (!healthBar || !dad || !boyfriend) return;
    const auto colorOf = [](const Character& character) {
        // Clamping keeps each channel within its own byte. A colour of [300, -5, 16] becomes 255,
        // 0, 16 and packs to 0xFFFF0010; unclamped, 300 would spill into the alpha bits.
        const auto component = [&](int32_t i) {
            return static_cast<uint32_t>(std::clamp(character.healthColorArray->get(i).toInt(), 0, 255));
        };
        return 0xFF000000u | component(0) << 16 | component(1) << 8 | component(2);
    };
    healthBar->setColors(colorOf(*dad), colorOf(*boyfriend));
}
