/*
 * Shows the gameplay modifiers as rows over a dimmed screen and changes their values in place.
 * getOptions makes the rows, the constructor gives them name texts with a check box or a value
 * text, and update routes input to changeSelection, stepValue, holdStep or resetAll. After a
 * change of value the code refreshes the display itself, through updateTextFrom for value texts
 * and reloadCheckboxes for boxes. Scroll Type and Scroll Speed are linked, the type deciding the
 * upper limit and format of the speed. Leaving with the back control saves the settings.
 */
#include "options/GameplayChangersSubstate.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "options/OptionValues.h"
#include "orb/OrbG.h"
#include "orb/math/OrbMath.h"
#include "states/MenuFx.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace {

// The default is 1 for these rows, so a reset brings a multiplier back to neutral. `speed` is the
// change per second while a direction is held, and `step` the change for a single press.
rt::Ref<GameplayOption> numberRow(const char* name, const char* key, double min, double max, double step, double speed,
                                  int32_t decimals, const char* format = "%vX") {
    auto row = rt::make<GameplayOption>(name, key, OptionType::FLOAT, rt::Value(1));
    row->minValue = rt::Value(min);
    row->maxValue = rt::Value(max);
    row->changeValue = rt::Value(step);
    row->scrollSpeed = speed;
    row->decimals = decimals;
    row->displayFormat = format;
    return row;
}

}  // namespace

GameplayChangersSubstate::GameplayChangersSubstate() {
    auto backdrop = rt::make<OrbSprite>();
    backdrop->makeGraphic(OrbG::width, OrbG::height, 0xFF000000);
    backdrop->set_alpha(0.6);
    add(backdrop.get());
    grpOptions = rt::make<OrbTypedGroup<Alphabet>>();
    add(grpOptions.get());
    grpTexts = rt::make<OrbTypedGroup<AttachedText>>();
    add(grpTexts.get());
    checkboxGroup = rt::make<OrbTypedGroup<CheckboxThingie>>();
    add(checkboxGroup.get());
    // The rows must exist before the loop below, which makes the texts and boxes from them.
    getOptions();

    for (int32_t i = 0; i < optionsArray->length(); ++i) {
        GameplayOption& option = row(i);
        auto name = rt::make<Alphabet>(150, 360, option.name, true);
        name->isMenuItem = true;
        name->setScale(0.8);
        name->targetY = i;
        grpOptions->add(name.get());
        // A check box row moves its name 60 pixels to the right to make room for the box on its
        // left. The start position moves along, so that the snap keeps the shift.
        if (option.type == OptionType::BOOL) {
            name->set_x(name->x + 60);
            name->startPosition->x += 60;
            name->snapToPosition();
            auto box = rt::make<CheckboxThingie>(name->x - 105, name->y, option.getValue() == rt::Value(true));
            box->sprTracker = name;
            box->offsetX -= 20;
            box->offsetY = -52;
            box->ID = i;
            checkboxGroup->add(box.get());
        } else {
            name->snapToPosition();
            auto valueText = rt::make<AttachedText>(option.getValue().toString(), name->get_width() + 40, 0, true, 0.8);
            valueText->sprTracker = name;
            valueText->copyAlpha = true;
            // Holds the row number, because this group skips the BOOL rows and its own index would
            // not match: there are five value texts for eight rows.
            valueText->ID = i;
            grpTexts->add(valueText.get());
            // Links the text to its option before updateTextFrom runs below, which replaces the
            // raw value with the formatted one.
            option.setChild(rt::Value(valueText));
        }
        updateTextFrom(option);
    }
    changeSelection();
    reloadCheckboxes();
}

// Appends the rows to optionsArray without clearing it first. The names "Scroll Type" and "Scroll
// Speed" are compared literally in stepValue, linkScrollSpeed and resetAll, so they have to be
// changed in those places too.
void GameplayChangersSubstate::getOptions() {
    auto scrollType = rt::make<GameplayOption>(
        "Scroll Type", "scrolltype", OptionType::STRING, rt::Value("multiplicative"),
        rt::make<rt::Array>(std::initializer_list<rt::Value>{"multiplicative", "constant"}));
    optionsArray->push(rt::Value(scrollType));
    // Scroll Type is made first because its current value sets up the next row: constant allows up
    // to 6 and shows the bare number, while multiplicative allows up to 3 with an X behind it.
    const bool constant = scrollType->getValue().toString() == "constant";
    optionsArray->push(rt::Value(numberRow("Scroll Speed", "scrollspeed", 0.35, constant ? 6 : 3, 0.05, 2, 2,
                                           constant ? "%v" : "%vX")));
    optionsArray->push(rt::Value(numberRow("Playback Rate", "songspeed", 0.5, 3, 0.05, 1, 2)));
    optionsArray->push(rt::Value(numberRow("Health Gain Multiplier", "healthgain", 0, 5, 0.1, 2.5, 1)));
    optionsArray->push(rt::Value(numberRow("Health Loss Multiplier", "healthloss", 0.5, 5, 0.1, 2.5, 1)));
    for (const auto& [name, key] : {std::pair{"Instakill on Miss", "instakill"}, std::pair{"Practice Mode", "practice"},
                                    std::pair{"Botplay", "botplay"}})
        optionsArray->push(rt::Value(rt::make<GameplayOption>(name, key, OptionType::BOOL, rt::Value(false))));
}

// A row past the list (a script emptied it, or moved the selection off it) is a null reference.
GameplayOption& GameplayChangersSubstate::row(int32_t index) const {
    return rt::deref(optionsArray->get(index).as<GameplayOption>());
}

// Gives the first row with that name, skipping entries that are not a GameplayOption, or null when
// there is none.
rt::Ref<GameplayOption> GameplayChangersSubstate::getOptionByName(const std::string& name) const {
    for (const rt::Value& entry : optionsArray->items)
        if (GameplayOption* option = entry.as<GameplayOption>(); option && option->name == name)
            return rt::Ref<GameplayOption>(option);
    return nullptr;
}

// Looked up from curSelected on each call, so it cannot lag behind the selection.
rt::Ref<GameplayOption> GameplayChangersSubstate::get_curOption() const { return rt::Ref<GameplayOption>(&row(curSelected)); }

void GameplayChangersSubstate::changeSelection(int32_t change) {
    // Both bounds are included: with eight rows, going up from 0 leads to 7. The saturating
    // addition keeps a huge change from overflowing.
    curSelected = OrbMath::wrap(rt::saturatingAdd(curSelected, change), 0, optionsArray->length() - 1);
    int32_t index = 0;
    grpOptions->forEachMember([&](Alphabet* name) {
        // Uses a running count, so the names must stay in the order of optionsArray. The selected
        // row ends up at targetY 0, which also decides its alpha.
        name->targetY = index++ - curSelected;
        name->set_alpha(name->targetY == 0 ? 1 : 0.6);
    });
    grpTexts->forEachMember([this](AttachedText* text) { text->set_alpha(text->ID == curSelected ? 1 : 0.6); });
    menufx::playSound("scrollMenu");
}

void GameplayChangersSubstate::reloadCheckboxes() {
    // A value other than true, such as a missing one, shows as unchecked.
    checkboxGroup->forEachMember([this](CheckboxThingie* box) { box->set_daValue(row(box->ID).getValue() == rt::Value(true)); });
}

void GameplayChangersSubstate::updateTextFrom(GameplayOption& option) {
    option.set_text(optionvalues::compose(option.displayFormat, option.type, option.getValue(), option.defaultValue));
}

// Ends a hold. The sound plays just when the hold lasted past half a second, as a short press
// already had its own.
void GameplayChangersSubstate::clearHold() {
    if (holdTime > 0.5) menufx::playSound("scrollMenu");
    holdTime = 0;
}

void GameplayChangersSubstate::update(double elapsed) {
    Controls& controls = *Controls::instance;
    if (controls.get_UI_UP_P()) changeSelection(-1);
    if (controls.get_UI_DOWN_P()) changeSelection(1);
    if (controls.get_BACK()) {
        close();
        ClientPrefs::saveSettings();
        menufx::playSound("cancelMenu");
    }
    // nextAccept counts frames and blocks changes of value and the reset, while moving the
    // selection and going back work from the start.
    if (nextAccept <= 0) {
        GameplayOption& option = row(curSelected);
        if (option.type == OptionType::BOOL) {
            if (controls.get_ACCEPT()) {
                menufx::playSound("scrollMenu");
                option.setValue(rt::Value(!(option.getValue() == rt::Value(true))));
                option.change();
                reloadCheckboxes();
            }
        } else if (controls.get_UI_LEFT() || controls.get_UI_RIGHT()) {
            // The press itself makes one step. After more than half a second of holding, numbers
            // run on continuously, whereas a STRING row gathers no hold time and changes once for
            // a press.
            if (controls.get_UI_LEFT_P() || controls.get_UI_RIGHT_P()) {
                stepValue(option);
                updateTextFrom(option);
                option.change();
                menufx::playSound("scrollMenu");
            } else if (holdTime > 0.5 && option.type != OptionType::STRING) {
                holdStep(option, elapsed);
                updateTextFrom(option);
                option.change();
            }
            if (option.type != OptionType::STRING) holdTime += elapsed;
        } else if (controls.get_UI_LEFT_R() || controls.get_UI_RIGHT_R()) {
            clearHold();
        }
        if (controls.get_RESET()) resetAll();
    }
    if (nextAccept > 0) --nextAccept;
    MusicBeatSubstate::update(elapsed);
}

// Makes one step for a press and leaves the result in holdValue, from where holdStep carries on if
// the control stays down.
void GameplayChangersSubstate::stepValue(GameplayOption& option) {
    Controls& controls = *Controls::instance;
    if (option.type == OptionType::STRING) {
        const int32_t count = option.options ? option.options->length() : 0;
        const int32_t index = optionvalues::nextChoice(option.curOption, count, controls.get_UI_LEFT_P());
        option.curOption = index;
        // Without choices there is no entry to read, so the value stays as it is.
        if (count == 0) return;
        option.setValue(option.options->get(index));
        if (option.name == "Scroll Type") linkScrollSpeed(option.getValue().toString());
        return;
    }
    // The step is bounded before it is stored: Scroll Speed at 3 with a limit of 3 stays at 3 on a
    // press to the right. With both directions down, left wins.
    const double step = (controls.get_UI_LEFT() ? -1 : 1) * option.changeValue.toFloat();
    holdValue = optionvalues::rounded(optionvalues::bounded(option.getValue().toFloat() + step, option.minValue, option.maxValue),
                                      option.type, option.decimals);
    option.setValue(optionvalues::stored(holdValue, option.type));
}

void GameplayChangersSubstate::holdStep(GameplayOption& option, double elapsed) {
    const double direction = Controls::instance->get_UI_LEFT() ? -1 : 1;
    // holdValue keeps the unrounded sum. At a speed of 2 and 60 frames a second a frame adds about
    // 0.033, less than the 0.05 step, and rounding the sum itself would distort the pace.
    holdValue = optionvalues::bounded(holdValue + option.scrollSpeed * elapsed * direction, option.minValue, option.maxValue);
    if (option.type == OptionType::INT) {
        // Rounds to the nearest whole number with halves going up, so 2.5 becomes 3.
        option.setValue(rt::Value(static_cast<int32_t>(std::floor(holdValue + 0.5))));
        return;
    }
    const double step = option.changeValue.toFloat();
    // Moves up to the next multiple of the step: a holdValue of 1.04 with step 0.05 has remainder
    // 0.04 and gives 1.05. holdValue itself is not changed.
    const double next = optionvalues::bounded(holdValue + step - std::fmod(holdValue, step), option.minValue, option.maxValue);
    option.setValue(rt::Value(OrbMath::roundDecimal(next, option.decimals)));
}

void GameplayChangersSubstate::linkScrollSpeed(const std::string& scrollType) {
    const rt::Ref<GameplayOption> speed = getOptionByName("Scroll Speed");
    if (!speed) return;
    const bool constant = scrollType == "constant";
    speed->displayFormat = constant ? "%v" : "%vX";
    speed->maxValue = rt::Value(constant ? 6 : 3);
    // Just the narrower range needs a correction: a constant speed of 4.5 becomes 3 when the type
    // turns multiplicative, while 2 stays 2.
    if (!constant && speed->getValue().toFloat() > 3) speed->setValue(rt::Value(3));
    updateTextFrom(*speed);
}

// Resets the whole list, not just the selected row, and calls change on a row even when its value
// was the default already.
void GameplayChangersSubstate::resetAll() {
    for (int32_t i = 0; i < optionsArray->length(); ++i) {
        GameplayOption& option = row(i);
        option.setValue(option.defaultValue);
        if (option.type != OptionType::BOOL) {
            // The index of the choice is kept apart from the value, so it is looked up again;
            // otherwise the next press would step on from the old choice.
            if (option.type == OptionType::STRING)
                option.curOption = optionvalues::choiceIndex(option.options.get(), option.getValue());
            updateTextFrom(option);
        }
        // Setting Scroll Type above does not go through stepValue, so the limit and format of the
        // speed are put back here, to match the type's default.
        if (option.name == "Scroll Speed") linkScrollSpeed("multiplicative");
        option.change();
    }
    menufx::playSound("cancelMenu");
    reloadCheckboxes();
}

RT_REFLECT(GameplayChangersSubstate, "options.GameplayChangersSubstate", MusicBeatSubstate) {
    using C = GameplayChangersSubstate;
    r.construct([](rt::Args) { return rt::make<GameplayChangersSubstate>(); });
    r.field("curSelected", &C::curSelected);
    r.field("optionsArray", &C::optionsArray);
    r.field("grpOptions", &C::grpOptions);
    r.field("checkboxGroup", &C::checkboxGroup);
    r.field("grpTexts", &C::grpTexts);
    r.property("curOption", &C::get_curOption);
    r.field("nextAccept", &C::nextAccept);
    r.field("holdTime", &C::holdTime);
    r.field("holdValue", &C::holdValue);
    r.method("changeSelection", &C::changeSelection, {0});
    r.method("clearHold", &C::clearHold);
    r.method("getOptions", &C::getOptions);
    r.method("get_curOption", &C::get_curOption);
    r.method("getOptionByName", &C::getOptionByName);
    r.method("reloadCheckboxes", &C::reloadCheckboxes);
    // The method takes a reference, so scripts go through this wrapper, which ignores a null
    // option.
    r.method("updateTextFrom", [](C* self, const rt::Ref<GameplayOption>& option) {
        if (option) self->updateTextFrom(*option);
    });
    r.method("update", &C::update);
}
