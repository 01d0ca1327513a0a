/*
 * Builds the chart editor's screen, answers its interface events and takes it all down again.
 * Creation follows a strict order: settings are read first, then the grids, the sprites placed by
 * them, the boxes and their pages, and last the music, notes and drop-down lists that fill those
 * pages. Box positions and other choices live in one save record, read at creation and written
 * again from events. A preview opens as a sub-state that hides the boxes, and closing it brings
 * them back. Taking the editor down destroys note sprites wherever they are still held, including
 * the undo history.
 */
#include <algorithm>
#include <iostream>
#include <utility>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/Difficulty.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "objects/HealthIcon.h"
#include "objects/Note.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbSpriteUtil.h"
#include "runtime/BoundedSort.h"
#include "runtime/ClassInfo.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"
#include "runtime/Error.h"
#include "states/editors/chart/ChartSprites.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/chart/EditorPlayState.h"

namespace {

// create() joins these into the help text, where an empty entry becomes a blank line between
// groups. Adding lines makes the text taller, so the font size chosen there must still let it fit.
const char* const kHelpLines[] = {
    "W/S/Mouse Wheel - Move Conductor's Time",
    "A/D - Change Sections",
    "Q/E - Decrease/Increase Note Sustain Length",
    "Hold Shift/Alt to Increase/Decrease move by 4x",
    "",
    "F12 - Preview Chart",
    "Enter - Playtest Chart",
    "Space - Stop/Resume song",
    "",
    "Alt + Click - Select Note(s)",
    "Shift + Click - Select/Unselect Note(s)",
    "Right Click - Selection Box",
    "",
    "R - Reset Section",
    "Shift + R - Go Back to the Start of the Song",
    "Z/X - Zoom in/out",
    "Left/Right - Change Snap",
    "Left Bracket / Right Bracket - Change Song Playback Rate",
    "ALT + Left Bracket / Right Bracket - Reset Song Playback Rate",
    "",
    "Ctrl + Z - Undo",
    "Ctrl + Y - Redo",
    "Ctrl + X - Cut Selected Notes",
    "Ctrl + C - Copy Selected Notes",
    "Ctrl + V - Paste Copied Notes",
    "Ctrl + A - Select all in current Section",
    "Ctrl + S - Quicksave",
};

rt::Ref<rt::Array> names(std::initializer_list<const char*> items) {
    const auto list = rt::make<rt::Array>();
    for (const char* item : items) list->push(std::string(item));
    return list;
}

bool endsWith(const std::string& text, const std::string& end) {
    // The length is compared first, because a longer ending would make the subtraction wrap around
    // and compare throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The empty entry and the characters' death variants.
bool isDeathVariant(const std::string& name) {
    return name.empty() || endsWith(name, "-dead") || endsWith(name, "-death");
}

// A scroll factor of 0 on both axes keeps the object in its place on screen while the camera
// scrolls.
void fixed(OrbObject& object) { object.scrollFactor->set(0, 0); }

// [x, y] of a settings list with at least two elements.
bool storedPosition(const rt::Value& data, const char* key, double& x, double& y) {
    // On a missing or short list, x and y keep the values the caller gave them.
    const rt::Array* list = data.isNull() ? nullptr : rt::getField(data, key).asArray();
    if (!list || list->length() < 2) return false;
    x = list->get(0).toFloat();
    y = list->get(1).toFloat();
    return true;
}

// A settings list of two colour texts, written with its default when absent or shorter.
void ensureColorPair(const rt::Value& data, const char* key, const char* first, const char* second) {
    const rt::Value stored = rt::getField(data, key);
    const rt::Array* list = stored.asArray();
    // A stored value that is neither null nor a list is left alone rather than overwritten, as is
    // a list with more than two entries.
    const bool readable = stored.isNull() || list;
    if (readable && (!list || list->length() < 2)) rt::setField(data, key, names({first, second}));
}

}  // namespace

void ChartingState::create() {
    // An empty difficulty list is filled with a copy of the defaults, so later changes to it leave
    // the default list as it was.
    if (!Difficulty::list || Difficulty::list->length() == 0)
        Difficulty::list = rt::make<rt::Array>(Difficulty::defaultList ? Difficulty::defaultList->items
                                                                       : std::vector<rt::Value>{});
    // One "not pressed" entry for each element of `keysArray`.
    rt::deref(_keysPressedBuffer).items.resize(static_cast<size_t>(keysArray ? keysArray->length() : 0), false);
    if (_shouldReset) Conductor::songPosition = 0;
    // openSubState reads this flag: while it is false, opening a sub-state stops the song.
    persistentUpdate = false;
    OrbG::mouse->set_visible(true);

    for (const rt::Ref<OrbSound>& track : {vocals, opponentVocals}) {
        OrbG::sound->list->add(track.get());
        // The editor keeps these two tracks and seeks in them again, so they must outlive reaching
        // their end.
        track->autoDestroy = false;
        track->looped = true;
    }
    initVorpaCamera();
    camUI = rt::make<OrbCamera>();
    // A list of its own for every object on the interface camera.
    const auto onUI = [this] { return rt::make<rt::Array>(std::initializer_list<rt::Value>{camUI}); };
    // Clears the top byte, the colour's alpha, so this camera's background does not cover what
    // lies behind it: 0xFF000000 becomes 0x00000000.
    camUI->bgColor = camUI->bgColor & 0x00FFFFFF;
    OrbG::cameras->add(camUI, false);

    chartEditorSave = rt::make<OrbSave>();
    chartEditorSave->bind("chart_editor_data", CoolUtil::getSavePath());
    // A new save holds no data. The record must exist before `data` is taken, since the defaults
    // below are written into it.
    if (chartEditorSave->get_data().isNull()) chartEditorSave->set_data(rt::Value(rt::make<rt::Record>()));
    const rt::Value data = chartEditorSave->get_data();

    bg = rt::make<OrbSprite>();
    bg->loadGraphic(rt::Value(Paths::image("menuDesat")));
    bg->antialiasing = ClientPrefs::data->antialiasing;
    fixed(*bg);
    add(bg.get());

    const auto setting = [&data](const char* key) { return rt::getField(data, key); };
    // Checked against null rather than for truth, so a stored 0 or false is honoured, while a
    // missing key leaves the editor's present value.
    if (!setting("autoSave").isNull()) autoSaveCap = setting("autoSave").toInt();
    if (!setting("backupLimit").isNull()) backupLimit = setting("backupLimit").toInt();
    if (!setting("vortex").isNull()) vortexEnabled = setting("vortex").toBool();
    // The colour defaults are stored before the theme is applied, so the keys are present
    // whichever theme is chosen.
    if (setting("customBgColor").isNull()) rt::setField(data, "customBgColor", std::string("303030"));
    ensureColorPair(data, "customGridColors", "DFDFDF", "BFBFBF");
    ensureColorPair(data, "customNextGridColors", "5F5F5F", "4A4A4A");
    const rt::Value storedTheme = setting("theme");
    changeTheme(storedTheme.isNull() ? std::string("default") : storedTheme.toString(), false);

    // `gridBg` is read from the next line on, and nearly everything below is placed by it, so the
    // grids come first.
    createGrids();
    // Left edge of the first note lane, one cell further right when the event column is shown: a
    // grid at 400 with cells of 40 gives 440.
    const double laneX = gridBg->x + (SHOW_EVENT_COLUMN ? GRID_SIZE : 0);

    waveformSprite = rt::make<OrbSprite>(laneX, 0);
    waveformSprite->makeGraphic(1, 1, 0x00FFFFFF);
    // Fixed sideways but not vertically, so the sprite still scrolls up and down with the chart.
    waveformSprite->scrollFactor->x = 0;
    waveformSprite->set_visible(false);
    add(waveformSprite.get());

    dummyArrow = rt::make<OrbSprite>();
    dummyArrow->makeGraphic(1, 1, 0xFFFFFFFF);
    // A single white pixel stretched to one cell; updateHitbox then brings its width and height in
    // line with the new size.
    dummyArrow->setGraphicSize(GRID_SIZE, GRID_SIZE);
    dummyArrow->updateHitbox();
    dummyArrow->scrollFactor->x = 0;
    add(dummyArrow.get());

    vortexIndicator = rt::make<OrbSprite>(gridBg->x - GRID_SIZE, OrbG::height / 2.0);
    vortexIndicator->loadGraphic(rt::Value(Paths::image("editors/vortex_indicator")));
    vortexIndicator->setGraphicSize(GRID_SIZE);
    vortexIndicator->updateHitbox();
    fixed(*vortexIndicator);
    vortexIndicator->active = false;
    // Needs the indicator to exist, as the method returns early without it.
    updateVortexColor();
    add(vortexIndicator.get());

    // The order of adding is the order of drawing: strums lie under the notes, and notes being
    // moved lie above the others.
    add(strumLineNotes.get());
    add(behindRenderedNotes.get());
    add(curRenderedNotes.get());
    add(movingNotes.get());

    eventLockOverlay = rt::make<OrbSprite>(gridBg->x, 0);
    eventLockOverlay->makeGraphic(1, 1, 0xFF000000);
    eventLockOverlay->set_alpha(0.6);
    eventLockOverlay->set_visible(false);
    eventLockOverlay->scrollFactor->x = 0;
    eventLockOverlay->scale->x = GRID_SIZE;
    eventLockOverlay->updateHitbox();
    add(eventLockOverlay.get());

    timeLine = rt::make<OrbSprite>(gridBg->x, 0);
    timeLine->makeGraphic(1, 1, 0xFFFFFFFF);
    timeLine->setGraphicSize(static_cast<int32_t>(gridBg->width), 4);
    timeLine->updateHitbox();
    // Centred on the window's height: at a height of 720 the 4-pixel line starts at 358.
    timeLine->y = (OrbG::height - timeLine->height) / 2;
    fixed(*timeLine);
    add(timeLine.get());

    vortexIndicator->set_visible(vortexEnabled);
    rt::deref(strumLineNotes).set_visible(vortexEnabled);
    rt::deref(strumLineNotes).active = vortexEnabled;
    // Statics a script wrote out of all reason make a grid of at most 16 sides of 16 lanes.
    const int32_t players = std::clamp(GRID_PLAYERS, 0, 16);
    // At least 1, because the loop below takes the lane as a remainder by this number.
    const int32_t perPlayer = std::clamp(GRID_COLUMNS_PER_PLAYER, 1, 16);
    for (int32_t i = 0; i < players * perPlayer; ++i) {
        // With 4 lanes per side, i = 5 is lane 1 of the second side, placed five cells from the
        // first lane.
        const auto strum = rt::make<StrumNote>(laneX + GRID_SIZE * i, OrbG::height / 2.0, i % perPlayer, 0);
        fixed(*strum);
        strum->playAnim("static");
        strum->set_alpha(0.4);
        strum->updateHitbox();
        // The longer side is fitted to the cell and the other given as 0 to keep the proportions:
        // with cells of 40, a strum of 160 by 80 becomes 40 by 20.
        if (strum->width > strum->height) strum->setGraphicSize(GRID_SIZE);
        else strum->setGraphicSize(0, GRID_SIZE);
        strum->updateHitbox();
        // Centres the strum in its cell using its fitted size, so it must follow updateHitbox: a
        // width of 30 in a cell of 40 moves it 5 to the right.
        strum->x += GRID_SIZE / 2.0 - strum->width / 2;
        strum->y += GRID_SIZE / 2.0 - strum->height / 2;
        rt::deref(strumLineNotes).add(strum.get());
    }

    // `columnX` and `column` walk across the grid together, one in pixels and one in lanes, to
    // place the heads and the dividing stripes.
    double columnX = gridBg->x;
    int32_t column = 0;
    if (SHOW_EVENT_COLUMN) {
        eventIcon = rt::make<OrbSprite>(0, 50);
        eventIcon->loadGraphic(rt::Value(Paths::image("editors/eventIcon")));
        eventIcon->antialiasing = ClientPrefs::data->antialiasing;
        eventIcon->set_alpha(0.6);
        eventIcon->setGraphicSize(30, 30);
        eventIcon->updateHitbox();
        fixed(*eventIcon);
        add(eventIcon.get());
        eventIcon->x = columnX + GRID_SIZE / 2.0 - eventIcon->width / 2;
        columnX += GRID_SIZE;
        column = 1;
    }

    mustHitIndicator = rt::make<OrbSprite>(0, 30);
    // An empty canvas for the triangle, which is drawn into it on the next line.
    mustHitIndicator->makeGraphic(16, 16, 0x00000000, true);
    OrbSpriteUtil::drawTriangle(mustHitIndicator, 0, 0, 16);
    fixed(*mustHitIndicator);
    mustHitIndicator->set_flipY(true);
    // Shifts the picture by half its width, so that x means the triangle's middle; updateHeads
    // sets x to the middle of a head.
    mustHitIndicator->offset->x += mustHitIndicator->width / 2;
    add(mustHitIndicator.get());

    const auto stripes = rt::make<rt::Array>();
    for (int32_t i = 0; i < players; ++i) {
        // A stripe goes at the first lane of a side, except at the grid's left edge. Two sides of
        // 4 lanes give stripes at 1 and 5 with the event column, and at 4 without it.
        if (column >= 1) stripes->push(column);
        const auto icon = rt::make<HealthIcon>();
        icon->autoAdjustOffset = false;
        icon->y = 50;
        icon->set_alpha(0.6);
        fixed(*icon);
        icon->scale->set(0.3, 0.3);
        icon->updateHitbox();
        // Numbered from 1, as updateHeads builds the key "iconP1" from this ID.
        icon->ID = i + 1;
        add(icon.get());
        rt::deref(icons).push(icon);
        // Centred over the side's lanes, after scaling has settled the head's width.
        icon->x = columnX + perPlayer * GRID_SIZE / 2.0 - icon->width / 2;
        columnX += perPlayer * GRID_SIZE;
        column += perPlayer;
    }
    // All three grids share this one list, so a change to it shows in each of them.
    gridBg->stripes = nextGridBg->stripes = prevGridBg->stripes = stripes;

    selectionBox = rt::make<OrbSprite>();
    selectionBox->makeGraphic(1, 1, 0xFF00FFFF);
    selectionBox->set_alpha(0.4);
    selectionBox->blend = platform::BlendMode::ADD;
    fixed(*selectionBox);
    selectionBox->set_visible(false);
    add(selectionBox.get());

    infoBox = rt::make<VorpaUIBox>(OrbPoint::get_x(infoBoxPosition), OrbPoint::get_y(infoBoxPosition), 220, 220,
                                   names({"Information"}));
    fixed(*infoBox);
    infoBox->set_cameras(onUI());
    infoText = rt::make<OrbText>(15, 15, 230, "", 16);
    fixed(*infoText);
    infoBox->getTab("Information")->menu->add(infoText.get());
    add(infoBox.get());

    // The page builders look their tab up by name, as addChartingTab does with "Charting", so a
    // name changed here must change there too.
    mainBox = rt::make<VorpaUIBox>(OrbPoint::get_x(mainBoxPosition), OrbPoint::get_y(mainBoxPosition), 300, 280,
                                   names({"Charting", "Data", "Events", "Note", "Section", "Song"}));
    mainBox->set_selectedName("Song");
    fixed(*mainBox);
    mainBox->set_cameras(onUI());
    add(mainBox.get());

    autoSaveIcon = rt::make<OrbSprite>(50);
    autoSaveIcon->loadGraphic(rt::Value(Paths::image("editors/autosave")));
    autoSaveIcon->screenCenter(0x10);
    autoSaveIcon->scale->set(0.6, 0.6);
    autoSaveIcon->antialiasing = ClientPrefs::data->antialiasing;
    fixed(*autoSaveIcon);
    // Invisible until autoSaveChart fades it in.
    autoSaveIcon->set_alpha(0);
    add(autoSaveIcon.get());

    double x = 0, y = 0;
    // A position stored when a box was last dropped replaces the default one given at
    // construction.
    if (storedPosition(data, "mainBoxPosition", x, y)) mainBox->setPosition(x, y);
    if (storedPosition(data, "infoBoxPosition", x, y)) infoBox->setPosition(x, y);

    upperBox = rt::make<VorpaUIBox>(40, 40, 330, 300, names({"File", "Edit", "View"}));
    fixed(*upperBox);
    // The menu bar starts folded with its background hidden; the minimize event handled in UIEvent
    // shows the background when it is opened.
    upperBox->set_isMinimized(true);
    upperBox->minimizeOnFocusLost = true;
    upperBox->canMove = false;
    upperBox->set_cameras(onUI());
    if (upperBox->bg) upperBox->bg->set_visible(false);
    add(upperBox.get());

    // A dark backing keeps the line readable where it runs over the light grid.
    outputBg_ = rt::make<OrbSprite>();
    outputBg_->makeGraphic(1, 1, 0xFF000000);
    fixed(*outputBg_);
    outputBg_->set_cameras(onUI());
    outputBg_->set_visible(false);
    add(outputBg_.get());
    outputTxt = rt::make<OrbText>(25, OrbG::height - 50, OrbG::width - 50, "", 20);
    outputTxt->setBorderStyle(OrbTextBorderStyle::OUTLINE_FAST, outputTxt->borderColor, 2);
    fixed(*outputTxt);
    outputTxt->set_cameras(onUI());
    outputTxt->set_alpha(0);
    add(outputTxt.get());

    // The pages and the character data read the song, so a chart must be there before they are
    // built.
    if (PlayState::SONG.isNull()) openNewChart();
    updateJsonData();
    addChartingTab();
    addDataTab();
    addEventsTab();
    addNoteTab();
    addSectionTab();
    addSongTab();
    addFileTab();
    addEditTab();
    addViewTab();

    loadMusic();
    reloadNotesDropdowns();
    if (!_shouldReset) {
        // Song position includes the offset while the sound's own time does not: position 5000
        // with an offset of 20 seeks to 4980.
        const double time = Conductor::songPosition - Conductor::offset;
        if (OrbG::sound->music) OrbG::sound->music->set_time(time);
        opponentVocals->set_time(time);
        vocals->set_time(time);
        const double musicTime = OrbG::sound->music ? OrbG::sound->music->get_time() : time;
        // A vocal track may be shorter than the music; when the music stands past its end, there
        // is nothing of it to play there and it is paused.
        if (musicTime >= vocals->get_length()) vocals->pause();
        if (musicTime >= opponentVocals->get_length()) opponentVocals->pause();
    }
    reloadNotes();
    updateGridVisibility();

    // The drop-downs belong to the pages, so their lists can be filled only after the pages are
    // built.
    const rt::Ref<rt::Array> characters = loadFileList("characters/", std::string("data/characterList.txt"));
    if (const rt::Array* all = characters.get()) {
        // The three in-game characters are offered without the empty entry and the death variants;
        // the game over list below keeps them.
        const auto playable = rt::make<rt::Array>();
        for (const rt::Value& name : all->items)
            if (!isDeathVariant(name.toString())) playable->push(name);
        for (const rt::Ref<VorpaUIDropDownMenu>& drop : {playerDropDown, opponentDropDown, girlfriendDropDown})
            if (drop) drop->set_list(playable);
        // A copy, because the insertion and the sort would otherwise change the loaded list
        // itself.
        auto gameOver = rt::make<rt::Array>(all->items);
        gameOver->items.insert(gameOver->items.begin(), std::string());
        // Moves the empty entry and the death variants to the front: "bf" and "bf-dead" come out
        // with "bf-dead" first.
        rt::boundedSort(gameOver->items, [](const rt::Value& a, const rt::Value& b) {
            return isDeathVariant(a.toString()) && !isDeathVariant(b.toString());
        });
        if (gameOverCharDropDown) gameOverCharDropDown->set_list(gameOver);
    }
    const rt::Ref<rt::Array> stages = loadFileList("stages/", std::string("data/stageList.txt"));
    if (stageDropDown && stages) stageDropDown->set_list(stages);
    onChartLoaded();

    const auto hint = rt::make<OrbText>(OrbG::width - 210, OrbG::height - 30, 200, "Press F1 for Help");
    hint->set_cameras(onUI());
    hint->setFormat(std::nullopt, 16, 0xFFFFFFFF, "right");
    fixed(*hint);
    hint->active = false;
    add(hint.get());

    tipBg = rt::make<OrbSprite>();
    tipBg->makeGraphic(1, 1, 0xFF000000);
    tipBg->set_cameras(onUI());
    // The graphic is one pixel, so scaling it by the window's size covers the window exactly.
    tipBg->scale->set(OrbG::width, OrbG::height);
    tipBg->updateHitbox();
    fixed(*tipBg);
    tipBg->set_visible(false);
    tipBg->active = false;
    tipBg->set_alpha(0.6);
    add(tipBg.get());

    std::string help;
    // A line break goes before each line but the first, told apart by its pointer.
    for (const char* line : kHelpLines) help += (line == kHelpLines[0] ? "" : "\n") + std::string(line);
    fullTipText = rt::make<OrbText>(0, 0, OrbG::width - 200);
    // All 27 lines fit the window's height at this size.
    fullTipText->setFormat(Paths::font("vcr.ttf"), 20, 0xFFFFFFFF, "center");
    fullTipText->set_cameras(onUI());
    fixed(*fullTipText);
    fullTipText->set_visible(false);
    fullTipText->active = false;
    fullTipText->set_text(help);
    // Centred after the text is set, since the size depends on it.
    fullTipText->screenCenter();
    add(fullTipText.get());

    // A chart the editor comes back to (after a play test) keeps its mark; another is as opened.
    if (PlayState::SONG.rawObject() != markedChart_.get()) markSaved();
    holdsChart_ = true;
    // Moving the pointer out leaves `returning_` empty, so a finished play test is taken back once
    // and not again at a later creation.
    if (const std::shared_ptr<PlayTest> kept = std::move(returning_)) takeBackPlayTest(*kept);
    MusicBeatState::create();
}

// Frees what the editor made, then lets the base class finish. The shared note tables are replaced
// with empty ones, so the next state does not meet destroyed sprites or old note type data.
void ChartingState::destroy() {
    Note::globalRgbShaders = rt::make<rt::Array>();
    NoteTypesConfig::clearNoteTypesData();
    // The label texts are destroyed while the map can still reach them; it is replaced afterwards.
    if (MetaNote::noteTypeTexts) {
        for (const auto& [number, label] : MetaNote::noteTypeTexts->entries())
            if (OrbText* text = label.as<OrbText>()) text->destroy();
    }
    MetaNote::noteTypeTexts = rt::make<rt::IntMap>();
    if (fileDialog) fileDialog->destroy();
    // A note sprite names itself as its own previous note, so it is freed only once destroyed:
    // those of the chart, of a drag under way and of every step of the history go here.
    chartsprites::destroyAll(notes);
    chartsprites::destroyAll(events);
    chartsprites::destroyAll(selectedNotes);
    // A history a script took away holds no steps.
    for (const rt::Value& step : undoActions ? undoActions->items.values() : std::vector<rt::Value>{}) {
        const rt::Record* record = step.asRecord();
        const rt::Record* data = record ? record->get("data").asRecord() : nullptr;
        if (!data) continue;
        for (const auto& [name, list] : data->fields()) chartsprites::destroyAll(rt::Ref<rt::Array>(list.asArray()));
    }
    undoActions = rt::make<rt::Array>();
    // This run refers to a step of the history as well, so it is dropped together with it.
    chartEditRun_ = {};
    if (movingNotes) movingNotes->forEachMember([](MetaNote* note) { note->destroy(); });
    // The list is taken out of the member first, so destroying a sprite cannot change it during
    // the loop. Sprites already gone are skipped by their `exists` flag.
    for (const rt::Ref<MetaNote>& made : std::exchange(madeSprites_, {}))
        if (made->exists) made->destroy();
    MusicBeatState::destroy();
}

bool ChartingState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

// Charting mode is switched off before the recovery code picks the state to go to.
NextState ChartingState::leaveAfterFailure(const rt::Error& failure) {
    PlayState::chartingMode = false;
    return EditorRecovery::leave("chart editor", failure, *this);
}

bool ChartingState::unsavedWork() { return hasUnsavedEdits(); }

void ChartingState::saveWork() { saveChart(); }

// Gives none when there is nothing unsaved. Otherwise it uses the same writer as the autosave, so
// this copy counts towards the backup limit too; unlike autoSaveChart, it lets a failure through
// to the caller.
std::optional<std::string> ChartingState::backUpWork() {
    if (!hasUnsavedEdits()) return std::nullopt;
    return writeBackup();
}

void ChartingState::openSubState(rt::Ref<OrbSubState> subState) {
    if (!persistentUpdate) setSongPlaying(false);
    MusicBeatState::openSubState(subState);
}

// Brings back the boxes that openEditorPlayState hid and folds the menu bar as create() left it.
// The volumes are set again because the preview was handed the same vocal tracks.
void ChartingState::closeSubState() {
    MusicBeatState::closeSubState();
    if (upperBox) {
        upperBox->set_isMinimized(true);
        upperBox->set_visible(true);
        if (upperBox->bg) upperBox->bg->set_visible(false);
    }
    if (mainBox) mainBox->set_visible(true);
    if (infoBox) infoBox->set_visible(true);
    updateAudioVolume();
}

void ChartingState::UIEvent(const std::string& id, const rt::Value& sender) {
    const bool fromUpperBox = upperBox && sender.as<VorpaUIBox>() == upperBox.get();
    if (id == VorpaUIButton::CLICK_EVENT || id == VorpaUIDropDownMenu::CLICK_EVENT) {
        // Marks the click as used up by the interface, so that it need not count as one on the
        // chart as well.
        ignoreClickForThisFrame = true;
    } else if (id == VorpaUIBox::CLICK_EVENT) {
        ignoreClickForThisFrame = true;
        if (fromUpperBox) updateUpperBoxBg();
    } else if (id == VorpaUIBox::MINIMIZE_EVENT) {
        if (!fromUpperBox) return;
        // The menu's background is shown exactly while the menu bar is unfolded; its size and
        // place are then matched to the open tab.
        if (upperBox->bg) upperBox->bg->set_visible(!upperBox->isMinimized);
        updateUpperBoxBg();
    } else if (id == VorpaUIBox::DROP_EVENT) {
        // Both positions are stored whichever box was dropped, as the two-element lists create()
        // reads back.
        if (!chartEditorSave || chartEditorSave->get_data().isNull()) return;
        const auto place = [](const rt::Ref<VorpaUIBox>& box) {
            return rt::make<rt::Array>(std::initializer_list<rt::Value>{box ? box->x : 0.0, box ? box->y : 0.0});
        };
        rt::setField(chartEditorSave->get_data(), "mainBoxPosition", place(mainBox));
        rt::setField(chartEditorSave->get_data(), "infoBoxPosition", place(infoBox));
    }
}

// Prints the message even before the text line exists, so early failures are still seen on the
// console.
void ChartingState::showOutput(const std::string& message, bool isError) {
    std::cout << message << std::endl;
    if (outputTxt) {
        outputTxt->set_text(message);
        // Measured with the new text: a message of more lines than the last stands higher.
        const double height = outputTxt->get_height();
        // Places the text's bottom 30 pixels above the window's edge: a height of 50 in a window
        // of 720 gives y 640.
        outputTxt->y = OrbG::height - height - 30;
        outputTxt->set_color(isError ? 0xFFFF0000 : 0xFFFFFFFF);
        if (outputBg_) {
            constexpr double kMargin = 6;
            // Uses the width of the written text, not of the much wider field. A text of 300 by 50
            // gets a backing of 312 by 56, with 6 pixels at each side and 3 above and below.
            outputBg_->setGraphicSize(rt::deref(outputTxt->textField).textWidth() + 2 * kMargin, height + kMargin);
            outputBg_->updateHitbox();
            outputBg_->setPosition(outputTxt->x - kMargin, outputTxt->y - kMargin / 2);
        }
    }
    outputAlpha = 4;
    menufx::playSound(isError ? "cancelMenu" : "scrollMenu", 0.6);
}

// Needs loaded music and reports an error without it. The song is stopped and the settings are
// flushed to disk before the preview opens; closeSubState later shows the hidden boxes again.
void ChartingState::openEditorPlayState() {
    if (!OrbG::sound->music) {
        showOutput("Load a valid song to preview!", true);
        return;
    }
    setSongPlaying(false);
    if (chartEditorSave) ClientPrefs::flushSave(*chartEditorSave);
    openSubState(rt::make<EditorPlayState>(notes, rt::make<rt::Array>(std::initializer_list<rt::Value>{vocals, opponentVocals})));
    upperBox->set_isMinimized(true);
    upperBox->set_visible(false);
    mainBox->set_visible(false);
    infoBox->set_visible(false);
}

// Changing the snap through this setter keeps the indicator's colour in step; writing the field
// directly would not.
int32_t ChartingState::set_curQuant(int32_t value) {
    curQuant = value;
    updateVortexColor();
    return curQuant;
}

void ChartingState::updateVortexColor() {
    if (!vortexIndicator || !quantColors || quantColors->length() == 0) return;
    int32_t i = -1;
    for (int32_t k = 0; quantizations && k < quantizations->length(); ++k)
        if (quantizations->get(k).toInt() == curQuant) {
            i = k;
            break;
        }
    // Keeps the index inside the colour list. An unknown snap leaves -1 and takes the first
    // colour; an index of 9 with 8 colours takes the last, 7.
    i = std::max(0, std::min(i, quantColors->length() - 1));
    vortexIndicator->set_color(static_cast<uint32_t>(quantColors->get(i).toInt()));
}

void ChartingState::updateUpperBoxBg() {
    if (!upperBox || !upperBox->selectedTab || !upperBox->bg) return;
    const rt::Ref<OrbTypedSpriteGroup> menu = upperBox->selectedTab->menu;
    const int32_t tabs = upperBox->tabs ? upperBox->tabs->length() : 1;
    // Puts the background under the selected tab, taking all tabs as equally wide: in a box of 330
    // with 3 tabs, index 2 lies 220 from the left. The max avoids dividing by zero when there are
    // no tabs.
    upperBox->bg->x = upperBox->x + upperBox->get_width() / std::max(1, tabs) * upperBox->selectedIndex;
    if (menu) upperBox->bg->setGraphicSize(menu->get_width(), menu->get_height() + 21);
    upperBox->bg->updateHitbox();
}

// Brings button labels, neighbouring grids and note labels in line with the view switches. Each
// button names what the next click will do, so it says "Hide" while the thing is shown.
void ChartingState::updateGridVisibility() {
    if (showLastGridButton)
        showLastGridButton->set_label(showPreviousSection ? "  Hide Last Section" : "  Show Last Section");
    if (showNextGridButton)
        showNextGridButton->set_label(showNextSection ? "  Hide Next Section" : "  Show Next Section");
    const rt::Array* sections = rt::getField(PlayState::SONG, "notes").asArray();
    const int32_t count = sections ? sections->length() : 0;
    if (prevGridBg) prevGridBg->set_visible(curSec > 0 && showPreviousSection);
    // The last section has no next one: with 10 sections, section 9 hides this grid whatever the
    // switch says. A chart without sections hides it too.
    if (nextGridBg) nextGridBg->set_visible(curSec < count - 1 && showNextSection);
    if (noteTypeLabelsButton)
        noteTypeLabelsButton->set_label(showNoteTypeLabels ? "  Hide Note Labels" : "  Show Note Labels");
    if (MetaNote::noteTypeTexts)
        for (const auto& [number, label] : MetaNote::noteTypeTexts->entries())
            if (OrbText* text = label.as<OrbText>()) text->set_visible(showNoteTypeLabels);
    // Comes last, after the grids and labels have their new visibility.
    softReloadNotes(true);
}
