/*
 * Builds a menu page from a list of options and lets the player change their values. Options are
 * added first, then `build` makes a row for each, with a checkbox for a BOOL and a value text for
 * the other types. `changeSelection` keeps `curSelected` and `curOption` in step, and `update`
 * sends the input to the selected option by its type. While `bindingKey` is set, the input goes to
 * the key prompt instead, until `closeBinding` hands it back. Changed values return to the screen
 * through `updateTextFrom`, `updateBind` and `reloadCheckboxes`.
 */
#include "options/BaseOptionsMenu.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "orb/OrbG.h"
#include "backend/TextUtil.h"
#include "options/KeyCapture.h"
#include "options/OptionValues.h"
#include "orb/input/gamepad/OrbGamepadInputID.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/math/OrbMath.h"
#include "states/MenuFx.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

// Compares the text form, so a value stored as the string "true" ticks the box just as a boolean
// does.
bool isTrue(const rt::Value& value) { return value.toString() == "true"; }

}  // namespace

rt::Ref<Option> BaseOptionsMenu::addOption(const rt::Ref<Option>& option) {
    // A missing or empty list is replaced by a new one, so an empty array that something else also
    // holds is not filled from here.
    if (!optionsArray || optionsArray->length() == 0) optionsArray = rt::make<rt::Array>();
    optionsArray->push(rt::Value(option));
    return option;
}

// A row past the list (an empty list, a selection a script moved off it) is a null reference.
Option& BaseOptionsMenu::row(int32_t index) const { return rt::deref(optionsArray->get(index).as<Option>()); }

// Needs `optionsArray` filled by `addOption` beforehand, with at least one option, because the
// closing `changeSelection(0)` reads the selected row. The order of the `add` calls is the drawing
// order: background, names, values, checkboxes, then the description box below its text.
void BaseOptionsMenu::build() {
    if (!title) title = "Options";
    if (!rpcTitle) rpcTitle = "Options Menu";
    DiscordClient::changePresence(*rpcTitle);

    bg = rt::make<OrbSprite>(0, 0, rt::Value(Paths::image("menuDesat")));
    bg->set_color(0xFFEA71FD);
    bg->screenCenter();
    bg->antialiasing = menufx::antialiasing();
    add(bg.get());

    grpOptions = rt::make<OrbTypedGroup<Alphabet>>();
    add(grpOptions.get());
    grpTexts = rt::make<OrbTypedGroup<AttachedText>>();
    add(grpTexts.get());
    checkboxGroup = rt::make<OrbTypedGroup<CheckboxThingie>>();
    add(checkboxGroup.get());

    descBox = rt::make<OrbSprite>();
    // A single pixel; `changeSelection` stretches it to fit each description.
    descBox->makeGraphic(1, 1, 0xFF000000);
    descBox->set_alpha(0.6);
    add(descBox.get());

    auto titleText = rt::make<Alphabet>(75, 45, *title, true);
    titleText->setScale(0.6);
    titleText->set_alpha(0.4);
    add(titleText.get());

    descText = rt::make<OrbText>(50, 600, 1180, std::string(), 32);
    descText->setFormat(Paths::font("vcr.ttf"), 32, 0xFFFFFFFF, std::string("center"), OrbTextBorderStyle::OUTLINE,
                        0xFF000000);
    descText->scrollFactor->set(0, 0);
    descText->borderSize = 2.4;
    add(descText.get());

    for (int32_t i = 0; i < optionsArray->length(); ++i) {
        Option& option = row(i);
        auto name = rt::make<Alphabet>(220, 260, option.name, false);
        name->isMenuItem = true;
        name->targetY = i;
        grpOptions->add(name.get());
        if (option.type == OptionType::BOOL) {
            auto box = rt::make<CheckboxThingie>(name->x - 105, name->y, isTrue(option.value()));
            box->sprTracker = name;
            // The ID is the row's index in `optionsArray`. Checkboxes and value texts each cover
            // only some of the rows, so their place in their own group does not tell which option
            // they belong to.
            box->ID = i;
            checkboxGroup->add(box.get());
        } else {
            // Without a checkbox the name moves 80 to the left, from 220 to 140. `startPosition`
            // moves by the same amount, so that a position worked out from it agrees with the new
            // x.
            name->set_x(name->x - 80);
            name->startPosition->x -= 80;
            auto valueText = rt::make<AttachedText>(option.value().toString(), name->get_width() + 60);
            valueText->sprTracker = name;
            valueText->copyAlpha = true;
            valueText->ID = i;
            grpTexts->add(valueText.get());
            // Links the option to its value text; `updateBind` finds the text to replace through
            // this link.
            option.child = valueText;
        }
        updateTextFrom(option);
    }
    // A change of 0 keeps the selection but fills in what depends on it: `curOption`, the
    // description with its box, the rows' targets and their alpha. `update` must not run before
    // this, as it dereferences `curOption`.
    changeSelection(0);
    reloadCheckboxes();
}

void BaseOptionsMenu::changeSelection(int32_t change) {
    // The selection wraps at both ends: with five options, -1 from row 0 gives row 4, and 1 from
    // row 4 gives row 0. The saturating sum keeps a huge `change` from a script from overflowing
    // the integer.
    curSelected = OrbMath::wrap(rt::saturatingAdd(curSelected, change), 0, optionsArray->length() - 1);
    descText->set_text(row(curSelected).description);
    // Centred again for each description, since its height varies. Centring also sets y afresh, so
    // the 270 added next does not pile up from one call to the next.
    descText->screenCenter(0x10);
    descText->y += 270;

    int32_t index = 0;
    grpOptions->forEachMember([&](Alphabet* name) {
        // Targets are distances from the selected row: with row 2 selected, rows 0 to 3 get -2,
        // -1, 0 and 1, and the row at 0 is the opaque one.
        name->targetY = index++ - curSelected;
        name->set_alpha(name->targetY == 0 ? 1 : 0.6);
    });
    grpTexts->forEachMember([this](AttachedText* text) { text->set_alpha(text->ID == curSelected ? 1 : 0.6); });

    descBox->setPosition(descText->x - 10, descText->y - 10);
    // With the offset of 10 above, the box reaches 10 past the text at the left, right and top,
    // and about 15 below it.
    descBox->setGraphicSize(std::floor(descText->width + 20), std::floor(descText->height + 25));
    descBox->updateHitbox();
    curOption = rt::Ref<Option>(&row(curSelected));
    menufx::playSound("scrollMenu");
}

void BaseOptionsMenu::updateTextFrom(Option& option) {
    // A bind shows a key name that depends on the device in use, so it takes its own path, which
    // replaces the text object instead of setting its text.
    if (option.type == OptionType::KEYBIND) {
        updateBind(std::nullopt, rt::Ref<Option>(&option));
        return;
    }
    option.set_text(optionvalues::compose(option.displayFormat, option.type, option.value(), option.defaultValue));
}

void BaseOptionsMenu::reloadCheckboxes() {
    // Sets every box from its option's current value, so it can be called after any change without
    // knowing which row changed.
    checkboxGroup->forEachMember([this](CheckboxThingie* box) { box->set_daValue(isTrue(row(box->ID).value())); });
}

void BaseOptionsMenu::update(double elapsed) {
    MusicBeatSubstate::update(elapsed);
    // Returning here keeps the keys pressed for the prompt from also moving the selection or
    // closing the menu.
    if (bindingKey) {
        bindingKeyUpdate(elapsed);
        return;
    }
    Controls& controls = *Controls::instance;
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);
    if (controls.get_BACK()) {
        close();
        menufx::playSound("cancelMenu");
    }
    // `nextAccept` counts updates, not seconds, and holds back changes and resets but not moving
    // or leaving. Starting from 5, five updates are ignored and the sixth is the first to react.
    if (nextAccept <= 0) {
        Option& option = *curOption;
        switch (option.type) {
            case OptionType::BOOL:
                if (controls.get_ACCEPT()) {
                    menufx::playSound("scrollMenu");
                    option.assign(rt::Value(!(option.value() == rt::Value(true))));
                    option.change();
                    reloadCheckboxes();
                }
                break;
            case OptionType::KEYBIND:
                if (controls.get_ACCEPT()) openBinding();
                break;
            default:
                updateHeldValue(option, elapsed);
                break;
        }
        if (controls.get_RESET()) resetSelected();
    }
    if (nextAccept > 0) --nextAccept;
}

// Changes a value with left and right. A press makes one step at once; holding for more than half
// a second then scrolls numbers continuously, while a STRING moves by one choice for each press.
void BaseOptionsMenu::updateHeldValue(Option& option, double elapsed) {
    Controls& controls = *Controls::instance;
    if (controls.get_UI_LEFT() || controls.get_UI_RIGHT()) {
        const bool pressed = controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P();
        // Left wins when both directions are held.
        const double direction = controls.get_UI_LEFT() ? -1 : 1;
        if (pressed || holdTime > 0.5) {
            if (pressed && option.type == OptionType::STRING) {
                const int32_t count = option.options ? option.options->length() : 0;
                const int32_t index = optionvalues::nextChoice(option.curOption, count, controls.get_UI_LEFT_P());
                option.curOption = index;
                // With no choices there is nothing to assign, and the value stays as it was.
                if (count > 0) option.assign(option.options->get(index));
            } else if (pressed) {
                // The step starts from the stored value and is kept in `holdValue`, so that
                // scrolling goes on from the number now shown.
                holdValue = optionvalues::rounded(
                    optionvalues::bounded(option.value().toFloat() + direction * option.changeValue.toFloat(),
                                          option.minValue, option.maxValue),
                    option.type, option.decimals);
                option.assign(optionvalues::stored(holdValue, option.type));
            } else if (option.type != OptionType::STRING) {
                // `holdValue` stays unrounded and only the stored copy is rounded; otherwise small
                // steps would be lost. At a `scrollSpeed` of 30 and 0.01 s an update, each step is
                // 0.3, which has to gather over several updates before a whole number changes.
                holdValue = optionvalues::bounded(holdValue + option.scrollSpeed * elapsed * direction, option.minValue,
                                                  option.maxValue);
                option.assign(optionvalues::stored(optionvalues::rounded(holdValue, option.type, option.decimals), option.type));
            }
            // A held STRING has not changed, so its text and `change` are left alone.
            if (pressed || option.type != OptionType::STRING) {
                updateTextFrom(option);
                option.change();
                if (pressed) menufx::playSound("scrollMenu");
            }
        }
        if (option.type != OptionType::STRING) holdTime += elapsed;
    } else if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) {
        if (holdTime > 0.5) menufx::playSound("scrollMenu");
        holdTime = 0;
    }
}

void BaseOptionsMenu::resetSelected() {
    Option& option = row(curSelected);
    if (option.type == OptionType::KEYBIND) {
        // Only the default for the device in use is restored, keyboard or gamepad.
        option.assign(rt::getField(option.defaultKeys, keyboardMode() ? "keyboard" : "gamepad"));
        updateBind(std::nullopt, rt::Ref<Option>(&option));
    } else {
        option.assign(option.defaultValue);
    }
    if (option.type != OptionType::BOOL && option.type != OptionType::KEYBIND) {
        // The choice index must follow the value, or the next press of left or right would step
        // from the choice selected before the reset.
        if (option.type == OptionType::STRING) option.curOption = optionvalues::choiceIndex(option.options.get(), option.value());
        updateTextFrom(option);
    }
    option.change();
    menufx::playSound("cancelMenu");
    reloadCheckboxes();
}

// Read anew at each call, so binds follow a change of device while the menu is open.
bool BaseOptionsMenu::keyboardMode() { return !Controls::instance->controllerMode; }

void BaseOptionsMenu::openBinding() {
    keycapture::Prompt prompt = keycapture::open(*this, curOption->name);
    // The prompt's three objects are kept as fields so that `closeBinding` can put the prompt
    // together again and close it.
    bindingBlack = prompt.black;
    bindingText = prompt.text;
    bindingText2 = prompt.text2;
    bindingKey = true;
    // Starts the hold from zero, so that time left over from an earlier prompt does not count
    // towards this one.
    holdingEsc = 0;
}

// Runs once per update while the prompt is open. Cancelling closes it with the bind untouched,
// erasing stores "NONE", and a captured key is stored and shown. In the other cases the prompt
// stays open for the next update.
void BaseOptionsMenu::bindingKeyUpdate(double elapsed) {
    const bool keyboard = keyboardMode();
    switch (keycapture::holds(elapsed, holdingEsc)) {
        case keycapture::Hold::HOLDING:
            return;
        case keycapture::Hold::CANCEL:
            menufx::playSound("cancelMenu");
            closeBinding();
            return;
        case keycapture::Hold::ERASE:
            storeBinding("NONE");
            updateBind(keycapture::nameOf(OrbGamepadInputID::NONE, keyboard));
            menufx::playSound("cancelMenu");
            closeBinding();
            return;
        case keycapture::Hold::FREE: {
            const int32_t code = keycapture::captured(keyboard);
            // No key was captured in this update, so the prompt keeps waiting.
            if (code == OrbGamepadInputID::NONE) return;
            const std::optional<std::string> name = keyboard ? OrbKey::toString(code) : OrbGamepadInputID::toString(code);
            // The name is what gets stored, not the code; a code that has no name is stored as
            // "NONE".
            storeBinding(name.value_or("NONE"));
            updateBind(keycapture::nameOf(code, keyboard));
            menufx::playSound("confirmMenu");
            closeBinding();
            return;
        }
    }
}

void BaseOptionsMenu::storeBinding(const std::string& name) {
    // `keys` has one field for each device, and only the one in use is written, so the other
    // device's bind is kept.
    if (!curOption->keys.isNull()) rt::setField(curOption->keys, keyboardMode() ? "keyboard" : "gamepad", rt::Value(name));
    curOption->assign(rt::Value(name));
}

// Shows a bind by swapping the option's value text for a new one. A given `text` is shown as it
// is; without one, the name comes from the option's value. A null `option` stands for the selected
// one.
void BaseOptionsMenu::updateBind(const std::optional<std::string>& text, rt::Ref<Option> option) {
    if (!option) option = curOption;
    if (!option) return;
    const bool keyboard = keyboardMode();
    std::string shown;
    if (text) {
        shown = *text;
    } else {
        const rt::Value value = option->value();
        // A null value counts as "NONE". The name is put in upper case before it is looked up as a
        // key or button.
        const std::string name = TextUtil::toUpper(value.isNull() ? std::string("NONE") : value.toString());
        shown = keycapture::nameOf(keyboard ? OrbKey::fromString(name) : OrbGamepadInputID::fromString(name), keyboard);
    }
    auto* old = dynamic_cast<AttachedText*>(option->child.get());
    // Without a value text there is nothing to replace, and its tracker, offset and ID are needed
    // for the new one.
    if (!old) return;
    auto bind = rt::make<AttachedText>(shown, old->offsetX);
    bind->sprTracker = old->sprTracker;
    bind->copyAlpha = true;
    bind->ID = old->ID;
    playstationCheck(*bind);
    // Narrows long names only: a text twice as wide as `MAX_KEYBIND_WIDTH` is scaled to 0.5, while
    // one that fits keeps 1.
    bind->set_scaleX(std::min(1.0, MAX_KEYBIND_WIDTH / bind->get_width()));
    bind->set_x(old->x);
    bind->set_y(old->y);
    option->child = bind;
    const auto& slots = grpTexts->members->items;
    const auto at = std::find_if(slots.begin(), slots.end(), [old](const rt::Value& slot) { return slot.as<AttachedText>() == old; });
    // The new text takes the old one's index, so the group's order stays the same; if the old one
    // is not in the group, the new one goes to the end.
    const int32_t index = at == slots.end() ? grpTexts->length : static_cast<int32_t>(at - slots.begin());
    // Keeps the old text alive after the group lets go of it, so that it can still be destroyed
    // below.
    const rt::Ref<AttachedText> keep(old);
    grpTexts->remove(old, true);
    grpTexts->insert(index, bind.get());
    keep->destroy();
}

void BaseOptionsMenu::closeBinding() {
    // From the next update on, input reaches the menu again.
    bindingKey = false;
    keycapture::Prompt prompt{bindingBlack, bindingText, bindingText2};
    keycapture::close(*this, prompt);
    ClientPrefs::toggleVolumeKeys(true);
}

void BaseOptionsMenu::playstationCheck(Alphabet& text) { keycapture::playstationCheck(text, keyboardMode()); }

RT_REFLECT(BaseOptionsMenu, "options.BaseOptionsMenu", MusicBeatSubstate) {
    using C = BaseOptionsMenu;
    r.construct([](rt::Args) { return rt::make<BaseOptionsMenu>(); });
    r.field("curOption", &C::curOption);
    r.field("curSelected", &C::curSelected);
    r.field("optionsArray", &C::optionsArray);
    r.field("grpOptions", &C::grpOptions);
    r.field("checkboxGroup", &C::checkboxGroup);
    r.field("grpTexts", &C::grpTexts);
    r.field("descBox", &C::descBox);
    r.field("descText", &C::descText);
    r.field("title", &C::title);
    r.field("rpcTitle", &C::rpcTitle);
    r.field("bg", &C::bg);
    r.field("nextAccept", &C::nextAccept);
    r.field("holdTime", &C::holdTime);
    r.field("holdValue", &C::holdValue);
    r.field("bindingKey", &C::bindingKey);
    r.field("holdingEsc", &C::holdingEsc);
    r.field("bindingBlack", &C::bindingBlack);
    r.field("bindingText", &C::bindingText);
    r.field("bindingText2", &C::bindingText2);
    r.field("MAX_KEYBIND_WIDTH", &C::MAX_KEYBIND_WIDTH);
    r.method("bindingKeyUpdate", &C::bindingKeyUpdate);
    r.method("updateBind", [](C* self, const rt::Value& text, const rt::Ref<Option>& option) {
        // A script's null becomes an empty optional, which makes `updateBind` take the name from
        // the option's value.
        self->updateBind(text.isNull() ? std::nullopt : std::optional<std::string>(text.toString()), option);
    });
    r.method("closeBinding", &C::closeBinding);
    r.method("playstationCheck", [](C* self, const rt::Ref<Alphabet>& text) {
        // The method takes a reference, so a null from a script is dropped here.
        if (text) self->playstationCheck(*text);
    });
    r.method("addOption", &C::addOption);
    // Called without an argument it changes by 0, which refreshes the rows for the current
    // selection.
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("updateTextFrom", [](C* self, const rt::Ref<Option>& option) {
        if (option) self->updateTextFrom(*option);
    });
    r.method("reloadCheckboxes", &C::reloadCheckboxes);
    r.method("update", &C::update);
}
