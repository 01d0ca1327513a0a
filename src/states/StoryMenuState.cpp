/*
 * Runs the story mode menu, where the player picks a week and a difficulty, sees the score and
 * starts the week's songs. Creation fills loadedWeeks with the weeks that may be shown, and
 * curWeek is a position in that list, whereas the play state and the score reset use positions in
 * the full WeekData::weeksList. Each frame update rolls the score, turns input into week or
 * difficulty changes and scrolls the names. A week change loads that week's difficulty list, so it
 * has to come before the difficulty change that indexes it. Once selectedWeek or movedBack is set,
 * the menu takes no more choices.
 */
#include "states/StoryMenuState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "backend/TextUtil.h"
#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "backend/Difficulty.h"
#include "backend/GameLog.h"
#include "backend/Highscore.h"
#include "backend/Language.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "options/GameplayChangersSubstate.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "runtime/Error.h"
#include "states/ErrorState.h"
#include "states/FreeplayState.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/MenuFx.h"
#include "states/PlayState.h"
#include "states/editors/week/WeekEditorState.h"
#include "substates/ResetScoreSubState.h"
#include "runtime/Numbers.h"

namespace {

constexpr const char* kNoWeeks =
    "NO WEEKS ADDED FOR STORY MODE\n\nPress ACCEPT to go to the Week Editor Menu.\nPress BACK to return to Main Menu.";

// Gives null for a name without week data, which the callers check before using the result.
rt::Ref<WeekData> loadedWeek(const std::string& name) {
    return rt::Ref<WeekData>(rt::deref(WeekData::weeksLoaded).get(name).as<WeekData>());
}

// Finds the first entry with exactly this text, or gives -1. Null entries are skipped before their
// text is asked for.
int32_t positionIn(const rt::Array& list, const std::string& entry) {
    for (int32_t i = 0; i < list.length(); ++i)
        if (!list.get(i).isNull() && list.get(i).toString() == entry) return i;
    return -1;
}

// A missing list, a list that is too short and a null entry all give no value. The position must
// not be negative, as only the upper end is checked.
std::optional<std::string> entryOf(const rt::Ref<rt::Array>& list, int32_t i) {
    if (!list || i >= list->length() || list->get(i).isNull()) return std::nullopt;
    return list->get(i).toString();
}

// The song name of a week's song entry: its first element.
std::string songNameOf(const rt::Value& entry) {
    const rt::Array* parts = entry.asArray();
    return parts && parts->length() > 0 ? parts->get(0).toString() : std::string();
}

}  // namespace

// Keyed by week file name. Being static, it outlives a single menu, as do the two fields below.
rt::Ref<rt::StringMap> StoryMenuState::weekCompleted = rt::make<rt::StringMap>();
// The difficulty is remembered by name because its position can differ from one week's list to the
// next.
std::string StoryMenuState::lastDifficultyName;
int32_t StoryMenuState::curWeek = 0;

std::string StoryMenuState::fileNameOf(const WeekData& week) { return week.fileName.value_or(""); }

rt::Ref<WeekData> StoryMenuState::chosenWeek() const {
    return rt::Ref<WeekData>(loadedWeeks->get(curWeek).as<WeekData>());
}

// A week without its item (a position past the list, a list a script emptied) is a null reference.
MenuItem* StoryMenuState::weekItem(int32_t position) const {
    return &rt::deref(grpWeekText->members->get(position).as<MenuItem>());
}

// A week is locked only if it names a week before it, does not start unlocked, and that earlier
// week is not marked complete. Only a boolean true counts as complete: a number 1 or the text
// "true" leaves the week locked. An unknown week counts as unlocked, so callers check for its data
// separately.
bool StoryMenuState::weekIsLocked(const std::string& name) {
    const rt::Ref<WeekData> week = loadedWeek(name);
    if (!week || week->startUnlocked || week->weekBefore.value_or("").empty()) return false;
    const rt::Value done = weekCompleted->get(*week->weekBefore);
    return !(done.isBool() && done.toBool());
}

void StoryMenuState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();
    persistentUpdate = persistentDraw = true;
    PlayState::isStoryMode = true;
    WeekData::reloadWeekFiles(true);
    DiscordClient::changePresence("In the Menus");

    const int32_t weekCount = rt::deref(WeekData::weeksList).length();
    bool anyVisible = false;
    // Stops at the first week that can be shown. The test matches the one that fills loadedWeeks
    // below, so past this check that list gets at least one week, which the code reading its first
    // entry relies on.
    for (int32_t i = 0; i < weekCount && !anyVisible; ++i) {
        const std::string name = WeekData::weeksList->get(i).toString();
        const rt::Ref<WeekData> week = loadedWeek(name);
        anyVisible = week && !(weekIsLocked(name) && week->hiddenUntilUnlocked);
    }
    // Without a week to show (none at all, or every one locked and hidden) the error screen explains.
    if (!anyVisible) {
        OrbTransitionableState::skipNextTransIn = true;
        persistentUpdate = false;
        GameLog::trace("No week to show in story mode");
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<ErrorState>(
            kNoWeeks, menufx::action("toWeekEditor", [] {
                MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<WeekEditorState>())));
            }),
            menufx::action("toMainMenu", [] {
                MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenuState>())));
            })))));
        // Leaves before the sprites and texts are made. While loadedWeeks is empty, update takes a
        // short path that touches none of them.
        return;
    }
    // The position is kept from an earlier visit and the week files have just been reloaded, so it
    // may be out of range. Hidden weeks are counted here too, so changeWeek checks it again
    // against the shorter list of shown weeks.
    if (curWeek >= weekCount) curWeek = 0;

    scoreText = rt::make<OrbText>(10, 10, 0, std::string(), 36);
    showScore();
    scoreText->setFormat(Paths::font("vcr.ttf"), 32);

    txtWeekTitle = rt::make<OrbText>(OrbG::width * 0.7, 10, 0, std::string(), 32);
    txtWeekTitle->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("right"));
    txtWeekTitle->set_alpha(0.7);

    const rt::Ref<OrbAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    auto band = rt::make<OrbSprite>(0, 56);
    band->makeGraphic(OrbG::width, 386, 0xFFF9CF51);
    bgSprite = rt::make<OrbSprite>(0, 56);

    grpWeekText = rt::make<OrbTypedGroup<MenuItem>>();
    add(grpWeekText.get());
    auto blackBar = rt::make<OrbSprite>(0, 0);
    blackBar->makeGraphic(OrbG::width, 56, 0xFF000000);
    add(blackBar.get());
    grpWeekCharacters = rt::make<OrbTypedGroup<MenuCharacter>>();
    grpLocks = rt::make<OrbTypedGroup<OrbSprite>>();
    add(grpLocks.get());

    // Counts only the weeks that are shown, so it equals the item's position in both loadedWeeks
    // and grpWeekText. Weeks that are skipped must not raise it.
    int32_t shown = 0;
    double target = 0;
    for (int32_t i = 0; i < weekCount; ++i) {
        const std::string name = WeekData::weeksList->get(i).toString();
        const rt::Ref<WeekData> week = loadedWeek(name);
        if (!week) continue;
        const bool locked = weekIsLocked(name);
        if (locked && week->hiddenUntilUnlocked) continue;
        loadedWeeks->push(rt::Value(week));
        WeekData::setDirectoryFromWeek(week);
        auto item = rt::make<MenuItem>(0, bgSprite->y + 396, name);
        item->y += (item->height + 20) * shown;
        item->ID = shown;
        item->targetY = target;
        // Sums up the resting places, with at least 110 pixels and a gap of 10 for each item.
        // Heights of 80, 150 and 80 give targets of 0, 120 and 280.
        target += std::max(item->height, 110.0) + 10;
        grpWeekText->add(item.get());
        item->screenCenter(0x01);
        // The item has to be centred before this, as the lock is placed 10 pixels past its right
        // edge. The lock gets no height here: scrollItems sets its y from the item on each frame.
        if (locked) {
            auto lock = rt::make<OrbSprite>(item->x + item->width + 10);
            lock->antialiasing = menufx::antialiasing();
            lock->set_frames(ui);
            lock->animation->addByPrefix("lock", "lock");
            lock->animation->play(std::string("lock"));
            // Ties the lock to its item: scrollItems looks the item up by this number.
            lock->ID = shown;
            grpLocks->add(lock.get());
        }
        ++shown;
    }

    // The loop left the directory of the last shown week set, so it is moved to the first week
    // before the character slots are built.
    const rt::Ref<WeekData> first(loadedWeeks->get(0).as<WeekData>());
    WeekData::setDirectoryFromWeek(first);
    for (int32_t k = 0; k < 3; ++k) {
        // Spaces the three slots a quarter of the screen apart: at a width of 1280 they start at
        // 170, 490 and 810. A week with fewer than three characters gives the remaining slots no
        // value.
        auto slot = rt::make<MenuCharacter>(OrbG::width * 0.25 * (k + 1) - 150, entryOf(first->weekCharacters, k));
        slot->y += 70;
        grpWeekCharacters->add(slot.get());
    }

    difficultySelectors = rt::make<OrbGroup>();
    add(difficultySelectors.get());
    // The arrows take their height from the first week's item, so the items must exist by now.
    leftArrow = rt::make<OrbSprite>(850, weekItem(0)->y + 10);
    leftArrow->antialiasing = menufx::antialiasing();
    leftArrow->set_frames(ui);
    leftArrow->animation->addByPrefix("idle", "arrow left");
    leftArrow->animation->addByPrefix("press", "arrow push left");
    leftArrow->animation->play(std::string("idle"));
    difficultySelectors->add(leftArrow.get());

    Difficulty::resetList();
    if (lastDifficultyName.empty()) lastDifficultyName = Difficulty::getDefault();
    // Only a starting value: a name that is not in the default list gives position 0, and
    // changeWeek below chooses again from the week's own list.
    curDifficulty = std::max(0, positionIn(*Difficulty::defaultList, lastDifficultyName));

    sprDifficulty = rt::make<OrbSprite>(0, leftArrow->y);
    sprDifficulty->antialiasing = menufx::antialiasing();
    difficultySelectors->add(sprDifficulty.get());

    rightArrow = rt::make<OrbSprite>(leftArrow->x + 376, leftArrow->y);
    rightArrow->antialiasing = menufx::antialiasing();
    rightArrow->set_frames(ui);
    rightArrow->animation->addByPrefix("idle", "arrow right");
    rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
    rightArrow->animation->play(std::string("idle"));
    difficultySelectors->add(rightArrow.get());

    add(band.get());
    // Made much earlier, because the week names are placed from its y, but added to the state only
    // now.
    add(bgSprite.get());
    add(grpWeekCharacters.get());

    auto tracks = rt::make<OrbSprite>(OrbG::width * 0.07 + 100, bgSprite->y + 425, rt::Value(Paths::image("Menu_Tracks")));
    tracks->antialiasing = menufx::antialiasing();
    // Centres the picture on its starting x, which is about 190 on a screen 1280 wide.
    tracks->x -= tracks->width / 2;
    add(tracks.get());

    txtTracklist = rt::make<OrbText>(OrbG::width * 0.05, tracks->y + 60, 0, std::string(), 32);
    txtTracklist->set_alignment(std::string("center"));
    txtTracklist->set_font(Paths::font("vcr.ttf"));
    txtTracklist->set_color(0xFFE55777);
    add(txtTracklist.get());
    add(scoreText.get());
    add(txtWeekTitle.get());

    // Both calls use the texts, sprites and groups made above, so they come after all of them. The
    // week goes first because it loads the list in which the difficulty is looked up.
    changeWeek(0);
    changeDifficulty(0);
    MusicBeatState::create();
}

// Shows the rolling lerpScore rather than intendedScore, so it has to be called again whenever the
// roll moves.
void StoryMenuState::showScore() {
    auto values = rt::make<rt::Array>();
    values->push(lerpScore);
    scoreText->set_text(Language::getPhrase("week_score", "WEEK SCORE: {1}", values));
}

// Moves the choice and refreshes what depends on it; a change of 0 only refreshes. The addition
// saturates, so a huge change cannot overflow. Running off one end lands on the other end, however
// large the step: with five weeks, both +1 and +3 from position 4 give 0, and both -1 and -3 from
// position 0 give 4.
void StoryMenuState::changeWeek(int32_t change) {
    curWeek = rt::saturatingAdd(curWeek, change);
    const int32_t count = loadedWeeks->length();
    if (curWeek >= count) curWeek = 0;
    if (curWeek < 0) curWeek = count - 1;

    const rt::Ref<WeekData> week = chosenWeek();
    if (!week) return;
    WeekData::setDirectoryFromWeek(week);
    const std::string fileName = fileNameOf(*week);
    txtWeekTitle->set_text(TextUtil::toUpper(Language::getPhrase("storyname_" + fileName, rt::Value(week->storyName.value_or("")))));
    // Has to follow the new text, since the width it uses is that of the text. It keeps the
    // title's right edge 10 pixels from the screen's.
    txtWeekTitle->x = OrbG::width - (txtWeekTitle->width + 10);

    const bool unlocked = !weekIsLocked(fileName);
    // All names are dimmed first and then the chosen one is lit, unless it is locked: a locked
    // week stays dim even while chosen.
    grpWeekText->forEachMember([](MenuItem* item) { item->set_alpha(0.6); });
    if (unlocked) weekItem(curWeek)->set_alpha(1);

    bgSprite->set_visible(true);
    const std::string background = week->weekBackground.value_or("");
    if (background.empty()) bgSprite->set_visible(false);
    else bgSprite->loadGraphic(rt::Value(Paths::image("menubackgrounds/menu_" + background)));

    // This is a position in the full list, not curWeek. If the second of three weeks is hidden,
    // choosing the third gives a curWeek of 1 but a storyWeek of 2.
    PlayState::storyWeek = positionIn(*WeekData::weeksList, fileName);
    Difficulty::loadFromWeek();
    difficultySelectors->set_visible(unlocked);

    // Starts from the default difficulty, or 0 if the week lacks it, and then prefers the last one
    // chosen. With "Hard" remembered, a list of Easy, Normal, Hard gives 2 and a list of only Hard
    // gives 0. The remembered name is not changed here, so passing over a week without it does not
    // lose it until changeDifficulty runs.
    curDifficulty = std::max(0, positionIn(*Difficulty::list, Difficulty::getDefault()));
    if (const int32_t last = positionIn(*Difficulty::list, lastDifficultyName); last >= 0) curDifficulty = last;
    updateText();
}

// Wraps at both ends like changeWeek: with three difficulties, +1 from 2 gives 0 and -1 from 0
// gives 2. A change of 0 brings the picture, the remembered name and the score in line with the
// current position.
void StoryMenuState::changeDifficulty(int32_t change) {
    curDifficulty = rt::saturatingAdd(curDifficulty, change);
    const int32_t count = Difficulty::list->length();
    if (curDifficulty < 0) curDifficulty = count - 1;
    if (curDifficulty >= count) curDifficulty = 0;

    const rt::Ref<WeekData> week = chosenWeek();
    if (!week) return;
    WeekData::setDirectoryFromWeek(week);
    const std::string diff = Difficulty::getString(curDifficulty, false);
    const rt::Ref<OrbGraphic> picture = Paths::image("menudifficulties/" + Paths::formatToSongPath(diff));
    // An unchanged picture is left alone, so moving between weeks with the same difficulty does
    // not replay the slide.
    if (picture != sprDifficulty->graphic) {
        sprDifficulty->loadGraphic(rt::Value(picture));
        sprDifficulty->x = leftArrow->x + 60;
        // Shifts the picture by a third of the space it leaves in 308 pixels: a picture 128 wide
        // moves 60 further right, a wider one less.
        sprDifficulty->x += (308 - sprDifficulty->width) / 3;
        sprDifficulty->set_alpha(0);
        sprDifficulty->y = leftArrow->y - sprDifficulty->height + 50;
        // A tween still running from a quick earlier change would go on moving the same y and
        // alpha, so it is cancelled first. The end height is counted from the y just set, so
        // repeated changes do not add up.
        OrbTween::cancelTweensOf(rt::Value(sprDifficulty));
        OrbTween::tween(rt::Value(sprDifficulty), menufx::fields({{"y", sprDifficulty->y + 30}, {"alpha", 1}}), 0.07);
    }
    lastDifficultyName = diff;
    intendedScore = Highscore::getWeekScore(fileNameOf(*week), curDifficulty);
}

void StoryMenuState::updateText() {
    const rt::Ref<WeekData> week = chosenWeek();
    if (!week) return;
    int32_t k = 0;
    // The counter pairs the slots with the week's characters in order. Slots past the end of the
    // list get no value.
    grpWeekCharacters->forEachMember([&](MenuCharacter* slot) { slot->changeCharacter(entryOf(week->weekCharacters, k++)); });

    std::string tracks;
    if (week->songs)
        for (const rt::Value& entry : week->songs->items) tracks += songNameOf(entry) + "\n";
    txtTracklist->set_text(TextUtil::toUpper(tracks));
    // Centring depends on the text's width, so it follows the new text. The list is then moved
    // left by 35% of the screen, which is 448 pixels at a width of 1280.
    txtTracklist->screenCenter(0x01);
    txtTracklist->x -= OrbG::width * 0.35;
    // Looked up here as well as in changeDifficulty, because a week change can alter the week and
    // the difficulty position without going through that method.
    intendedScore = Highscore::getWeekScore(fileNameOf(*week), curDifficulty);
}

// Setting movedBack makes update refuse further choices, so the switch is not asked for twice.
void StoryMenuState::leaveForMainMenu() {
    menufx::playSound("cancelMenu");
    movedBack = true;
    MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<MainMenuState>())));
}

void StoryMenuState::update(double elapsed) {
    Controls& controls = *Controls::instance;
    // Without a week there is no item to choose or to scroll to, so only going back is handled.
    if (loadedWeeks->length() == 0) {
        if (controls.get_BACK() && !movedBack && !selectedWeek) leaveForMainMenu();
        MusicBeatState::update(elapsed);
        return;
    }
    // Closes part of the gap according to the time passed. From 0 towards 1000 with a frame of
    // 1/60 second, about 0.607 of the gap remains and 393 is shown; the next frame shows 631.
    if (lerpScore != intendedScore) {
        // In floats and 64 bits: a script's elapsed time may carry the roll past the integers.
        lerpScore = rt::toInt32(std::floor(intendedScore + (double(lerpScore) - intendedScore) * std::exp(-30 * elapsed)));
        // Ends the roll. Because of the rounding down, a rising score would otherwise stick just
        // below its goal: 999 on the way to 1000 would come out as 999 again.
        if (std::abs(int64_t(intendedScore) - lerpScore) < 10) lerpScore = intendedScore;
        showScore();
    }
    if (!movedBack && !selectedWeek) {
        // Remembers a week change by key, so that the difficulty is refreshed once further down,
        // and only if a left or right press does not already do it.
        bool changeDiff = false;
        if (controls.get_UI_UP_P()) {
            changeWeek(-1);
            menufx::playSound("scrollMenu");
            changeDiff = true;
        }
        if (controls.get_UI_DOWN_P()) {
            changeWeek(1);
            menufx::playSound("scrollMenu");
            changeDiff = true;
        }
        if (OrbG::mouse->wheel != 0) {
            menufx::playSound("scrollMenu", 0.4);
            // The sign is turned round: a positive wheel value moves to earlier weeks. The
            // difficulty is refreshed right here rather than through changeDiff.
            changeWeek(-OrbG::mouse->wheel);
            changeDifficulty(0);
        }
        rightArrow->animation->play(std::string(controls.get_UI_RIGHT() ? "press" : "idle"));
        leftArrow->animation->play(std::string(controls.get_UI_LEFT() ? "press" : "idle"));
        if (controls.get_UI_RIGHT_P()) changeDifficulty(1);
        else if (controls.get_UI_LEFT_P()) changeDifficulty(-1);
        else if (changeDiff) changeDifficulty(0);

        if (OrbG::keys->justPressed->check(OrbKey::CONTROL)) {
            // Turned off while the substate is open; closeSubState turns it on again.
            persistentUpdate = false;
            openSubState(rt::make<GameplayChangersSubstate>());
        } else if (controls.get_RESET()) {
            persistentUpdate = false;
            // The reset screen is given the position in the full week list, as curWeek counts only
            // the weeks shown.
            const int32_t week = positionIn(*WeekData::weeksList, fileNameOf(*chosenWeek()));
            openSubState(rt::make<ResetScoreSubState>("", curDifficulty, "", week));
        } else if (controls.get_ACCEPT()) {
            selectWeek();
        }
    }
    // Comes after the choices above, so a week accepted in this same frame has already set
    // selectedWeek and going back is ignored.
    if (controls.get_BACK() && !movedBack && !selectedWeek) leaveForMainMenu();
    MusicBeatState::update(elapsed);
    scrollItems(elapsed);
}

// Moves the items so that the chosen one comes to rest at y 480 and the others keep their
// distances from it. With a chosen target of 120, the item with target 0 rests at 360. The
// exponential makes the pace independent of the frame rate: over 0.1 seconds about 0.36 of the gap
// remains, so an item at 580 bound for 480 reaches about 516, in one step or in several.
void StoryMenuState::scrollItems(double elapsed) {
    const double offY = weekItem(curWeek)->targetY;
    const double keep = std::exp(-10.2 * elapsed);
    grpWeekText->forEachMember([&](MenuItem* item) {
        const double target = item->targetY - offY + 480;
        item->y = target + (item->y - target) * keep;
    });
    // Runs after the items have moved, so that the locks sit at the middle of their items' new
    // places instead of trailing by a frame.
    grpLocks->forEachMember([this](OrbSprite* lock) {
        const MenuItem* item = weekItem(lock->ID);
        lock->y = item->y + item->height / 2 - lock->height / 2;
    });
}

// Refreshes the chosen week, because its score may have changed while the substate was open.
void StoryMenuState::closeSubState() {
    persistentUpdate = true;
    changeWeek(0);
    MusicBeatState::closeSubState();
}

// Starts the chosen week. The first song's chart is loaded before anything is shown as confirmed,
// so a locked week or a failed load leaves the player in the menu.
void StoryMenuState::selectWeek() {
    const rt::Ref<WeekData> week = chosenWeek();
    if (!week) return;
    if (weekIsLocked(fileNameOf(*week))) {
        menufx::playSound("cancelMenu");
        return;
    }
    auto songs = rt::make<rt::Array>();
    if (week->songs)
        for (const rt::Value& entry : week->songs->items) songs->push(songNameOf(entry));
    try {
        PlayState::storyPlaylist = songs;
        PlayState::isStoryMode = true;
        const std::string suffix = Difficulty::getFilePath(curDifficulty);
        PlayState::storyDifficulty = curDifficulty;
        // An empty week is sent down the same path as a failed load, before the first song is read
        // from the list.
        if (songs->length() == 0) throw rt::Error(rt::Value("The week " + fileNameOf(*week) + " has no songs"));
        const std::string first = TextUtil::toLower(songs->get(0).toString());
        // The lower-case name serves as the folder and, with the difficulty's suffix, as the
        // chart: "Alpha" with a suffix of "-hard" asks for "alpha-hard" in "alpha".
        Song::loadFromJson(first + suffix, first);
        PlayState::campaignScore = 0;
        PlayState::campaignMisses = 0;
        PlayState::campaignAudioMissing = false;
        // Set last in the block, so that an error before it leaves the menu open for another
        // choice.
        selectedWeek = true;
    } catch (const rt::Error& error) {
        GameLog::trace("ERROR! " + error.value().toString());
        return;
    }
    // Keeps the sound, the flashing and the confirm animations to a single run.
    if (!stopspamming) {
        menufx::playSound("confirmMenu");
        weekItem(curWeek)->set_isFlashing(true);
        grpWeekCharacters->forEachMember([](MenuCharacter* slot) {
            if (!slot->character.value_or("").empty() && slot->hasConfirmAnimation)
                slot->animation->play(std::string("confirm"));
        });
        stopspamming = true;
    }
    // Kept aside so that the directory in force before loadNextDirectory is the one in force after
    // it, whatever that call does to it.
    const std::optional<std::string> forced = StageData::forceNextDirectory;
    LoadingState::loadNextDirectory();
    StageData::forceNextDirectory = forced;
    // Loaded graphics are freed only if the mod directory differs from the one the play state last
    // recorded. This comes before prepareToSong, so nothing prepared there can be freed here.
    if (PlayState::_lastLoadedModDirectory != Mods::currentModDirectory) {
        GameLog::trace("CHANGED MOD DIRECTORY, RELOADING STUFF");
        Paths::freeGraphicsFromMemory();
    }
    LoadingState::prepareToSong();
    // The one-second wait leaves time for the confirm effects. The action captures nothing, so it
    // does not depend on this menu object.
    rt::make<OrbTimer>()->start(1, menufx::action("startWeek", [] {
                                    LoadingState::loadAndSwitchState(rt::make<PlayState>(), true);
                                    FreeplayState::destroyFreeplayVocals();
                                }));
    DiscordClient::loadModRPC();
}

RT_REFLECT(StoryMenuState, "states.StoryMenuState", MusicBeatState) {
    using C = StoryMenuState;
    r.construct([](rt::Args) { return rt::make<StoryMenuState>(); });
    r.field("scoreText", &C::scoreText);
    r.field("curDifficulty", &C::curDifficulty);
    r.field("txtWeekTitle", &C::txtWeekTitle);
    r.field("bgSprite", &C::bgSprite);
    r.field("txtTracklist", &C::txtTracklist);
    r.field("grpWeekText", &C::grpWeekText);
    r.field("grpWeekCharacters", &C::grpWeekCharacters);
    r.field("grpLocks", &C::grpLocks);
    r.field("difficultySelectors", &C::difficultySelectors);
    r.field("sprDifficulty", &C::sprDifficulty);
    r.field("leftArrow", &C::leftArrow);
    r.field("rightArrow", &C::rightArrow);
    r.field("loadedWeeks", &C::loadedWeeks);
    r.field("movedBack", &C::movedBack);
    r.field("selectedWeek", &C::selectedWeek);
    r.field("stopspamming", &C::stopspamming);
    r.field("lerpScore", &C::lerpScore);
    r.field("intendedScore", &C::intendedScore);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("closeSubState", &C::closeSubState);
    // Called by name without an argument, this and changeDifficulty use 0, which refreshes without
    // moving the choice.
    r.method("changeWeek", &C::changeWeek, {0});
    r.method("changeDifficulty", &C::changeDifficulty, {0});
    r.method("updateText", &C::updateText);
    r.method("weekIsLocked", &C::weekIsLocked);
    r.method("selectWeek", &C::selectWeek);
    r.staticField("weekCompleted", &C::weekCompleted);
    r.staticField("lastDifficultyName", &C::lastDifficultyName);
    r.staticField("curWeek", &C::curWeek);
}
