/*
 * Builds the pause menu over the running song, moves through its rows and carries out the accepted
 * entry. create extends the main list in menuItemsOG, and menuItems points at either that list or
 * difficultyChoices; regenMenu turns whichever it is into text rows. Main entries are plain
 * English strings that serve as keys: acceptEntry compares them, while the screen shows their
 * translation. update first mends what scripts have cleared, then handles the keys and passes the
 * accepted text on. The menu is left by closing it, by a state reset or by a switch to another
 * state.
 */
#include "substates/PauseSubState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Controls.h"
#include "backend/Difficulty.h"
#include "backend/DiscordClient.h"
#include "backend/GameLog.h"
#include "backend/Highscore.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "options/OptionsState.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/group/GroupSlots.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/math/OrbMath.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/Intact.h"
#include "orb/util/OrbAxes.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Numbers.h"
#include "runtime/String.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"
#include "states/editors/chart/ChartingState.h"
#include "states/editors/content/Prompt.h"
#include "states/editors/content/UnsavedEdits.h"

std::optional<std::string> PauseSubState::songName;

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;
// What a missing asset's load error begins with.
constexpr const char* kMissingAsset = "[lime.utils.Assets] ERROR:";
// The entries' rows: the first one's top, and the step between rows.
constexpr double kListTop = 200;
constexpr double kRowStep = 60;

// The running play state; without one a script's call fails with the null-object error.
PlayState& game() { return rt::deref(PlayState::instance); }

bool holds(const rt::Array& list, std::string_view entry) {
    return std::any_of(list.items.begin(), list.items.end(), [&](const rt::Value& v) { return v.toString() == entry; });
}

// The index is clamped to the end, so a list shortened by a script or by a missing difficulty
// entry gets the entry appended rather than written out of bounds: index 3 in a list of 2 lands at
// 2.
void insertAt(rt::Array& list, size_t index, const char* entry) {
    list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.items.size())),
                      rt::Value(entry));
}

rt::Ref<rt::Array> mainEntries() {
    return rt::make<rt::Array>(
        std::initializer_list<rt::Value>{"Resume", "Restart Song", "Change Difficulty", "Options", "Exit to menu"});
}

// Each difficulty's name, then "BACK".
rt::Ref<rt::Array> difficultyEntries() {
    // Position i in this list is difficulty number i, which acceptDifficulty relies on, and update
    // takes the last row for "BACK"; the order therefore must not change.
    auto entries = rt::make<rt::Array>();
    for (int32_t i = 0; i < Difficulty::list->length(); ++i) entries->push(rt::Value(Difficulty::getString(i)));
    entries->push(rt::Value("BACK"));
    return entries;
}

}  // namespace

PauseSubState::PauseSubState() : menuItemsOG(mainEntries()), curTime(std::max(0.0, Conductor::songPosition)) {}

rt::Ref<OrbSprite> PauseSubState::screenCover(double alpha) const {
    auto cover = rt::make<OrbSprite>();
    cover->makeGraphic(1, 1, kBlack);
    cover->scale->set(OrbG::width, OrbG::height);
    cover->updateHitbox();
    cover->set_alpha(alpha);
    cover->scrollFactor->set(0, 0);
    return cover;
}

rt::Ref<OrbText> PauseSubState::entryText(double x, double y, const std::string& text,
                                          const std::string& alignment) const {
    auto entry = rt::make<OrbText>(x, y, 0, text, 52);
    entry->setFormat(Paths::font("gloamy.ttf"), 52, kWhite, alignment, OrbTextBorderStyle::OUTLINE, kBlack);
    entry->scrollFactor->set(0, 0);
    entry->set_borderSize(2);
    return entry;
}

void PauseSubState::create() {
    PlayState& play = game();
    rt::Array& items = *menuItemsOG;
    // Removed before the insertions below, which go by index and so count from the shortened list.
    if (Difficulty::list->length() < 2)
        items.items.erase(std::remove(items.items.begin(), items.items.end(), rt::Value("Change Difficulty")),
                          items.items.end());
    // With several difficulties and the song running, charting gives Resume, Restart Song, Leave
    // Charting Mode, Skip Time, End Song, Toggle Practice Mode, Toggle Botplay, Change Difficulty,
    // Options, Exit to menu. Before the song starts Skip Time is left out and n stays 0, which
    // closes the gap.
    if (PlayState::chartingMode) {
        insertAt(items, 2, "Leave Charting Mode");
        size_t n = 0;
        if (!play.startingSong) {
            insertAt(items, 3, "Skip Time");
            n = 1;
        }
        insertAt(items, 3 + n, "End Song");
        insertAt(items, 4 + n, "Toggle Practice Mode");
        insertAt(items, 5 + n, "Toggle Botplay");
    } else if (play.practiceMode && !play.startingSong) {
        insertAt(items, 3, "Skip Time");
    }
    // Both names now share one array, and update later tells the lists apart by identity, not by
    // contents.
    menuItems = menuItemsOG;
    difficultyChoices = difficultyEntries();

    pauseMusic = rt::make<OrbSound>();
    if (const std::optional<std::string> song = getPauseSong())
        pauseMusic->loadEmbedded(rt::Value(Paths::music(*song)), true, true);
    pauseMusic->set_volume(0);
    // The music starts muted at a random point in its first half, in milliseconds: a tune of
    // 200000 ms starts between 0 and 100000. update then raises the volume.
    pauseMusic->play(false, OrbG::random->int_(0, static_cast<int32_t>(pauseMusic->get_length() / 2)));
    OrbG::sound->list->add(pauseMusic.get());

    // Members draw in the order they are added, so the dimming cover goes in first, and the error
    // cover and its text go in after the entries.
    const rt::Ref<OrbSprite> bg = screenCover(0);
    add(bg.get());
    const rt::Value picture = play.variables->get("renderDePausa");
    if (!picture.isNull()) {
        auto art = rt::make<OrbSprite>();
        art->loadGraphic(rt::Value(Paths::image(picture.toString())));
        art->set_antialiasing(ClientPrefs::data->antialiasing);
        art->updateHitbox();
        art->x = OrbG::width - art->width - 50;
        art->y = (OrbG::height - art->height) * 0.5;
        art->scrollFactor->set(0, 0);
        add(art.get());
    }

    auto title = rt::make<OrbText>(20, 20, 0, rt::getField(PlayState::SONG, "song").toString(), 64);
    title->scrollFactor->set(0, 0);
    title->setFormat(Paths::font("gloamy.ttf"), 64, kWhite, std::string("left"), OrbTextBorderStyle::OUTLINE, kBlack);
    title->set_borderSize(2);
    title->updateHitbox();
    add(title.get());

    practiceText = rt::make<OrbText>(20, 116, 0, Language::getPhrase("Practice Mode"), 32);
    practiceText->scrollFactor->set(0, 0);
    practiceText->setFormat(Paths::font("gloamy.ttf"), 32);
    practiceText->x = OrbG::width - (practiceText->width + 20);
    practiceText->updateHitbox();
    practiceText->visible = play.practiceMode;
    add(practiceText.get());

    auto chartingText = rt::make<OrbText>(20, 116, 0, Language::getPhrase("Charting Mode"), 32);
    chartingText->scrollFactor->set(0, 0);
    chartingText->setFormat(Paths::font("gloamy.ttf"), 32);
    chartingText->x = OrbG::width - (chartingText->width + 20);
    chartingText->y = OrbG::height - (chartingText->height + 20);
    chartingText->updateHitbox();
    chartingText->visible = PlayState::chartingMode;
    add(chartingText.get());

    title->set_alpha(0);
    OrbTween::tween(rt::Value(bg), menufx::fields({{"alpha", 0.6}}), 0.4, menufx::tweenOptions(OrbEase::quartInOut));
    auto titleOptions = menufx::tweenOptions(OrbEase::quartInOut);
    rt::setField(titleOptions, "startDelay", 0.3);
    OrbTween::tween(rt::Value(title), menufx::fields({{"alpha", 1}, {"y", 30}}), 0.4, titleOptions);

    grpMenuShit = rt::make<OrbTypedGroup<OrbText>>();
    add(grpMenuShit.get());
    missingTextBG = screenCover(0.6);
    missingTextBG->visible = false;
    add(missingTextBG.get());
    missingText = rt::make<OrbText>(50, 0, OrbG::width - 100, "", 24);
    missingText->setFormat(Paths::font("vcr.ttf"), 24, kWhite, std::string("center"), OrbTextBorderStyle::OUTLINE, kBlack);
    missingText->scrollFactor->set(0, 0);
    missingText->visible = false;
    add(missingText.get());

    regenMenu();
    const rt::Array& cameraList = *OrbG::cameras->list;
    set_cameras(rt::make<rt::Array>(std::initializer_list<rt::Value>{cameraList.get(cameraList.length() - 1)}));
    MusicBeatSubstate::create();
    play.rememberOwned(*this);
}

bool PauseSubState::music() const { return pauseMusic && pauseMusic->exists; }

// Either name reading "none" silences the pause, even if the other names a tune. Otherwise
// songName wins when it is not empty: an unset songName with the preference "breeze" yields
// "breeze".
std::optional<std::string> PauseSubState::getPauseSong() const {
    const std::string a = songName ? Paths::formatToSongPath(*songName) : std::string();
    const std::string b = Paths::formatToSongPath(ClientPrefs::data->pauseMusic.value_or(""));
    if (a == "none" || b == "none") return std::nullopt;
    return a.empty() ? b : a;
}

// Scripts can null these fields between frames, so the lists are restored first and the rows are
// rebuilt from them last. A restored menuItemsOG holds the five basic entries, without those
// create inserted.
void PauseSubState::mendParts() {
    if (!menuItemsOG) menuItemsOG = mainEntries();
    if (!difficultyChoices) difficultyChoices = difficultyEntries();
    if (!menuItems) menuItems = menuItemsOG;
    if (intact(grpMenuShit.get())) return;
    if (grpMenuShit) remove(grpMenuShit.get());
    grpMenuShit = rt::make<OrbTypedGroup<OrbText>>();
    add(grpMenuShit.get());
    regenMenu();
}

void PauseSubState::regenMenu() {
    OrbGroup& entries = *grpMenuShit;
    // Old rows are taken from slot 0 until the starting number of slots is used up. Both branches
    // shrink the group by one slot, so each pass meets the next row.
    for (int32_t n = slotCount(entries); n > 0; --n) {
        OrbBasic* first = entries.memberAt(0);
        if (!first) {
            // A slot a script emptied goes too.
            entries.members->items.erase(entries.members->items.begin());
            --entries.length;
            continue;
        }
        const rt::Ref<OrbBasic> keep(first);
        first->kill();
        entries.remove(first, true);
        first->destroy();
    }
    for (int32_t i = 0; i < menuItems->length(); ++i) {
        const std::string entry = menuItems->get(i).toString();
        // The entry itself is the fallback for a missing phrase: "Resume" is looked up as
        // "pause_Resume".
        const rt::Ref<OrbText> item =
            entryText(50, kListTop + kRowStep * i, Language::getPhrase("pause_" + entry, rt::Value(entry)), "left");
        grpMenuShit->add(item.get());
        if (entry == "Skip Time") {
            skipTimeText = entryText(0, 0, "", "center");
            // Displayed seconds are at least 0, so -1 matches none of them and forces the first
            // text to be written.
            shownTime_ = -1;
            skipTimeTracker = item;
            add(skipTimeText.get());
            updateSkipTextStuff();
            updateSkipTimeText();
        }
    }
    // The new list may be shorter than the old one, so selection and scroll start again from the
    // top.
    curSelected = 0;
    firstShown_ = 0;
    changeSelection(0);
}

// Wraps at both ends: from row 0 of 5, -1 leads to 4, and from 4, 1 leads to 0. The saturating sum
// keeps a huge step from a script from overflowing before the wrap.
void PauseSubState::changeSelection(int32_t change) {
    curSelected = OrbMath::wrap(rt::saturatingAdd(curSelected, change), 0, menuItems->length() - 1);
    for (int32_t i = 0; i < slotCount(*grpMenuShit); ++i) {
        auto* item = dynamic_cast<OrbText*>(grpMenuShit->memberAt(i));
        if (!intact(item)) continue;
        item->set_alpha(i == curSelected ? 1 : 0.6);
        if (i == curSelected && item == skipTimeTracker.get()) {
            curTime = std::max(0.0, Conductor::songPosition);
            updateSkipTimeText();
        }
    }
    placeEntries();
    for (OrbSprite* error : {static_cast<OrbSprite*>(missingText.get()), missingTextBG.get()})
        if (error) error->visible = false;
    menufx::playSound("scrollMenu", 0.4);
}

// Scrolls as little as needed to keep the selected row in view. At a height of 720 there is room
// for (720 - 200) / 60 = 8 whole rows; with 10 entries, moving to row 9 lifts the first shown row
// from 0 to 2, and row 9 lands at 200 + 60 * 7 = 620.
void PauseSubState::placeEntries() {
    const int32_t count = grpMenuShit->length;
    // At least one row, even on a low screen; this also keeps the lower bound of the first clamp
    // from passing the upper one, which std::clamp requires.
    const int64_t rows = std::max(1, static_cast<int32_t>((OrbG::height - kListTop) / kRowStep));
    const int64_t selected = curSelected;
    const int64_t first = std::clamp<int64_t>(firstShown_, selected - rows + 1, selected);
    firstShown_ = static_cast<int32_t>(std::clamp<int64_t>(first, 0, std::max<int64_t>(0, count - rows)));
    for (int32_t i = 0; i < count; ++i) {
        auto* item = dynamic_cast<OrbText*>(grpMenuShit->memberAt(i));
        if (!intact(item)) continue;
        item->y = kListTop + kRowStep * (i - firstShown_);
        item->visible = i >= firstShown_ && i < firstShown_ + rows;
    }
}

void PauseSubState::updateSkipTimeText() {
    if (!intact(skipTimeText.get())) return;
    const double length = OrbG::sound->music ? OrbG::sound->music->get_length() : 0;
    // Holding left or right asks every frame; the text changes once a second at most.
    const double shownTime = std::max(0.0, std::floor(curTime / 1000));
    const double shownLength = std::max(0.0, std::floor(length / 1000));
    if (shownTime == shownTime_ && shownLength == shownLength_) return;
    shownTime_ = shownTime;
    shownLength_ = shownLength;
    skipTimeText->set_text(OrbStringUtil::formatTime(shownTime) + " / " + OrbStringUtil::formatTime(shownLength));
}

// changeSelection gives the selected row an alpha of 1 and the others 0.6, so the alpha test shows
// the time just while Skip Time is selected. update calls this before handling up and down, so the
// label follows a move on the next frame.
void PauseSubState::updateSkipTextStuff() {
    if (!skipTimeText || !skipTimeTracker) return;
    skipTimeText->x = skipTimeTracker->x + skipTimeTracker->width + 60;
    skipTimeText->y = skipTimeTracker->y;
    skipTimeText->visible = skipTimeTracker->alpha >= 1;
}

void PauseSubState::deleteSkipTimeText() {
    if (skipTimeText) {
        skipTimeText->kill();
        remove(skipTimeText.get());
        skipTimeText->destroy();
    }
    skipTimeText = nullptr;
    skipTimeTracker = nullptr;
}

void PauseSubState::update(double elapsed) {
    cantUnpause -= elapsed;
    mendParts();
    // At 0.01 per second the rise from silence to 0.5 takes about 50 seconds.
    if (music() && pauseMusic->get_volume() < 0.5) pauseMusic->set_volume(pauseMusic->get_volume() + 0.01 * elapsed);
    MusicBeatSubstate::update(elapsed);

    Controls& controls = *Controls::instance;
    if (controls.get_BACK()) {
        close();
        return;
    }
    if (OrbG::keys->justPressed->check(OrbKey::F5)) {
        OrbTransitionableState::skipNextTransIn = true;
        OrbTransitionableState::skipNextTransOut = true;
        PlayState::nextReloadAll = true;
        MusicBeatState::resetState();
    }
    updateSkipTextStuff();
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);

    // The entry's text is read in place: the frame allocates nothing.
    const rt::Value selValue = menuItems->get(curSelected);
    // selValue holds the string, so the view stays valid after the list is swapped or rebuilt
    // below. An entry that is not a string becomes an empty view, which matches no action.
    const rt::String* selText = selValue.asString();
    const std::string_view sel = selText ? selText->view() : std::string_view();
    if (sel == "Skip Time") seekOnSkipTime(elapsed);
    if (!controls.get_ACCEPT() || (cantUnpause > 0 && controls.controllerMode)) return;
    if (menuItems == difficultyChoices) {
        if (curSelected != menuItems->length() - 1 && holds(*difficultyChoices, sel)) {
            // The question may stay open for many frames, so the callback holds the menu itself.
            const rt::Ref<PauseSubState> self(this);
            unlessEditsDropped("change difficulty", [self] { self->acceptDifficulty(); });
            return;
        }
        // "BACK" lands here: the main list returns, and acceptEntry below knows no "BACK", so
        // nothing more happens.
        menuItems = menuItemsOG;
        regenMenu();
    }
    acceptEntry(sel);
}

// A press moves by one second; holding longer than 0.5 s runs at 45 seconds of song per real
// second, or 750 ms a frame at 60 frames per second. Each new press resets holdTime, so tapping
// does not trigger the fast run.
void PauseSubState::seekOnSkipTime(double elapsed) {
    Controls& controls = *Controls::instance;
    if (controls.get_UI_LEFT_P()) {
        menufx::playSound("scrollMenu", 0.4);
        curTime -= 1000;
        holdTime = 0;
    }
    if (controls.get_UI_RIGHT_P()) {
        menufx::playSound("scrollMenu", 0.4);
        curTime += 1000;
        holdTime = 0;
    }
    const bool left = controls.get_UI_LEFT();
    if (!left && !controls.get_UI_RIGHT()) return;
    holdTime += elapsed;
    if (holdTime > 0.5) curTime += 45000 * elapsed * (left ? -1 : 1);
    const double length = OrbG::sound->music ? OrbG::sound->music->get_length() : 0;
    // Past either end the time wraps: with a length of 120000, 120500 becomes 500 and -1000
    // becomes 119000.
    if (curTime >= length) curTime -= length;
    else if (curTime < 0) curTime += length;
    updateSkipTimeText();
}

// The chart is loaded before the flags change, so when loading throws, storyDifficulty keeps its
// value, no reset happens, the error is shown and the result is false.
bool PauseSubState::acceptDifficulty() {
    const std::string song = Paths::formatToSongPath(rt::getField(PlayState::SONG, "song").toString());
    const std::string chart = Highscore::formatSong(song, curSelected);
    try {
        Song::loadFromJson(chart, song);
    } catch (const rt::Error& error) {
        showChartError(error, song);
        return false;
    }
    PlayState::storyDifficulty = curSelected;
    MusicBeatState::resetState();
    if (OrbG::sound->music) OrbG::sound->music->set_volume(0);
    PlayState::changedDifficulty = true;
    PlayState::chartingMode = false;
    ChartingState::dropPlayTest();
    return true;
}

// Without unsaved edits the body runs at once, inside this call; otherwise it is handed to the
// prompt and may run much later or not at all, so whatever it uses has to stay alive until then.
void PauseSubState::unlessEditsDropped(const std::string& verb, std::function<void()> body) {
    if (!ChartingState::playTestUnsaved()) return body();
    // The question is answered with the pointer, which the song hides.
    OrbG::mouse->set_visible(true);
    openSubState(rt::make<Prompt>(unsavededits::question(verb), menufx::action("drop", std::move(body)),
                                  menufx::action("answered", [] { OrbG::mouse->set_visible(false); })));
}

void PauseSubState::showChartError(const rt::Error& error, const std::string& song) {
    const std::string message = error.what();
    GameLog::trace("ERROR! " + message);
    std::string shown;
    // Finding the prefix at position 0 marks a missing file. The message is then cut to start at
    // the song's name and loses its last character: with song "foo", an ending of
    // "data/foo/foo-hard.json]" becomes "foo/foo-hard.json".
    if (message.rfind(kMissingAsset, 0) == 0) {
        const size_t from = message.find(song);
        const std::string rest = from == std::string::npos ? message : message.substr(from);
        shown = "Missing file: " + rest.substr(0, rest.empty() ? 0 : rest.size() - 1);
    } else {
        std::string stack;
        for (const rt::StackFrame& frame : error.stack())
            stack += "Called from " + frame.function + " (" + frame.file + " line " + std::to_string(frame.line) + ")\n";
        shown = message + "\n\n" + (error.stack().empty() ? std::string("null") : stack);
    }
    if (intact(missingText.get())) {
        missingText->set_text("ERROR WHILE LOADING CHART:\n" + shown);
        missingText->screenCenter(OrbAxes::Y);
        missingText->visible = true;
    }
    if (missingTextBG) missingTextBG->visible = true;
    menufx::playSound("cancelMenu");
}

// Entries match by exact text, and an unknown one, such as an entry a script added, does nothing
// here.
void PauseSubState::acceptEntry(std::string_view entry) {
    PlayState& play = game();
    if (entry == "Resume") {
        close();
    } else if (entry == "Restart Song") {
        restartSong();
    } else if (entry == "Change Difficulty") {
        menuItems = difficultyChoices;
        deleteSkipTimeText();
        regenMenu();
    } else if (entry == "Leave Charting Mode") {
        unlessEditsDropped("leave charting mode", [] {
            ChartingState::dropPlayTest();
            restartSong();
            PlayState::chartingMode = false;
        });
    } else if (entry == "Skip Time") {
        skipTo();
    } else if (entry == "End Song") {
        endSongNow();
    } else if (entry == "Toggle Practice Mode") {
        play.practiceMode = !play.practiceMode;
        PlayState::changedDifficulty = true;
        if (practiceText) practiceText->visible = play.practiceMode;
    } else if (entry == "Toggle Botplay") {
        play.cpuControlled = !play.cpuControlled;
        PlayState::changedDifficulty = true;
        if (play.botplayTxt) {
            play.botplayTxt->visible = play.cpuControlled;
            play.botplayTxt->set_alpha(1);
        }
        play.botplaySine = 0;
    } else if (entry == "Options") {
        openOptions();
    } else if (entry == "Exit to menu") {
        exitToMenu();
    }
}

// Three cases, with the song at 60000: a target of 45000 restarts the state with startOnTime set,
// 90000 drops the notes before it and moves the song on, and 60000 just closes the menu.
void PauseSubState::skipTo() {
    if (curTime < Conductor::songPosition) {
        PlayState::startOnTime = curTime;
        restartSong(true);
        return;
    }
    if (curTime != Conductor::songPosition) {
        game().clearNotesBefore(curTime);
        game().setSongTime(curTime);
    }
    close();
}

void PauseSubState::endSongNow() {
    PlayState& play = game();
    close();
    // The notes leave the song; destroying them breaks the links between a note and its pieces.
    std::vector<rt::Value> dropped = play.notes ? play.notes->members->items.values() : std::vector<rt::Value>();
    // dropped already holds the notes, so emptying the group does not free them before the loop
    // below destroys them.
    if (play.notes) play.notes->clear();
    if (play.unspawnNotes) dropped.insert(dropped.end(), play.unspawnNotes->items.begin(), play.unspawnNotes->items.end());
    play.unspawnNotes = rt::make<rt::Array>();
    for (const rt::Value& entry : dropped)
        if (Note* note = entry.as<Note>()) note->destroy();
    play.finishSong(true);
}

void PauseSubState::openOptions() {
    PlayState& play = game();
    play.paused = true;
    if (play.vocals) play.vocals->set_volume(0);
    play.canResync = false;
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<OptionsState>())));
    const std::string setting = ClientPrefs::data->pauseMusic.value_or("");
    if (setting != "None") {
        // The tune takes over at the pause music's volume and, further down, its position, then
        // rises to full volume over 0.8 s.
        const double volume = music() ? pauseMusic->get_volume() : 0;
        OrbG::sound->playMusic(rt::Value(Paths::music(Paths::formatToSongPath(setting))), volume);
        OrbTween::tween(rt::Value(OrbG::sound->music), menufx::fields({{"volume", 1}}), 0.8);
        if (music()) OrbG::sound->music->set_time(pauseMusic->get_time());
    }
    OptionsState::onPlayState = true;
}

void PauseSubState::exitToMenu() {
    DiscordClient::resetClientID();
    PlayState::deathCounter = 0;
    PlayState::seenCutscene = false;
    game().canResync = false;
    // When backToChartEditor returns true, the menu switch is skipped and chartingMode is not
    // cleared here.
    if (game().backToChartEditor()) return;
    Mods::loadTopMod();
    MusicBeatState::switchState(PlayState::songMenu());
    OrbG::sound->playMusic(rt::Value(Paths::music("menuTheme")));
    PlayState::changedDifficulty = false;
    PlayState::chartingMode = false;
    OrbG::camera->followLerp = 0;
}

// Static, so that scripts and the charting callback can restart without a menu object.
// skipTransition turns off both the outgoing and the incoming transition, as skipTo asks.
void PauseSubState::restartSong(bool skipTransition) {
    PlayState& play = game();
    play.paused = true;
    if (OrbG::sound->music) OrbG::sound->music->set_volume(0);
    if (play.vocals) play.vocals->set_volume(0);
    if (skipTransition) {
        OrbTransitionableState::skipNextTransIn = true;
        OrbTransitionableState::skipNextTransOut = true;
    }
    MusicBeatState::resetState();
}

void PauseSubState::destroy() {
    // pauseMusic sits in the sound list rather than among this menu's members, so the base destroy
    // would not reach it.
    if (pauseMusic) pauseMusic->destroy();
    pauseMusic = nullptr;
    MusicBeatSubstate::destroy();
}

// Scripts can write these fields, null included, which is why mendParts and many of the null tests
// above exist. The strings are the names scripts use.
RT_REFLECT(PauseSubState, "substates.PauseSubState", MusicBeatSubstate) {
    using C = PauseSubState;
    r.construct([](rt::Args) { return rt::make<PauseSubState>(); });
    r.field("grpMenuShit", &C::grpMenuShit);
    r.field("menuItems", &C::menuItems);
    r.field("menuItemsOG", &C::menuItemsOG);
    r.field("difficultyChoices", &C::difficultyChoices);
    r.field("curSelected", &C::curSelected);
    r.field("pauseMusic", &C::pauseMusic);
    r.field("practiceText", &C::practiceText);
    r.field("skipTimeText", &C::skipTimeText);
    r.field("skipTimeTracker", &C::skipTimeTracker);
    r.field("curTime", &C::curTime);
    r.field("missingTextBG", &C::missingTextBG);
    r.field("missingText", &C::missingText);
    r.field("holdTime", &C::holdTime);
    r.field("cantUnpause", &C::cantUnpause);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("destroy", &C::destroy);
    r.method("regenMenu", &C::regenMenu);
    r.method("getPauseSong", &C::getPauseSong);
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("deleteSkipTimeText", &C::deleteSkipTimeText);
    r.method("updateSkipTimeText", &C::updateSkipTimeText);
    r.method("updateSkipTextStuff", &C::updateSkipTextStuff);
    r.staticField("songName", &C::songName);
    r.staticMethod("restartSong", &C::restartSong, {false});
}
