// The week editor's story-menu preview: built once in `create`, refreshed from the week record.
#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "orb/OrbG.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "states/MenuFx.h"
#include "states/editors/week/WeekEditorState.h"

namespace {

// The "MISSING FILE" line stands centred where the week's picture would, but never over the
// track list nor under the panel that ends the free space at `right`: a long song name moves
// it right, and a line too long for the room left wraps within it.
void placeMissingFileText(OrbText* missing, OrbText* tracks, double right) {
    // Called from both recalculateStuffPosition and updateText, because the picture, the panel and
    // the track list each affect the result.
    if (!missing || !tracks) return;
    constexpr double GAP = 20;
    constexpr double LEAST_ROOM = 200;
    // The first free x to the right of the track list. An empty list takes no room, so the line
    // may then start at 0.
    const double clear = tracks->text.empty() ? 0 : tracks->x + tracks->get_width() + GAP;
    // With `right` at 900 and `clear` at 300 the room is 900 - 20 - 300 = 580. With `clear` at 750
    // only 130 would be left, so the minimum of 200 applies.
    const double room = std::max(LEAST_ROOM, right - GAP - clear);
    // Lifts any wrapping from an earlier call, so that the width measured next is that of the
    // unwrapped line.
    missing->set_fieldWidth(0);
    if (missing->get_width() > room) {
        missing->set_fieldWidth(room);
        missing->set_x(clear);
    } else {
        // On a screen 1280 wide with a line of 400 and `right` at 900, the centre gives x 440 and
        // the panel allows up to 480, so 440 is used. If `clear` is 460, the line moves right to
        // 460 and still ends at 860, short of the panel.
        missing->set_x(std::max(clear, std::min((OrbG::width - missing->get_width()) / 2, right - GAP - missing->get_width())));
    }
}

const rt::Name SONGS("songs");
const rt::Name WEEK_CHARACTERS("weekCharacters");

// The record's value as text; null when absent.
std::optional<std::string> textOf(const rt::Record& record, const char* key) {
    // A value that is not a string is turned into text too, so callers need no type check.
    const rt::Value value = record.get(rt::Name(key));
    if (value.isNull()) return std::nullopt;
    return value.toString();
}

// Entry i of a list value in text form ("null" when missing).
std::string entryText(const rt::Value& list, int32_t i) {
    // A value that is no list and an index past the end both give "null", so callers can ask for
    // an entry without checking the length first.
    const rt::Array* items = list.asArray();
    return items && i < items->length() ? items->get(i).toString() : "null";
}

// A picture name typed into the editor names one file of its folder: a name that leads out of
// it ("..", "a/b") finds nothing.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool imageExists(const std::string& file) { return Paths::fileExists(file, "IMAGE"); }

}  // namespace

// Objects added later are drawn over earlier ones, so the order of the `add` calls matters more
// than the order of creation. Several positions set here are provisional and are corrected by
// recalculateStuffPosition and updateText once the texts and pictures are known.
void WeekEditorState::buildPreview() {
    const bool antialiasing = rt::deref(ClientPrefs::data).antialiasing;

    txtWeekTitle = rt::make<OrbText>(OrbG::width * 0.7, 10, 0, std::string(), 32);
    txtWeekTitle->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("right"));
    txtWeekTitle->set_alpha(0.7);

    const rt::Ref<OrbAtlasFrames> ui = Paths::getSparrowAtlas("campaign_menu_UI_assets");
    // The plain band starts at the same height as the background picture and is added just before
    // it, so it shows through whenever reloadBG hides the picture.
    auto band = rt::make<OrbSprite>(0, 56);
    band->makeGraphic(OrbG::width, 386, 0xFFF9CF51);
    bgSprite = rt::make<OrbSprite>(0, 56);
    bgSprite->antialiasing = antialiasing;

    // Starts at 56 + 396 = 452 and is then lowered by its own height plus 20: a picture 100 high
    // ends up at 572.
    weekThing = rt::make<MenuItem>(0, bgSprite->y + 396, weekFileName);
    weekThing->y += weekThing->get_height() + 20;
    weekThing->set_antialiasing(antialiasing);
    add(weekThing.get());

    auto blackBar = rt::make<OrbSprite>(0, 0);
    blackBar->makeGraphic(OrbG::width, 56, 0xFF000000);
    add(blackBar.get());

    // Created here but added only after the band and the background, which would otherwise cover
    // the characters.
    grpWeekCharacters = rt::make<OrbTypedGroup<MenuCharacter>>();

    lock = rt::make<OrbSprite>(0, 0);
    lock->set_frames(ui);
    lock->animation->addByPrefix("lock", "lock");
    lock->animation->play(std::string("lock"));
    lock->antialiasing = antialiasing;
    add(lock.get());

    missingFileText = rt::make<OrbText>(0, 0, OrbG::width, std::string());
    missingFileText->setFormat(Paths::font("vcr.ttf"), 24, 0xFFFFFFFF, std::string("center"),
                               OrbTextBorderStyle::OUTLINE, 0xFF000000);
    missingFileText->set_borderSize(2);
    missingFileText->set_visible(false);
    add(missingFileText.get());

    const rt::Value characters = weekFile->get(WEEK_CHARACTERS);
    // On a screen 1280 wide the three slots stand at x 170, 490 and 810. Their order is that of
    // the record's list: opponent, boyfriend, girlfriend.
    for (int32_t i = 0; i < 3; ++i) {
        auto slot = rt::make<MenuCharacter>(OrbG::width * 0.25 * (i + 1) - 150, entryText(characters, i));
        slot->y += 70;
        grpWeekCharacters->add(slot.get());
    }

    add(band.get());
    add(bgSprite.get());
    add(grpWeekCharacters.get());

    auto tracksLabel = rt::make<OrbSprite>(OrbG::width * 0.07, bgSprite->y + 435, rt::Value(Paths::image("Menu_Tracks")));
    tracksLabel->antialiasing = antialiasing;
    add(tracksLabel.get());

    txtTracklist = rt::make<OrbText>(OrbG::width * 0.05, tracksLabel->y + 60, 0, std::string(), 32);
    txtTracklist->setFormat(Paths::font("vcr.ttf"), 32, 0xFFE55777, std::string("center"));
    add(txtTracklist.get());
    // Made first but added last, so the title is drawn over the rest of the preview.
    add(txtWeekTitle.get());
}

// Copies the whole record into the panel's fields and then refreshes the pictures from them. The
// panel and the preview must both exist by now, as their objects are used without a null check.
void WeekEditorState::reloadAllShit() {
    const rt::Record& week = *weekFile;
    std::string songs;
    if (const rt::Array* list = week.get(SONGS).asArray()) {
        for (int32_t i = 0; i < list->length(); ++i) {
            if (i > 0) songs += ", ";
            // Each song is itself a list with its name first, so [["A", ...], ["B", ...]] becomes
            // "A, B".
            songs += entryText(list->get(i), 0);
        }
    }
    songsInputText->set_text(songs);
    backgroundInputText->set_text(textOf(week, "weekBackground").value_or("null"));
    displayNameInputText->set_text(textOf(week, "storyName").value_or("null"));
    weekNameInputText->set_text(textOf(week, "weekName").value_or("null"));
    // Has to be filled before reloadWeekThing runs below, because that method takes the picture's
    // name from this field.
    weekFileInputText->set_text(weekFileName);

    const rt::Value characters = week.get(WEEK_CHARACTERS);
    opponentInputText->set_text(entryText(characters, 0));
    boyfriendInputText->set_text(entryText(characters, 1));
    girlfriendInputText->set_text(entryText(characters, 2));

    // Comparing with true means that a missing key or a value of another type leaves the box
    // unticked.
    hideCheckbox->set_checked(week.get("hideStoryMode") == rt::Value(true));
    weekBeforeInputText->set_text(textOf(week, "weekBefore").value_or("null"));
    // Cleared first, so a week without difficulties shows an empty field and not "null" like the
    // fields above.
    difficultiesInputText->set_text(std::string());
    if (const auto difficulties = textOf(week, "difficulties")) difficultiesInputText->set_text(*difficulties);

    // The box is the reverse of the stored key: it is ticked unless startUnlocked is exactly true,
    // so a week without the key shows as locked.
    lockedCheckbox->set_checked(week.get("startUnlocked") != rt::Value(true));
    lock->set_visible(lockedCheckbox->checked);
    hiddenUntilUnlockCheckbox->set_checked(week.get("hiddenUntilUnlocked") == rt::Value(true));
    hiddenUntilUnlockCheckbox->set_alpha(lockedCheckbox->checked ? 1 : 0.4);

    reloadBG();
    reloadWeekThing();
    updateText();
}

void WeekEditorState::reloadBG() {
    bgSprite->set_visible(true);
    const std::optional<std::string> name = textOf(*weekFile, "weekBackground");
    // The file is looked up before loading. A missing, empty or path-like name, or one without a
    // picture, falls through to hiding the sprite.
    if (name && isPlainName(*name) && imageExists("images/menubackgrounds/menu_" + *name + ".png")) {
        bgSprite->loadGraphic(rt::Value(Paths::image("menubackgrounds/menu_" + *name)));
        return;
    }
    bgSprite->set_visible(false);
}

void WeekEditorState::reloadWeekThing() {
    weekThing->set_visible(true);
    missingFileText->set_visible(false);
    // Takes the name as typed, without outer spaces, not `weekFileName`. Before the panel exists
    // the name is empty, which leads to the missing-file line.
    const std::string name = weekFileInputText ? TextUtil::trim(weekFileInputText->text) : std::string();
    if (isPlainName(name) && imageExists("images/storymenu/" + name + ".png")) {
        weekThing->loadGraphic(rt::Value(Paths::image("storymenu/" + name)));
    } else {
        weekThing->set_visible(false);
        missingFileText->set_visible(true);
        missingFileText->set_text("MISSING FILE: images/storymenu/" + name + ".png");
    }
    // Needed in both cases: a new picture changes the width that the lock is placed by, and the
    // missing-file line needs its place.
    recalculateStuffPosition();
    DiscordClient::changePresence("Week Editor", "Editting: " + weekFileName);
}

void WeekEditorState::recalculateStuffPosition() {
    // The picture is centred first because the lock hangs on its right edge: 1280 wide with a
    // picture of 400 gives x 440 and the lock at 850.
    weekThing->set_x((OrbG::width - weekThing->get_width()) / 2);
    lock->set_x(weekThing->x + weekThing->get_width() + 10);
    placeMissingFileText(missingFileText.get(), txtTracklist.get(), UI_box ? UI_box->x : OrbG::width);
}

void WeekEditorState::updateText() {
    const rt::Value characters = weekFile->get(WEEK_CHARACTERS);
    int32_t i = 0;
    // `i` advances with each member visited, so slot and list entry match by the order in which
    // buildPreview added the slots.
    grpWeekCharacters->forEachMember([&](MenuCharacter* slot) { slot->changeCharacter(entryText(characters, i++)); });

    std::string tracks;
    if (const rt::Array* list = weekFile->get(SONGS).asArray())
        for (const rt::Value& entry : list->items) tracks += entryText(entry, 0) + "\n";
    txtTracklist->set_text(TextUtil::toUpper(tracks));
    // The list is centred anew before each shift. Without that, the shift of 35 percent (448 on a
    // 1280 screen) would add up and push the list further left at each refresh.
    txtTracklist->screenCenter(0x01);
    txtTracklist->set_x(txtTracklist->x - OrbG::width * 0.35);
    // Comes after the track list has its new text and place, since both decide how far right the
    // missing-file line must stand.
    placeMissingFileText(missingFileText.get(), txtTracklist.get(), UI_box ? UI_box->x : OrbG::width);

    txtWeekTitle->set_text(TextUtil::toUpper(textOf(*weekFile, "storyName").value_or("null")));
    // Keeps the title's right edge 10 from the screen's edge whatever its length: a title 300 wide
    // on a 1280 screen starts at 970.
    txtWeekTitle->set_x(OrbG::width - (txtWeekTitle->get_width() + 10));
}
