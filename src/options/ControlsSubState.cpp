/*
 * Lists the bindable actions and edits their keys or buttons straight in the maps of ClientPrefs.
 * The constructor fills the row table and makes the sprites, and createTexts turns the table into
 * texts for the current mode. After that, update hands a frame to the opening delay, to
 * bindingStep or to browse. Rows, boxes and key texts are tied together by index: selection s owns
 * slots 2s and 2s+1 in grpBlacks and grpBinds, so those groups have to be filled in the order of
 * curOptions. A mode change or a reset rebuilds the texts, while a new binding replaces just those
 * of its row.
 */
#include "options/ControlsSubState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/Language.h"
#include "backend/Paths.h"
#include "options/KeyCapture.h"
#include "orb/OrbG.h"
#include "orb/addons/display/OrbBackdrop.h"
#include "orb/addons/display/OrbGridOverlay.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/gamepad/OrbGamepad.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/ColorTween.h"
#include "orb/tweens/misc/VarTween.h"
#include "states/MenuFx.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

using Pad = OrbGamepadInputID;

rt::Ref<rt::Array> rowOf(std::initializer_list<rt::Value> values) { return rt::make<rt::Array>(values); }

bool keyJustPressed(int32_t key) { return OrbG::keys->justPressed->check(key); }
// True as soon as one listed button went down this frame on some gamepad. The callers test keys
// and buttons side by side in both modes, so the gamepad list can be worked from the keyboard and
// the other way round.
bool padJustPressed(std::initializer_list<int32_t> ids) {
    return std::any_of(ids.begin(), ids.end(), [](int32_t id) { return OrbG::gamepads->anyJustPressed(id); });
}

// Entry `index` of a binding list, NONE past its end.
int32_t entryAt(const rt::Array* list, int32_t index) {
    // A null list reads like an empty one, so an action without bindings shows as unbound in both
    // columns.
    return list && index < list->length() ? list->get(index).toInt() : Pad::NONE;
}

// The list of the action in the map, or a copy of its default list (shown, never stored).
rt::Ref<rt::Array> shownList(const rt::StringMap& map, const rt::StringMap* defaults, const std::string& action) {
    // A list that exists but is empty still counts and shows two unbound columns; the defaults
    // stand in just for an action the map lacks.
    if (rt::Array* list = map.get(action).asArray()) return rt::Ref<rt::Array>(list);
    const rt::Array* fallback = defaults ? defaults->get(action).asArray() : nullptr;
    return fallback ? rt::make<rt::Array>(fallback->items) : nullptr;
}

// ID keeps the row's position for as long as the text lives, while targetY is the part that moves:
// updateText derives it from ID again on a selection change.
void setupRowText(Alphabet& text, int32_t id) {
    text.isMenuItem = true;
    text.changeX = false;
    text.distancePerItem->y = 60;
    text.targetY = id;
    text.ID = id;
}

}  // namespace

// Serves as label, phrase key and marker at once. createTexts and browse recognise the reset row
// by comparing its label with this text, so the two have to stay equal.
std::string ControlsSubState::defaultKey = "Reset to Default Keys";

ControlsSubState::ControlsSubState() {
    // The length of a row decides its kind: one entry is an empty line, two a header, four an
    // action. A leading false keeps the row out of gamepad mode; the empty lines before VOLUME and
    // DEBUG carry it too, so they disappear together with their sections.
    const std::initializer_list<std::initializer_list<rt::Value>> rows = {
        {true, "NOTES"},
        {true, "Left", "note_left", "Note Left"},
        {true, "Down", "note_down", "Note Down"},
        {true, "Up", "note_up", "Note Up"},
        {true, "Right", "note_right", "Note Right"},
        {true},
        {true, "UI"},
        {true, "Left", "ui_left", "UI Left"},
        {true, "Down", "ui_down", "UI Down"},
        {true, "Up", "ui_up", "UI Up"},
        {true, "Right", "ui_right", "UI Right"},
        {true},
        {true, "Reset", "reset", "Reset"},
        {true, "Accept", "accept", "Accept"},
        {true, "Back", "back", "Back"},
        {true, "Pause", "pause", "Pause"},
        {false},
        {false, "VOLUME"},
        {false, "Mute", "volume_mute", "Volume Mute"},
        {false, "Up", "volume_up", "Volume Up"},
        {false, "Down", "volume_down", "Volume Down"},
        {false},
        {false, "DEBUG"},
        {false, "Key 1", "debug_1", "Debug Key #1"},
        {false, "Key 2", "debug_2", "Debug Key #2"},
    };
    for (const auto& row : rows) options->push(rt::Value(rowOf(row)));
    DiscordClient::changePresence("Controls Menu");
    options->push(rt::Value(rowOf({true})));
    options->push(rt::Value(rowOf({true})));
    // The reset row has to stay last. It gets a text in grpOptions but no boxes or key texts, so
    // an action placed after it would look for its slots two places too far on.
    options->push(rt::Value(rowOf({true, defaultKey})));

    bg = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("menuDesat")));
    bg->set_color(keyboardColor);
    bg->antialiasing = menufx::antialiasing();
    bg->screenCenter();
    add(bg.get());

    auto grid = rt::make<OrbBackdrop>(rt::Value(OrbGridOverlay::createGrid(80, 80, 160, 160, true, 0x33FFFFFF, 0x00000000)));
    grid->velocity->set(40, 40);
    grid->set_alpha(0);
    OrbTween::tween(rt::Value(grid), menufx::fields({{"alpha", 1}}), 0.5, menufx::tweenOptions(OrbEase::quadOut));
    add(grid.get());

    // The order of these add calls is the drawing order: the dark boxes, then the highlight over
    // them, then the key texts on top. createTexts refills the groups instead of replacing them,
    // which keeps this order.
    grpDisplay = rt::make<OrbTypedGroup<Alphabet>>();
    add(grpDisplay.get());
    grpOptions = rt::make<OrbTypedGroup<Alphabet>>();
    add(grpOptions.get());
    grpBlacks = rt::make<OrbTypedGroup<AttachedSprite>>();
    add(grpBlacks.get());
    selectSpr = rt::make<AttachedSprite>();
    selectSpr->makeGraphic(250, 78, 0xFFFFFFFF);
    selectSpr->copyAlpha = false;
    selectSpr->set_alpha(0.75);
    add(selectSpr.get());
    grpBinds = rt::make<OrbTypedGroup<Alphabet>>();
    add(grpBinds.get());

    controllerSpr = rt::make<OrbSprite>(50, 40);
    controllerSpr->loadGraphic(rt::Value(Paths::image("controllertype")), true, 82, 60);
    controllerSpr->antialiasing = menufx::antialiasing();
    // The animation names have to match the two that swapMode plays.
    controllerSpr->animation->add("keyboard", rt::make<rt::Array>(std::initializer_list<rt::Value>{0}), 1, false);
    controllerSpr->animation->add("gamepad", rt::make<rt::Array>(std::initializer_list<rt::Value>{1}), 1, false);
    add(controllerSpr.get());

    auto ctrl = rt::make<Alphabet>(60, 90, "CTRL", false);
    ctrl->set_alignment(Alignment::CENTERED);
    ctrl->setScale(0.4);
    add(ctrl.get());
    // Has to come last, since it fills the four groups and, through updateText and updateAlt, also
    // touches selectSpr.
    createTexts();
}

// Rebuilds the list for the current mode from `options`. A row that is shown takes one position
// even when it is an empty line, which leaves the gap between sections. curSelected is kept, and
// the closing updateText wraps it into the new list.
void ControlsSubState::createTexts() {
    curOptions = rt::make<rt::Array>();
    curOptionsValid = rt::make<rt::Array>();
    for (OrbGroup* group : {static_cast<OrbGroup*>(grpDisplay.get()), static_cast<OrbGroup*>(grpBlacks.get()),
                            static_cast<OrbGroup*>(grpOptions.get()), static_cast<OrbGroup*>(grpBinds.get())}) {
        // Members are destroyed while the group still holds them; after clear there would be
        // nothing left to walk through.
        rt::deref(group).eachAlive([](OrbBasic* member) { member->destroy(); });
        group->clear();
    }
    int32_t position = 0;
    for (int32_t i = 0; i < options->length(); ++i) {
        const rt::Ref<rt::Array> row(options->get(i).asArray());
        // A skipped row takes no position, so the gamepad list closes up: the reset row sits at
        // position 27 in keyboard mode and at 18 in gamepad mode.
        if (!onKeyboardMode && !row->get(0).toBool()) continue;
        if (row->length() > 1) {
            const bool centered = row->length() < 3;
            const std::string label = row->get(1).toString();
            const bool isDefaultKey = label == defaultKey;
            const bool isDisplayKey = centered && !isDefaultKey;
            const std::string shown =
                isDisplayKey ? Language::getPhrase("keygroup_" + label, rt::Value(label))
                : isDefaultKey ? Language::getPhrase(defaultKey)
                               : Language::getPhrase("key_" + row->get(2).toString(), rt::Value(label));
            auto text = rt::make<Alphabet>(475, 300, shown, !isDisplayKey);
            setupRowText(*text, position);
            lastID = position;
            if (isDisplayKey) {
                grpDisplay->add(text.get());
            } else {
                text->set_alignment(Alignment::RIGHT);
                grpOptions->add(text.get());
                // These two arrays grow together, one entry for a selectable row. In gamepad mode
                // the reset row is selection 12, with 27 in curOptions and 18 in curOptionsValid.
                curOptions->push(i);
                curOptionsValid->push(position);
            }
            if (centered) addCenteredText(text, row, position);
            else addKeyText(text, row, position);
            text->snapToPosition();
            // Comes after the snap, so the text starts two screen heights below its place in the
            // list.
            text->set_y(text->y + OrbG::height * 2);
        }
        ++position;
    }
    updateText(0);
}

// Centres a header or the reset row. The start position is shifted by the same 55 pixels as y, so
// that the two still agree when createTexts snaps the text afterwards.
void ControlsSubState::addCenteredText(const rt::Ref<Alphabet>& text, const rt::Ref<rt::Array>&, int32_t) {
    text->set_alignment(Alignment::LEFT);
    // Through the setters, so the letters move with the text.
    text->set_x((OrbG::width - text->get_width()) / 2);
    text->set_y(text->y - 55);
    text->startPosition->y -= 55;
}

// Adds the two key texts and their dark boxes for one action. The defaults are passed for the
// current mode alone, as the other mode's list is not displayed.
void ControlsSubState::addKeyText(const rt::Ref<Alphabet>& text, const rt::Ref<rt::Array>& option, int32_t) {
    const std::string action = option->get(2).toString();
    const rt::Ref<rt::Array> keys = shownList(*ClientPrefs::keyBinds, onKeyboardMode ? ClientPrefs::defaultKeys.get() : nullptr, action);
    const rt::Ref<rt::Array> buttons =
        shownList(*ClientPrefs::gamepadBinds, onKeyboardMode ? nullptr : ClientPrefs::defaultButtons.get(), action);
    for (int32_t n = 0; n < 2; ++n) {
        const std::string name = keycapture::nameOf(entryAt((onKeyboardMode ? keys : buttons).get(), n), onKeyboardMode);
        auto bind = keyText(560 + 300 * n, 248, name);
        bind->targetY = text->targetY;
        // Read before the text is added, so both columns get the index of their label in
        // grpOptions: for the sixth action the length is 10 and then 11, and both halves give 5.
        bind->ID = grpBinds->length / 2;
        bind->snapToPosition();
        bind->set_y(bind->y + OrbG::height * 2);
        grpBinds->add(bind.get());
        playstationCheck(*bind);
        // Squeezes a long name to 230 pixels so that it fits the 250 pixel box: a width of 460
        // gives a scale of 0.5, while a narrow name keeps 1. A width of zero divides to infinity
        // and also ends at 1.
        bind->set_scaleX(std::min(1.0, 230 / bind->get_width()));

        auto black = rt::make<AttachedSprite>();
        black->makeGraphic(250, 78, 0xFF000000);
        black->alphaMult = 0.4;
        // The box follows the row's label, not the key text, so updateBind can swap the key text
        // without touching the box.
        black->sprTracker = text;
        black->yAdd = -6;
        black->xAdd = 75 + 300 * n;
        grpBlacks->add(black.get());
    }
}

// Uses the same row spacing as setupRowText but leaves targetY and ID to the caller.
rt::Ref<Alphabet> ControlsSubState::keyText(double x, double y, const std::string& name) {
    auto text = rt::make<Alphabet>(x, y, name, false);
    text->isMenuItem = true;
    text->changeX = false;
    text->distancePerItem->y = 60;
    return text;
}

void ControlsSubState::playstationCheck(Alphabet& text) { keycapture::playstationCheck(text, onKeyboardMode); }

// Moves the selection by `move` with wrap-around and lays out the rows around it; a move of 0 just
// refreshes the layout.
void ControlsSubState::updateText(int32_t move) {
    const int32_t selectable = curOptions->length();
    // The remainder of a negative number is negative in C++, hence the second addition: from 0
    // with a move of -1 and 18 rows, -1 becomes 17. An empty list gives 0 and avoids a division by
    // zero.
    curSelected = selectable > 0 ? (rt::wrapAdd(curSelected, move) % selectable + selectable) % selectable : 0;
    const int32_t num = curSelected < curOptionsValid->length() ? curOptionsValid->get(curSelected).toInt() : 0;
    // Stops the scrolling near both ends. With lastID 27, position 1 uses offset 3 and position 27
    // uses offset 23, while position 12 is its own offset and sits at targetY 0.
    const int32_t offset = num < 3 ? 3 : num > lastID - 4 ? lastID - 4 : num;
    grpDisplay->forEachAliveMember([&](Alphabet* text) { text->targetY = text->ID - offset; });
    grpOptions->forEachAliveMember([&](Alphabet* text) {
        text->targetY = text->ID - offset;
        text->set_alpha(text->ID == num ? 1 : 0.6);
    });
    // Has to follow the pass over grpOptions, because the key texts copy the targetY and alpha
    // just given to their labels.
    grpBinds->forEachAliveMember([&](Alphabet* text) {
        const Alphabet* label = grpOptions->members->get(text->ID).as<Alphabet>();
        if (!label) return;
        text->targetY = label->targetY;
        text->set_alpha(label->alpha);
    });
    updateAlt(false);
    menufx::playSound("scrollMenu");
}

void ControlsSubState::updateAlt(bool doSwap) {
    if (doSwap) {
        curAlt = !curAlt;
        menufx::playSound("scrollMenu");
    }
    // In 64 bits: a script may have set any row.
    const int64_t slot = int64_t{curSelected} * 2 + (curAlt ? 1 : 0);
    // Row 3 with the second column gives slot 7. The reset row has no boxes: in keyboard mode it
    // is selection 17 and slot 34, one past the last box, so the highlight is hidden there.
    AttachedSprite* box = slot >= 0 && slot < grpBlacks->members->length()
                              ? grpBlacks->members->get(static_cast<int32_t>(slot)).as<AttachedSprite>()
                              : nullptr;
    selectSpr->sprTracker = rt::Ref<OrbSprite>(box);
    selectSpr->set_visible(box != nullptr);
}

void ControlsSubState::swapMode() {
    // Ends a colour fade still running from an earlier swap, which would otherwise keep writing
    // the same colour.
    OrbTween::cancelTweensOf(rt::Value(bg));
    // Runs before the mode flips, so keyboard mode here means a fade towards the gamepad colour.
    // The OR makes the starting colour fully opaque.
    OrbTween::color(bg, 0.5, static_cast<int32_t>(bg->color | 0xFF000000),
                    static_cast<int32_t>(onKeyboardMode ? gamepadColor : keyboardColor), menufx::tweenOptions(OrbEase::linear));
    onKeyboardMode = !onKeyboardMode;
    // The gamepad list is shorter, so an old selection could point at a different action or past
    // the end.
    curSelected = 0;
    curAlt = false;
    controllerSpr->animation->play(std::string(onKeyboardMode ? "keyboard" : "gamepad"));
    createTexts();
}

void ControlsSubState::update(double elapsed) {
    // The frame that brings the delay down to 0 still returns here, so input is first read on the
    // frame after it.
    if (timeForMoving > 0) {
        timeForMoving = std::max(0.0, timeForMoving - elapsed);
        MusicBeatSubstate::update(elapsed);
        return;
    }
    // Tested before the close keys, so Escape or B reaches the binding mode instead of closing the
    // page. As browse runs later in the frame, the Enter that opens the prompt is not captured as
    // the new binding.
    if (binding) {
        bindingStep(elapsed);
        MusicBeatSubstate::update(elapsed);
        return;
    }
    if (keyJustPressed(OrbKey::ESCAPE) || padJustPressed({Pad::B})) {
        close();
        return;
    }
    browse();
    MusicBeatSubstate::update(elapsed);
}

void ControlsSubState::browse() {
    if (keyJustPressed(OrbKey::CONTROL) || padJustPressed({Pad::LEFT_SHOULDER, Pad::RIGHT_SHOULDER})) swapMode();
    // With two columns, left and right do the same thing, so both just toggle.
    if (keyJustPressed(OrbKey::LEFT) || keyJustPressed(OrbKey::RIGHT) ||
        padJustPressed({Pad::DPAD_LEFT, Pad::DPAD_RIGHT, Pad::LEFT_STICK_DIGITAL_LEFT, Pad::LEFT_STICK_DIGITAL_RIGHT}))
        updateAlt(true);
    if (keyJustPressed(OrbKey::UP) || padJustPressed({Pad::DPAD_UP, Pad::LEFT_STICK_DIGITAL_UP})) updateText(-1);
    else if (keyJustPressed(OrbKey::DOWN) || padJustPressed({Pad::DPAD_DOWN, Pad::LEFT_STICK_DIGITAL_DOWN})) updateText(1);
    if (keyJustPressed(OrbKey::ENTER) || padJustPressed({Pad::START, Pad::A})) {
        // Headers are not in curOptions, so a row that is not the reset row is an action with all
        // four entries, as startBinding needs.
        if (selectedRow().get(1).toString() == defaultKey && selectedRow().length() == 2) resetToDefaults();
        else startBinding();
    }
}

// Needs curSelected to be an index into curOptions, the range updateText wraps it to.
rt::Array& ControlsSubState::selectedRow() const {
    return *options->get(curOptions->get(curSelected).toInt()).asArray();
}

// Returns the list held by the map, not a copy, so writing to it changes the binding itself. It is
// null when the map has no list for the action, and it must not be called on the reset row, which
// has no action entry.
rt::Ref<rt::Array> ControlsSubState::selectedBindings() const {
    const rt::StringMap& map = onKeyboardMode ? *ClientPrefs::keyBinds : *ClientPrefs::gamepadBinds;
    return rt::Ref<rt::Array>(map.get(selectedRow().get(2).toString()).asArray());
}

void ControlsSubState::resetToDefaults() {
    ClientPrefs::resetKeys(!onKeyboardMode);
    ClientPrefs::reloadVolumeKeys();
    const int32_t selected = curSelected;
    // The texts are read from the maps, so the rebuild has to follow resetKeys.
    createTexts();
    curSelected = selected;
    updateText(0);
    menufx::playSound("cancelMenu");
}

// Keeps the prompt's three objects in fields so that closeBinding can hand them back later, and
// clears the hold time so that an earlier hold does not count towards this one.
void ControlsSubState::startBinding() {
    keycapture::Prompt prompt = keycapture::open(*this, selectedRow().get(3).toString());
    bindingBlack = prompt.black;
    bindingText = prompt.text;
    bindingText2 = prompt.text2;
    binding = true;
    holdingEsc = 0;
}

// Runs one frame of the binding mode. While a hold is in progress nothing is captured; a cancel or
// erase closes the prompt, and otherwise the frame waits for a key or button.
void ControlsSubState::bindingStep(double elapsed) {
    const int32_t column = curAlt ? 1 : 0;
    switch (keycapture::holds(elapsed, holdingEsc)) {
        case keycapture::Hold::HOLDING:
            return;
        case keycapture::Hold::CANCEL:
            menufx::playSound("cancelMenu");
            closeBinding();
            return;
        case keycapture::Hold::ERASE:
            // The length test keeps a list with a single entry from being written past its end
            // when the second column is erased.
            if (const rt::Ref<rt::Array> list = selectedBindings(); list && column < list->length())
                list->set(column, Pad::NONE);
            ClientPrefs::clearInvalidKeys(selectedRow().get(2).toString());
            updateBind(curSelected * 2 + column, keycapture::nameOf(Pad::NONE, onKeyboardMode));
            menufx::playSound("cancelMenu");
            closeBinding();
            return;
        case keycapture::Hold::FREE:
            if (const int32_t code = keycapture::captured(onKeyboardMode); code != Pad::NONE) storeBinding(code);
            return;
    }
}

void ControlsSubState::storeBinding(int32_t code) {
    const int32_t column = curAlt ? 1 : 0;
    const std::string action = selectedRow().get(2).toString();
    rt::Ref<rt::Array> list = selectedBindings();
    // An action without a list gets one, so the new binding is kept.
    if (!list) {
        list = rt::make<rt::Array>();
        (onKeyboardMode ? ClientPrefs::keyBinds : ClientPrefs::gamepadBinds)->set(action, rt::Value(list));
    }
    while (list->length() <= column) list->push(0);
    list->set(column, code);
    const int32_t other = 1 - column;
    // One code may not fill both columns of an action: binding the second column's key to the
    // first column empties the second.
    if (other < list->length() && list->get(other).toInt() == code) list->set(other, Pad::NONE);
    ClientPrefs::clearInvalidKeys(action);
    // Both texts are rebuilt, because the line above may have emptied the other column as well.
    for (int32_t n = 0; n < 2; ++n) updateBind(curSelected * 2 + n, keycapture::nameOf(entryAt(list.get(), n), onKeyboardMode));
    menufx::playSound("confirmMenu");
    closeBinding();
}

// Makes a new text at the old one's place instead of changing the old one. An empty or
// out-of-range slot is left alone.
void ControlsSubState::updateBind(int32_t slot, const std::string& text) {
    const rt::Ref<Alphabet> old(grpBinds->members->get(slot).as<Alphabet>());
    if (!old) return;
    auto bind = keyText(old->x, 248, text);
    bind->targetY = old->targetY;
    bind->ID = old->ID;
    bind->set_x(old->x);
    bind->set_y(old->y);
    playstationCheck(*bind);
    bind->set_scaleX(std::min(1.0, 230 / bind->get_width()));
    old->kill();
    grpBinds->remove(old.get());
    // The new text must take the same index, since later lookups find a key text by row times two
    // plus column.
    grpBinds->insert(slot, bind.get());
    old->destroy();
}

void ControlsSubState::closeBinding() {
    binding = false;
    keycapture::Prompt prompt{bindingBlack, bindingText, bindingText2};
    keycapture::close(*this, prompt);
    // The volume actions are among the rows that can be bound, so their keys are loaded again
    // after the prompt closes, even after a cancel.
    ClientPrefs::reloadVolumeKeys();
}

// Makes the page reachable by name for scripts. The values in braces repeat the default arguments
// of the header, which a member pointer does not carry, so both places have to be changed
// together.
RT_REFLECT(ControlsSubState, "options.ControlsSubState", MusicBeatSubstate) {
    using C = ControlsSubState;
    r.construct([](rt::Args) { return rt::make<ControlsSubState>(); });
    r.field("curSelected", &C::curSelected);
    r.field("curAlt", &C::curAlt);
    r.field("options", &C::options);
    r.field("curOptions", &C::curOptions);
    r.field("curOptionsValid", &C::curOptionsValid);
    r.field("bg", &C::bg);
    r.field("grpDisplay", &C::grpDisplay);
    r.field("grpBlacks", &C::grpBlacks);
    r.field("grpOptions", &C::grpOptions);
    r.field("grpBinds", &C::grpBinds);
    r.field("selectSpr", &C::selectSpr);
    r.field("gamepadColor", &C::gamepadColor);
    r.field("keyboardColor", &C::keyboardColor);
    r.field("onKeyboardMode", &C::onKeyboardMode);
    r.field("controllerSpr", &C::controllerSpr);
    r.field("lastID", &C::lastID);
    r.field("binding", &C::binding);
    r.field("holdingEsc", &C::holdingEsc);
    r.field("bindingBlack", &C::bindingBlack);
    r.field("bindingText", &C::bindingText);
    r.field("bindingText2", &C::bindingText2);
    r.field("timeForMoving", &C::timeForMoving);
    r.staticField("defaultKey", &C::defaultKey);
    r.method("createTexts", &C::createTexts);
    r.method("updateText", &C::updateText, {0});
    r.method("updateAlt", &C::updateAlt, {false});
    r.method("swapMode", &C::swapMode);
    r.method("update", &C::update);
    r.method("updateBind", &C::updateBind);
    r.method("closeBinding", &C::closeBinding);
}
