#pragma once

#include <string>

#include "backend/MusicBeatSubstate.h"
#include "objects/Alphabet.h"
#include "objects/AttachedText.h"
#include "objects/CheckboxThingie.h"
#include "options/GameplayOption.h"
#include "orb/group/OrbTypedGroup.h"
#include "runtime/Array.h"

// The gameplay-modifier menu over the story menu: scroll type and speed, playback rate, health
// multipliers and three switches, kept in the settings' modifier map. Reset restores every row
// at once; back saves the settings and closes the menu.
class GameplayChangersSubstate : public MusicBeatSubstate {
    RT_CLASS(GameplayChangersSubstate);

public:
    GameplayChangersSubstate();

    int32_t curSelected = 0;
    // The rows (GameplayOption) in list order.
    rt::Ref<rt::Array> optionsArray = rt::make<rt::Array>();
    rt::Ref<OrbTypedGroup<Alphabet>> grpOptions;
    rt::Ref<OrbTypedGroup<CheckboxThingie>> checkboxGroup;
    rt::Ref<OrbTypedGroup<AttachedText>> grpTexts;
    int32_t nextAccept = 5;
    double holdTime = 0;
    double holdValue = 0;

    void getOptions();
    rt::Ref<GameplayOption> getOptionByName(const std::string& name) const;
    rt::Ref<GameplayOption> get_curOption() const;
    void update(double elapsed) override;
    void changeSelection(int32_t change = 0);
    void clearHold();
    void reloadCheckboxes();
    void updateTextFrom(GameplayOption& option);

private:
    GameplayOption& row(int32_t index) const;
    void stepValue(GameplayOption& option);
    void holdStep(GameplayOption& option, double elapsed);
    // Scroll Speed follows Scroll Type: up to 6 without a unit for constant scrolling.
    void linkScrollSpeed(const std::string& scrollType);
    void resetAll();
};
