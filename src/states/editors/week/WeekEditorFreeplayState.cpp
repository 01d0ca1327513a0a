/*
 * Builds and runs the screen that gives each song of a week its icon and background colour and can
 * hide the week from freeplay. All edits go into one shared record, weekFile, where a song is an
 * array of name, icon and colour array. Events from the steppers and the icon field reach UIEvent,
 * which writes into the selected entry, while changeSelection goes the other way and fills those
 * widgets from it. A newly loaded week arrives through the static WeekEditorState::loadedWeek, and
 * update answers by switching to a fresh state built on that record.
 */
#include "states/editors/week/WeekEditorFreeplayState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/Paths.h"
#include "backend/TextUtil.h"
#include "backend/WeekData.h"
#include "backend/ui/VorpaUIButton.h"
#include "backend/ui/VorpaUICheckBox.h"
#include "backend/ui/VorpaUITab.h"
#include "orb/OrbG.h"
#include "orb/OrbSubState.h"
#include "orb/addons/transition/OrbTransitionableState.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/math/OrbMath.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbColor.h"
#include "platform/app/Clipboard.h"
#include "runtime/Numbers.h"
#include "states/MenuFx.h"
#include "states/editors/week/WeekEditorState.h"
#include "states/editors/content/UnsavedEdits.h"

namespace {

constexpr int32_t BOX_WIDTH = 250;
constexpr int32_t BOX_HEIGHT = 200;
constexpr double STATUS_LINE_GAP = 30;
constexpr double BUTTON_Y = 685;
constexpr double BUTTON_SPREAD = 120;
// A wider name is squeezed horizontally to fit: one 1225 wide gets a scale of 980 / 1225 = 0.8.
constexpr double MAX_NAME_WIDTH = 980;

const rt::Name SONGS("songs");

// A colour component as the stepper holds it: the nearest integer, halves up.
int32_t component(double value) { return static_cast<int32_t>(std::floor(value + 0.5)); }

void openState(const rt::Ref<OrbState>& state) { MusicBeatState::switchState(NextState(state)); }

}  // namespace

// The blank week stays only when no record is passed, so weekFile is set either way. A passed
// record is shared, not copied, which is how edits carry over between the two sides of the editor.
WeekEditorFreeplayState::WeekEditorFreeplayState(rt::Ref<rt::Record> week) : weekFile(WeekData::createWeekFile()) {
    if (week) weekFile = std::move(week);
}

// Covers a state that is released without destroy having run; clearing the link twice changes
// nothing.
WeekEditorFreeplayState::~WeekEditorFreeplayState() { _link->target = nullptr; }

// The link is cleared before the base class tears down, so a callback that fires later meets a
// null target and not a half-destroyed state.
void WeekEditorFreeplayState::destroy() {
    _link->target = nullptr;
    MusicBeatState::destroy();
}

// The box has to exist before changeSelection runs, since that call writes to the steppers and the
// icon field. Rows and icons are built here and nowhere else, so a week with other songs needs a
// new state.
void WeekEditorFreeplayState::create() {
    bg = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("menuDesat")));
    bg->antialiasing = rt::deref(ClientPrefs::data).antialiasing;
    bg->set_color(0xFFFFFFFF);
    add(bg.get());

    grpSongs = rt::make<OrbTypedGroup<Alphabet>>();
    add(grpSongs.get());
    if (const rt::Array* songs = weekFile->get(SONGS).asArray()) {
        for (int32_t i = 0; i < songs->length(); ++i) {
            // An entry that is not an array still gets an empty name and an icon. Row, icon and
            // song share one index, and skipping a row would shift all that follow.
            const rt::Array* entry = songs->get(i).asArray();
            auto text = rt::make<Alphabet>(90, 320, entry ? entry->get(0).toString() : std::string(), true);
            text->isMenuItem = true;
            // Distance in rows from the selected song, which is the plain index while the
            // selection is 0.
            text->targetY = i;
            grpSongs->add(text.get());
            // Through the scale setter, which re-sizes and re-places the letters.
            if (text->get_width() > MAX_NAME_WIDTH) text->set_scaleX(MAX_NAME_WIDTH / text->get_width());
            text->snapToPosition();

            const rt::Value icon = entry ? entry->get(1) : rt::Value();
            auto health = rt::make<HealthIcon>(icon.isNull() ? std::string("face") : icon.toString(), false);
            health->sprTracker = text;
            iconArray->push(rt::Value(health));
            add(health.get());
        }
    }

    addEditorBox();
    // Above the buttons, which it would lie across.
    statusLine.create(*this, nullptr, BUTTON_Y - STATUS_LINE_GAP);
    // When the story side has already marked this record, the mark stays as it is, so edits made
    // over there still count as unsaved here.
    WeekEditorState::opens(weekFile);
    // A step of 0 keeps the selection but dims the other rows, fills the widgets and tints the
    // background for the first time.
    changeSelection(0);
    MusicBeatState::create();
}

void WeekEditorFreeplayState::addEditorBox() {
    // Measured from the lower right corner: on a 1280 by 720 screen the box starts at 930, 460.
    UI_box = rt::make<VorpaUIBox>(OrbG::width - BOX_WIDTH - 100, OrbG::height - BOX_HEIGHT - 60, BOX_WIDTH, BOX_HEIGHT,
                                  rt::make<rt::Array>(std::initializer_list<rt::Value>{"Freeplay"}));
    UI_box->scrollFactor->set(0, 0);
    // Looks its tab up in UI_box, so it can only run once the box is made.
    addFreeplayUI();
    add(UI_box.get());

    auto bar = rt::make<OrbSprite>(0, 670);
    bar->makeGraphic(OrbG::width, 50, 0xFF000000);
    bar->set_alpha(0.6);
    add(bar.get());

    // Callbacks capture this link by value instead of the state, because a button action may still
    // be held when the state is gone.
    const rt::Ref<OwnerLink<WeekEditorFreeplayState>> link = _link;
    // Captures the state directly, but is called only below, before this function returns; what
    // the button keeps is the action. The shift counts from the centred position: a button 80 wide
    // on a 1280 screen with shift -120 stands at 480.
    auto button = [this](double shift, const std::string& label, std::function<void()> action) {
        auto made = rt::make<VorpaUIButton>(0, BUTTON_Y, label, menufx::action(label, std::move(action)));
        made->set_x((OrbG::width - made->get_width()) / 2 + shift);
        add(made.get());
    };
    button(-BUTTON_SPREAD, "Load Week", [] { WeekEditorState::loadWeek(); });
    // weekFile is read at the click, not now, so the record handed over is the one held at that
    // moment.
    button(0, "Story Mode", [link] { openState(rt::make<WeekEditorState>(link->get().weekFile)); });
    button(BUTTON_SPREAD, "Save Week", [link] { WeekEditorState::saveWeek(link->get().weekFile); });
}

// The steppers and the icon field are kept in members because changeSelection fills them and
// UIEvent tells the steppers apart by pointer. The other widgets are needed only through the tab
// and their callbacks.
void WeekEditorFreeplayState::addFreeplayUI() {
    VorpaUITab& tab = rt::deref(UI_box->getTab(std::string("Freeplay")));
    const rt::Ref<OwnerLink<WeekEditorFreeplayState>> link = _link;

    auto colorText = rt::make<OrbText>(10, 22, 0, std::string("Selected background Color R/G/B:"));
    bgColorStepperR = rt::make<VorpaUINumericStepper>(10, 40, 20, 255, 0, 255, 0);
    bgColorStepperG = rt::make<VorpaUINumericStepper>(80, 40, 20, 255, 0, 255, 0);
    bgColorStepperB = rt::make<VorpaUINumericStepper>(150, 40, 20, 255, 0, 255, 0);
    auto copy = rt::make<VorpaUIButton>(10, 65, std::string("Copy Color"),
                                        linkedAction(link, "copyColor", [](WeekEditorFreeplayState& s) { s.copyColor(); }));
    auto paste = rt::make<VorpaUIButton>(140, 65, std::string("Paste Color"),
                                         linkedAction(link, "pasteColor", [](WeekEditorFreeplayState& s) { s.pasteColor(); }));
    auto iconText = rt::make<OrbText>(10, 92, 0, std::string("Selected icon:"));
    iconInputText = rt::make<VorpaUIInputText>(10, 110, 100, std::string(), 8);

    auto hide = rt::make<VorpaUICheckBox>(10, 140, std::string("Hide Week from Freeplay?"), 100);
    hide->set_checked(weekFile->get("hideFreeplay") == rt::Value(true));
    // The callback is stored in the very box it reads, so a plain pointer suffices; an owning
    // reference there would make the box own itself.
    VorpaUICheckBox* box = hide.get();
    hide->onClick = linkedAction(link, "hideFreeplay", [box](WeekEditorFreeplayState& s) {
        s.weekFile->set("hideFreeplay", rt::Value(box->checked));
    });

    for (OrbSprite* widget : std::initializer_list<OrbSprite*>{colorText.get(), iconText.get(), bgColorStepperR.get(),
                                                            bgColorStepperG.get(), bgColorStepperB.get(), copy.get(),
                                                            paste.get(), iconInputText.get(), hide.get()})
        tab.menu->add(widget);
}

// Null also stands for an entry that is not an array, so callers need a single test. The range
// check matters for a week without songs, where curSelected is still 0.
rt::Array* WeekEditorFreeplayState::selectedSong() const {
    const rt::Array* songs = weekFile->get(SONGS).asArray();
    if (!songs || curSelected < 0 || curSelected >= songs->length()) return nullptr;
    return songs->get(curSelected).asArray();
}

void WeekEditorFreeplayState::changeSelection(int32_t change) {
    menufx::playSound("scrollMenu", 0.4);
    const int32_t count = iconArray->length();
    // Wraps at both ends: with 3 songs, -1 from row 0 gives 2 and +1 from row 2 gives 0. No songs
    // is a case apart, as the range would run from 0 to -1. The wrapping addition avoids signed
    // overflow for extreme steps.
    curSelected = count > 0 ? OrbMath::wrap(rt::wrapAdd(curSelected, change), 0, count - 1) : 0;

    int32_t n = 0;
    grpSongs->forEachMember([&](Alphabet* text) {
        // Rows above the selection become negative: with row 2 selected, row 0 gets -2 and row 3
        // gets 1. Only the row at 0 is fully opaque, and its icon follows it.
        text->targetY = n - curSelected;
        const double alpha = text->targetY == 0 ? 1 : 0.6;
        text->set_alpha(alpha);
        if (auto* icon = iconArray->get(n).as<HealthIcon>()) icon->set_alpha(alpha);
        ++n;
    });

    rt::Array* song = selectedSong();
    // Without a usable entry the widgets and the background keep what they showed before.
    if (!song) return;
    iconInputText->set_text(song->get(1).isNull() ? std::string() : song->get(1).toString());
    const rt::Array* color = song->get(2).asArray();
    // In the order of the stored colour. Absent parts show as 255, so a stored 10, 20 is displayed
    // as 10, 20, 255.
    VorpaUINumericStepper* steppers[] = {bgColorStepperR.get(), bgColorStepperG.get(), bgColorStepperB.get()};
    for (int32_t i = 0; i < 3; ++i)
        steppers[i]->set_value(color && i < color->length() ? component(color->get(i).toFloat()) : 255);
    // Showing a song's colour is no edit: the song's entry stays as the file has it.
    tintBG();
}

void WeekEditorFreeplayState::updateBG() {
    const int32_t red = component(bgColorStepperR->value);
    const int32_t green = component(bgColorStepperG->value);
    const int32_t blue = component(bgColorStepperB->value);
    if (rt::Array* song = selectedSong()) {
        const rt::Array* old = song->get(2).asArray();
        // The length must be exactly 3, so a colour with a missing or extra part is rewritten even
        // when the parts it has agree.
        const bool same = old && old->length() == 3 && old->get(0) == rt::Value(red) && old->get(1) == rt::Value(green) &&
                          old->get(2) == rt::Value(blue);
        // An event that changes nothing leaves the entry alone, so it cannot turn the week into an
        // edited one.
        if (!same) {
            // A fresh array replaces the old one instead of being written into it. The entry is
            // first padded up to the icon, because the colour belongs at index 2: a name alone
            // becomes name, face, colour.
            auto color = rt::make<rt::Array>(std::initializer_list<rt::Value>{red, green, blue});
            while (song->length() < 2) song->push(rt::Value(std::string("face")));
            song->set(2, rt::Value(color));
        }
    }
    tintBG();
}

// Reads the steppers and never touches the record, which is why changeSelection can use it to show
// a colour without making an edit. Clamping keeps each part within its own byte of the packed
// colour.
void WeekEditorFreeplayState::tintBG() {
    const int32_t red = component(bgColorStepperR->value);
    const int32_t green = component(bgColorStepperG->value);
    const int32_t blue = component(bgColorStepperB->value);
    bg->set_color(static_cast<uint32_t>(OrbColor::fromRGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255),
                                                          std::clamp(blue, 0, 255))));
}

// Splits at commas and reads each part as a whole number, with 0 for a part that is none. Parts
// after the third are ignored, so 12,300,-5,9 gives 12, 255, 5.
std::optional<std::array<int32_t, 3>> WeekEditorFreeplayState::parseColor(const std::string& text) {
    std::vector<int32_t> values;
    const std::string trimmed = TextUtil::trim(text);
    for (size_t start = 0;;) {
        const size_t comma = trimmed.find(',', start);
        // For the last part comma is npos, and the huge count that results is cut by substr to the
        // end of the text.
        int64_t value = rt::parseInt(std::string_view(trimmed).substr(start, comma - start)).value_or(0);
        if (value > 255) value = 255;
        if (value < 0) value = -value;
        values.push_back(static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (values.size() < 3) return std::nullopt;
    return std::array<int32_t, 3>{values[0], values[1], values[2]};
}

// A clipboard without text, or with fewer than three parts, changes nothing. All three steppers
// are set before updateBG reads them back, so the entry receives the complete colour.
void WeekEditorFreeplayState::pasteColor() {
    const std::optional<std::string> text = platform::Clipboard::text();
    if (!text) return;
    const auto color = parseColor(*text);
    if (!color) return;
    bgColorStepperR->set_value((*color)[0]);
    bgColorStepperG->set_value((*color)[1]);
    bgColorStepperB->set_value((*color)[2]);
    updateBG();
}

// Takes the colour from the background, where it is already clamped, and writes it in the form
// parseColor reads: 0xFF9271FD becomes 146,113,253. The top byte, the opacity, is left out.
void WeekEditorFreeplayState::copyColor() const {
    const uint32_t color = bg->color;
    platform::Clipboard::setText(std::to_string((color >> 16) & 0xFF) + "," + std::to_string((color >> 8) & 0xFF) +
                                 "," + std::to_string(color & 0xFF));
}

void WeekEditorFreeplayState::UIEvent(const std::string& id, const rt::Value& sender) {
    if (id == VorpaUIInputText::CHANGE_EVENT && sender.as<VorpaUIInputText>()) {
        const std::string icon = sender.as<VorpaUIInputText>()->text;
        // The entry is written only when the icon differs, while the sprite below is refreshed
        // either way.
        if (rt::Array* song = selectedSong(); song && !(song->get(1) == rt::Value(icon))) song->set(1, rt::Value(icon));
        if (auto* health = iconArray->get(curSelected).as<HealthIcon>()) health->changeIcon(icon);
    } else if (id == VorpaUINumericStepper::CHANGE_EVENT) {
        const auto* stepper = sender.as<VorpaUINumericStepper>();
        // Compared by pointer, so a stepper that is not one of these three has no effect on the
        // colour.
        if (stepper == bgColorStepperR.get() || stepper == bgColorStepperG.get() || stepper == bgColorStepperB.get())
            updateBG();
    }
}

void WeekEditorFreeplayState::update(double elapsed) {
    // The rows on screen belong to the old week, so the loaded one gets a new state instead of
    // being swapped in.
    if (WeekEditorState::loadedWeek) {
        MusicBeatState::update(elapsed);
        OrbTransitionableState::skipNextTransIn = true;
        OrbTransitionableState::skipNextTransOut = true;
        openState(rt::make<WeekEditorFreeplayState>(WeekEditorState::loadedWeek));
        // Cleared after the new state has taken its reference. Left set, it would make that
        // state's own update switch again, frame after frame.
        WeekEditorState::loadedWeek = nullptr;
        return;
    }

    // While a text field has the focus, keys belong to the typing and must neither leave the
    // editor nor move the selection.
    if (!VorpaUIInputText::focusOn) {
        if (rt::deref(rt::deref(OrbG::keys).justPressed).check(OrbKey::ESCAPE)) WeekEditorState::leave(*this);
        Controls& controls = *Controls::instance;
        if (controls.get_UI_UP_P()) changeSelection(-1);
        if (controls.get_UI_DOWN_P()) changeSelection(1);
    }
    MusicBeatState::update(elapsed);
}

bool WeekEditorFreeplayState::repairScriptDamage(const rt::Error& failure) { return recovery_.goOn(*this, failure); }

NextState WeekEditorFreeplayState::leaveAfterFailure(const rt::Error& failure) {
    return EditorRecovery::leave("week editor", failure, *this);
}

// Asks the mark shared by both sides, so the answer also covers edits made on the story side.
bool WeekEditorFreeplayState::unsavedWork() { return WeekEditorState::hasUnsavedEdits(); }

void WeekEditorFreeplayState::saveWork() { WeekEditorState::saveWeek(weekFile); }

std::optional<std::string> WeekEditorFreeplayState::backUpWork() { return WeekEditorState::backUp(weekFile); }

RT_REFLECT(WeekEditorFreeplayState, "states.editors.WeekEditorFreeplayState", MusicBeatState) {
    using C = WeekEditorFreeplayState;
    // An argument that is not a record turns into null, and the constructor then starts from a
    // blank week.
    r.construct([](rt::Args a) { return rt::make<C>(rt::Ref<rt::Record>(a.value(0).asRecord())); });
    r.field("weekFile", &C::weekFile);
    r.field("bg", &C::bg);
    r.field("grpSongs", &C::grpSongs);
    r.field("iconArray", &C::iconArray);
    r.field("curSelected", &C::curSelected);
    r.field("UI_box", &C::UI_box);
    r.field("bgColorStepperR", &C::bgColorStepperR);
    r.field("bgColorStepperG", &C::bgColorStepperG);
    r.field("bgColorStepperB", &C::bgColorStepperB);
    r.field("iconInputText", &C::iconInputText);
    r.method("create", &C::create);
    r.method("update", &C::update);
    r.method("UIEvent", &C::UIEvent);
    r.method("addEditorBox", &C::addEditorBox);
    r.method("addFreeplayUI", &C::addFreeplayUI);
    // The 0 repeats the default of the C++ declaration for calls made by name.
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("updateBG", &C::updateBG);
}
