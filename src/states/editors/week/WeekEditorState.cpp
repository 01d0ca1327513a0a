/*
 * Builds the screen on which a week's story data is entered and previewed, and keeps what both
 * sides of the week editor share. Text boxes report to UIEvent, which writes the trimmed text into
 * weekFile and refreshes the preview where needed; check boxes write through their own callbacks.
 * The file name, a newly loaded record and the unsaved mark are static, so they outlast a switch
 * between the sides. Unsaved edits are found by comparison: markSaved keeps a week's text, and
 * hasUnsavedEdits holds the same record's present text against it.
 */
#include "states/editors/week/WeekEditorState.h"

#include <algorithm>

#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/WeekData.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Function.h"
#include "states/MenuFx.h"
#include "states/editors/week/WeekEditorFreeplayState.h"
#include "states/editors/content/EditorLink.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

constexpr int32_t BOX_WIDTH = 250;
constexpr int32_t BOX_HEIGHT = 375;
constexpr double STATUS_LINE_GAP = 30;
constexpr double BUTTON_Y = 650;
constexpr double BUTTON_SPREAD = 120;
// A caption stands this far above its box.
constexpr double CAPTION_RISE = 18;

const rt::Name SONGS("songs");
const rt::Name WEEK_CHARACTERS("weekCharacters");

std::string trimmed(const VorpaUIInputText& box) { return TextUtil::trim(box.text); }

rt::Ref<VorpaUIInputText> textBox(double x, double y, int32_t width) {
    return rt::make<VorpaUIInputText>(x, y, width, std::string(), 8);
}

// Uses the box's coordinates as they are now, so it has to run before anything moves the box.
void caption(VorpaUITab& tab, const VorpaUIInputText& box, const std::string& text) {
    tab.menu->add(rt::make<OrbText>(box.x, box.y - CAPTION_RISE, 0, text).get());
}

void addTo(VorpaUITab& tab, std::initializer_list<OrbSprite*> widgets) {
    for (OrbSprite* widget : widgets) tab.menu->add(widget);
}

}  // namespace

UnsavedMark WeekEditorState::unsavedMark_;
// The record whose text unsavedMark_ holds. It is kept by reference, so its text can be taken
// again after edits from either side.
rt::Ref<rt::Record> WeekEditorState::markedWeek_;
std::string WeekEditorState::weekFileName = "week1";
// A record waiting for the update of whichever side is showing, which takes it and sets this back
// to null.
rt::Ref<rt::Record> WeekEditorState::loadedWeek;
rt::Ref<platform::FileReference> WeekEditorState::_file;

// The file name goes back to week1 only for a blank week. A record passed in, as when coming back
// from the freeplay side, keeps the name already typed.
WeekEditorState::WeekEditorState(rt::Ref<rt::Record> week) : weekFile(WeekData::createWeekFile()) {
    if (week) weekFile = std::move(week);
    else weekFileName = "week1";
}

WeekEditorState::~WeekEditorState() { _link->target = nullptr; }

// Callbacks reach the state through this link, so it is emptied before the base class starts to
// take the state apart.
void WeekEditorState::destroy() {
    _link->target = nullptr;
    MusicBeatState::destroy();
}

// Builds the entry layout both sides rely on: name at 0, icon at 1, colour array at 2. Each call
// makes its own arrays, so recolouring one new song leaves the others as they are.
rt::Value WeekEditorState::newSong(const std::string& name) {
    return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
        rt::Value(name), DEFAULT_ICON, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{146, 113, 253}))}));
}

// The preview is built first because addEditorBox already calls reloadWeekThing by way of
// addWeekUI. The full reload follows once both the preview and the widgets exist.
void WeekEditorState::create() {
    buildPreview();
    addEditorBox();
    reloadAllShit();
    // Above the buttons, which it would lie across.
    statusLine.create(*this, nullptr, BUTTON_Y - STATUS_LINE_GAP);
    OrbG::mouse->set_visible(true);
    // A record that is already marked keeps its mark, so switching sides does not make edits look
    // saved. Any other record counts as unedited from here on.
    opens(weekFile);
    MusicBeatState::create();
}

void WeekEditorState::addEditorBox() {
    // Made at the lower right corner of the screen and then moved back by its own measured size,
    // which leaves it flush with that corner. At 250 by 375 on a 1280 by 720 screen it ends up at
    // 1030, 345.
    UI_box = rt::make<VorpaUIBox>(OrbG::width, OrbG::height, BOX_WIDTH, BOX_HEIGHT,
                                  rt::make<rt::Array>(std::initializer_list<rt::Value>{"Other", "Week"}));
    UI_box->set_x(UI_box->x - UI_box->get_width());
    UI_box->set_y(UI_box->y - UI_box->get_height());
    UI_box->scrollFactor->set(0, 0);
    add(UI_box.get());

    // Both tabs are filled before one is selected; Week is the one shown at the start, though
    // Other comes first in the list.
    addOtherUI();
    addWeekUI();
    UI_box->set_selectedName(std::string("Week"));

    // Centres the button and then moves it by shift. The state is captured only for the calls
    // below; the stored actions go through the link.
    auto button = [this](double shift, const std::string& label, std::function<void()> action) {
        auto made = rt::make<VorpaUIButton>(0, BUTTON_Y, label, menufx::action(label, std::move(action)));
        made->set_x((OrbG::width - made->get_width()) / 2 + shift);
        add(made.get());
    };
    button(-BUTTON_SPREAD, "Load Week", [] { loadWeek(); });
    const rt::Ref<OwnerLink<WeekEditorState>> link = _link;
    // The record itself is handed over, not a copy, so the freeplay side edits the same songs and
    // its changes are still there on the way back.
    button(0, "Freeplay", [link] {
        MusicBeatState::switchState(NextState(rt::Ref<OrbState>(rt::make<WeekEditorFreeplayState>(link->get().weekFile))));
    });
    button(BUTTON_SPREAD, "Save Week", [link] { saveWeek(link->get().weekFile); });
}

// Each box is placed relative to an earlier one, so moving one shifts all that follow. The rows
// come out at y 30, 70, 110, 170, 230 and 270, with the check box at 310.
void WeekEditorState::addWeekUI() {
    VorpaUITab& tab = rt::deref(UI_box->getTab(std::string("Week")));

    songsInputText = textBox(10, 30, 200);
    opponentInputText = textBox(10, songsInputText->y + 40, 70);
    boyfriendInputText = textBox(opponentInputText->x + 75, opponentInputText->y, 70);
    girlfriendInputText = textBox(boyfriendInputText->x + 75, opponentInputText->y, 70);
    backgroundInputText = textBox(10, opponentInputText->y + 40, 120);
    displayNameInputText = textBox(10, backgroundInputText->y + 60, 200);
    weekNameInputText = textBox(10, displayNameInputText->y + 60, 150);
    weekFileInputText = textBox(10, weekNameInputText->y + 40, 100);
    reloadWeekThing();

    hideCheckbox = rt::make<VorpaUICheckBox>(10, weekFileInputText->y + 40, std::string("Hide Week from Story Mode?"), 100);
    // The state comes in through the link, and the check box is reached from there, so the
    // callback holds neither of them itself.
    hideCheckbox->onClick = linkedAction(_link, "hide", [](WeekEditorState& state) {
        state.weekFile->set("hideStoryMode", rt::Value(state.hideCheckbox->checked));
    });

    caption(tab, *songsInputText, "Songs:");
    caption(tab, *opponentInputText, "Characters:");
    caption(tab, *backgroundInputText, "Background Asset:");
    caption(tab, *displayNameInputText, "Display Name:");
    caption(tab, *weekNameInputText, "Week Name (for Reset Score Menu):");
    caption(tab, *weekFileInputText, "Week File:");
    addTo(tab, {songsInputText.get(), opponentInputText.get(), boyfriendInputText.get(), girlfriendInputText.get(),
                backgroundInputText.get(), displayNameInputText.get(), weekNameInputText.get(), weekFileInputText.get(),
                hideCheckbox.get()});
}

// Placed in a chain like the other tab: the check boxes at y 30 and 55, the text boxes at 110 and
// 170, their captions measured from those.
void WeekEditorState::addOtherUI() {
    VorpaUITab& tab = rt::deref(UI_box->getTab(std::string("Other")));

    lockedCheckbox = rt::make<VorpaUICheckBox>(10, 30, std::string("Week starts Locked"), 100);
    lockedCheckbox->onClick = linkedAction(_link, "locked", [](WeekEditorState& state) {
        const bool locked = state.lockedCheckbox->checked;
        // The record stores the opposite of what the box says: ticking Locked writes false.
        state.weekFile->set("startUnlocked", rt::Value(!locked));
        state.lock->set_visible(locked);
        // Full opacity when locked, 0.4 when not, as hiding until unlocked concerns a locked week.
        // Only the look changes; the stored hiddenUntilUnlocked value stays.
        state.hiddenUntilUnlockCheckbox->set_alpha(0.4 + 0.6 * (locked ? 1 : 0));
    });

    hiddenUntilUnlockCheckbox =
        rt::make<VorpaUICheckBox>(10, lockedCheckbox->y + 25, std::string("Hidden until Unlocked"), 110);
    hiddenUntilUnlockCheckbox->set_alpha(0.4);
    hiddenUntilUnlockCheckbox->onClick = linkedAction(_link, "hiddenUntilUnlocked", [](WeekEditorState& state) {
        state.weekFile->set("hiddenUntilUnlocked", rt::Value(state.hiddenUntilUnlockCheckbox->checked));
    });

    weekBeforeInputText = textBox(10, hiddenUntilUnlockCheckbox->y + 55, 100);
    difficultiesInputText = textBox(10, weekBeforeInputText->y + 60, 200);

    tab.menu->add(rt::make<OrbText>(10, weekBeforeInputText->y - 28, 0,
                                    std::string("Week File name of the Week you have\nto finish for Unlocking:"))
                      .get());
    tab.menu->add(rt::make<OrbText>(10, difficultiesInputText->y - 20, 0, std::string("Difficulties:")).get());
    tab.menu->add(rt::make<OrbText>(10, difficultiesInputText->y + 20, 0,
                                    std::string("Default difficulties are \"Easy, Normal, Hard\"\nwithout quotes."))
                      .get());
    addTo(tab, {weekBeforeInputText.get(), difficultiesInputText.get(), hiddenUntilUnlockCheckbox.get(),
                lockedCheckbox.get()});
}

// Finds the field by comparing the sender's pointer with the members, so a box that is none of
// them falls through without effect. Other kinds of event are dropped at the top.
void WeekEditorState::UIEvent(const std::string& id, const rt::Value& sender) {
    if (id != VorpaUIInputText::CHANGE_EVENT) return;
    auto* box = sender.as<VorpaUIInputText>();
    if (!box) return;

    // The file name is not part of the record, but heldText includes it, so a new name alone
    // counts as an unsaved edit.
    if (box == weekFileInputText.get()) {
        weekFileName = trimmed(*box);
        reloadWeekThing();
    } else if (box == opponentInputText.get() || box == boyfriendInputText.get() || box == girlfriendInputText.get()) {
        // The three names form one array in the order opponent, boyfriend, girlfriend. A change in
        // one box therefore rewrites all three from what the boxes now hold.
        weekFile->set(WEEK_CHARACTERS, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                                           rt::Value(trimmed(*opponentInputText)), rt::Value(trimmed(*boyfriendInputText)),
                                           rt::Value(trimmed(*girlfriendInputText))})));
        updateText();
    } else if (box == backgroundInputText.get()) {
        weekFile->set("weekBackground", rt::Value(trimmed(*box)));
        reloadBG();
    } else if (box == displayNameInputText.get()) {
        weekFile->set("storyName", rt::Value(trimmed(*box)));
        updateText();
    } else if (box == weekNameInputText.get()) {
        weekFile->set("weekName", rt::Value(trimmed(*box)));
    } else if (box == songsInputText.get()) {
        mergeSongs();
        updateText();
    } else if (box == weekBeforeInputText.get()) {
        weekFile->set("weekBefore", rt::Value(trimmed(*box)));
    } else if (box == difficultiesInputText.get()) {
        weekFile->set("difficulties", rt::Value(trimmed(*box)));
    }
}

// Rebuilds the song list from the typed line in passes whose order matters: exact names claim
// their entries first, then unmatched places rename, revive or create one, and at last the
// unclaimed entries are set aside. Renaming first would overwrite entries of songs that had only
// moved.
void WeekEditorState::mergeSongs() {
    std::vector<std::string> parts;
    const std::string text = trimmed(*songsInputText);
    // Runs at least once, so an empty line still yields one part, an empty name. Likewise a
    // trailing comma, as in A,B, yields a third, empty part.
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // Without a further comma the count is far too large, and substr cuts it to the end of the
        // text.
        parts.push_back(TextUtil::trim(std::string_view(text).substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }

    // A week without a usable list gets an empty one, stored in the record before the plain
    // pointer is taken, so the record keeps it alive.
    rt::Array* songs = weekFile->get(SONGS).asArray();
    if (!songs) {
        auto fresh = rt::make<rt::Array>();
        weekFile->set(SONGS, rt::Value(fresh));
        songs = fresh.get();
    }
    // Each song keeps its entry (icon, colour) by its name wherever it moves; a name typed anew
    // in the place of another renames that entry; an entry whose song left the list waits for its
    // name to come back.
    const std::vector<rt::Value> old = songs->items;
    // Lets each old entry be claimed only once. Two songs of the same name therefore get two
    // different entries, claimed in their old order.
    std::vector<bool> taken(old.size(), false);
    // A null value here means that no entry has been found yet for that place.
    std::vector<rt::Value> merged(parts.size());
    // An entry that is no array, or whose name is not text, gives no name, which equals no typed
    // part and so never matches.
    const auto nameOf = [](const rt::Value& entry) {
        const rt::Array* list = entry.asArray();
        return list && list->get(0).isString() ? std::optional<std::string>(list->get(0).toString()) : std::nullopt;
    };
    // Matches by name wherever the song now stands. With A,B stored and B,A typed, both entries
    // are claimed here and simply change places.
    for (size_t i = 0; i < parts.size(); ++i)
        for (size_t k = 0; k < old.size(); ++k)
            if (!taken[k] && nameOf(old[k]) == parts[i]) {
                merged[i] = old[k];
                taken[k] = true;
                break;
            }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!merged[i].isNull()) continue;
        // The old entry in the same place is renamed only if no name claimed it. With A,B stored
        // and A,Bo typed, Bo takes over B's icon and colour. With X,A typed, A has claimed place
        // 0, so X has to look further.
        if (i < old.size() && !taken[i] && old[i].asArray()) {
            merged[i] = old[i];
            taken[i] = true;
            // The name is changed inside the entry itself, which keeps its icon and colour.
            merged[i].asArray()->set(0, rt::Value(parts[i]));
        } else if (const auto waiting = droppedSongs_.find(parts[i]); waiting != droppedSongs_.end()) {
            merged[i] = waiting->second;
            // Removed once handed back, so a second song of that name cannot share the same entry.
            droppedSongs_.erase(waiting);
        } else {
            merged[i] = newSong(parts[i]);
        }
    }
    // Has to follow the renaming, since a renamed entry is in use and must not wait here too. If
    // two unclaimed entries share a name, the later one is kept.
    for (size_t k = 0; k < old.size(); ++k)
        if (const std::optional<std::string> name = nameOf(old[k]); !taken[k] && name) droppedSongs_[*name] = old[k];
    songs->items = std::move(merged);
    for (const rt::Value& song : songs->items) {
        // An array is certain here: matched and waiting entries passed nameOf, renamed ones were
        // checked, and newSong builds one.
        rt::Array& entry = *song.asArray();
        if (entry.get(1).isNull()) {
            // An entry without an icon gets the default icon and the default colour together.
            entry.set(1, DEFAULT_ICON);
            entry.set(2, rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{146, 113, 253})));
        }
    }
}

// Takes a loaded week over in place and reloads the widgets and preview, where the freeplay side
// switches to a new state. The static is cleared so that the reload happens once and not on each
// frame.
void WeekEditorState::update(double elapsed) {
    if (loadedWeek) {
        weekFile = loadedWeek;
        loadedWeek = nullptr;
        reloadAllShit();
    }

    // Escape pressed during typing belongs to the text field and must not leave the editor.
    if (!VorpaUIInputText::focusOn && rt::deref(rt::deref(OrbG::keys).justPressed).check(OrbKey::ESCAPE)) leave(*this);

    MusicBeatState::update(elapsed);
    // Follows the base update, so that the lock and the text line up with where weekThing stands
    // after it.
    lock->y = weekThing->y;
    // A line wrapped over several rows rises so that it ends above the buttons.
    missingFileText->y = std::min(weekThing->y + 36, BUTTON_Y - 10 - missingFileText->get_height());
}

// Static and given the side to leave, because both sides of the editor call it and share one
// answer about unsaved edits.
void WeekEditorState::leave(OrbState& side) { unsavededits::leave(side, hasUnsavedEdits()); }

// The text that counts as the week's content for comparing. The file name stands on the first
// line, so a change to it shows up although the record does not hold it.
std::string WeekEditorState::heldText(const rt::Ref<rt::Record>& week) { return weekFileName + "\n" + weekText(week); }

// Computed on each call from the record's present text, so no edit has to raise a flag, and an
// edit that is undone by hand compares as equal again. With no week marked yet, an empty text is
// compared.
bool WeekEditorState::hasUnsavedEdits() {
    return unsavedMark_.differs(markedWeek_ ? heldText(markedWeek_) : std::string());
}

// Setting false takes the marked week's present text as the saved one; without a marked week it
// does nothing. Setting true drops the stored mark. The value is returned as property setters do.
bool WeekEditorState::set_unsavedProgress(bool unsaved) {
    if (unsaved) unsavedMark_.forget();
    else if (markedWeek_) unsavedMark_.take(heldText(markedWeek_));
    return unsaved;
}

// Compares which record it is, not its content: a different record with the same text is marked
// anew.
void WeekEditorState::opens(const rt::Ref<rt::Record>& week) {
    if (week != markedWeek_) markSaved(week);
}

// The record and its text are set together, since hasUnsavedEdits compares one with the other.
void WeekEditorState::markSaved(const rt::Ref<rt::Record>& week) {
    markedWeek_ = week;
    unsavedMark_.take(heldText(week));
}

bool WeekEditorState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState WeekEditorState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("week editor", failure, *this);
}

bool WeekEditorState::unsavedWork() { return hasUnsavedEdits(); }

void WeekEditorState::saveWork() { saveWeek(weekFile); }

std::optional<std::string> WeekEditorState::backUpWork() { return backUp(weekFile); }

// Shared by both sides, each passing its own record. Whether there are unsaved edits comes from
// the marked week, and the name is built from the file name, such as week-week1.
std::optional<std::string> WeekEditorState::backUp(const rt::Ref<rt::Record>& week) {
    return EditorRecovery::backUp(hasUnsavedEdits(), "week-" + weekFileName, weekText(week));
}

RT_REFLECT(WeekEditorState, "states.editors.WeekEditorState", MusicBeatState) {
    using C = WeekEditorState;
    // Anything but a record as the argument becomes null, which leads to a blank week and resets
    // the file name.
    r.construct([](rt::Args a) { return rt::make<C>(rt::Ref<rt::Record>(a.value(0).asRecord())); });
    r.field("txtWeekTitle", &C::txtWeekTitle);
    r.field("bgSprite", &C::bgSprite);
    r.field("lock", &C::lock);
    r.field("txtTracklist", &C::txtTracklist);
    r.field("grpWeekCharacters", &C::grpWeekCharacters);
    r.field("weekThing", &C::weekThing);
    r.field("missingFileText", &C::missingFileText);
    r.field("weekFile", &C::weekFile);
    r.field("UI_box", &C::UI_box);
    r.field("songsInputText", &C::songsInputText);
    r.field("backgroundInputText", &C::backgroundInputText);
    r.field("displayNameInputText", &C::displayNameInputText);
    r.field("weekNameInputText", &C::weekNameInputText);
    r.field("weekFileInputText", &C::weekFileInputText);
    r.field("opponentInputText", &C::opponentInputText);
    r.field("boyfriendInputText", &C::boyfriendInputText);
    r.field("girlfriendInputText", &C::girlfriendInputText);
    r.field("hideCheckbox", &C::hideCheckbox);
    r.field("weekBeforeInputText", &C::weekBeforeInputText);
    r.field("difficultiesInputText", &C::difficultiesInputText);
    r.field("lockedCheckbox", &C::lockedCheckbox);
    r.field("hiddenUntilUnlockCheckbox", &C::hiddenUntilUnlockCheckbox);
    // Reading runs the comparison and writing goes through the setter, as there is no stored flag
    // behind this name.
    r.staticProperty("unsavedProgress", &C::hasUnsavedEdits, &C::set_unsavedProgress);
    r.staticField("weekFileName", &C::weekFileName);
    r.staticField("loadedWeek", &C::loadedWeek);
    r.staticField("_file", &C::_file);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("UIEvent", &C::UIEvent);
    r.method("addEditorBox", &C::addEditorBox);
    r.method("addOtherUI", &C::addOtherUI);
    r.method("addWeekUI", &C::addWeekUI);
    r.method("reloadAllShit", &C::reloadAllShit);
    r.method("reloadBG", &C::reloadBG);
    r.method("reloadWeekThing", &C::reloadWeekThing);
    r.method("recalculateStuffPosition", &C::recalculateStuffPosition);
    r.method("updateText", &C::updateText);
    r.staticMethod("loadWeek", &C::loadWeek);
    r.staticMethod("saveWeek", &C::saveWeek);
    // The callbacks take one argument, null by default, so a call by name may leave it out.
    r.staticMethod("onLoadComplete", &C::onLoadComplete, {rt::Value()});
    r.staticMethod("onLoadCancel", &C::onLoadCancel, {rt::Value()});
    r.staticMethod("onLoadError", &C::onLoadError, {rt::Value()});
    r.staticMethod("onSaveComplete", &C::onSaveComplete, {rt::Value()});
    r.staticMethod("onSaveCancel", &C::onSaveCancel, {rt::Value()});
    r.staticMethod("onSaveError", &C::onSaveError, {rt::Value()});
}
