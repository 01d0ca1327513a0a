#pragma once

#include <string>

#include "backend/MusicBeatState.h"
#include "backend/WeekData.h"
#include "objects/MenuCharacter.h"
#include "objects/MenuItem.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbGroup.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/text/OrbText.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

// The story-mode menu: the visible weeks, a difficulty selector, the chosen week's title,
// background, characters, tracks and saved score. Accept starts the whole week in the play state;
// back returns to the main menu; with no week at all it leads to the error screen.
class StoryMenuState : public MusicBeatState {
    RT_CLASS(StoryMenuState);

public:
    rt::Ref<OrbText> scoreText;
    int32_t curDifficulty = 1;
    rt::Ref<OrbText> txtWeekTitle;
    rt::Ref<OrbSprite> bgSprite;
    rt::Ref<OrbText> txtTracklist;
    rt::Ref<OrbTypedGroup<MenuItem>> grpWeekText;
    rt::Ref<OrbTypedGroup<MenuCharacter>> grpWeekCharacters;
    rt::Ref<OrbTypedGroup<OrbSprite>> grpLocks;
    rt::Ref<OrbGroup> difficultySelectors;
    rt::Ref<OrbSprite> sprDifficulty;
    rt::Ref<OrbSprite> leftArrow;
    rt::Ref<OrbSprite> rightArrow;
    // The visible weeks (WeekData), in the order of the week list.
    rt::Ref<rt::Array> loadedWeeks = rt::make<rt::Array>();
    bool movedBack = false;
    bool selectedWeek = false;
    bool stopspamming = false;
    // The score shown; it rolls toward `intendedScore`.
    int32_t lerpScore = 49324858;
    int32_t intendedScore = 0;

    // Weeks finished in story mode during this run, by week file name.
    static rt::Ref<rt::StringMap> weekCompleted;
    static std::string lastDifficultyName;
    // Position of the chosen week among the visible weeks.
    static int32_t curWeek;

    void create() override;
    void update(double elapsed) override;
    void closeSubState() override;
    void changeWeek(int32_t change = 0);
    void changeDifficulty(int32_t change = 0);
    void updateText();
    bool weekIsLocked(const std::string& name);
    // Starts the chosen week in the play state; nothing without a week.
    void selectWeek();

private:
    // The week at `curWeek`; null while none is loaded (the menu was not created, or a script
    // called it before), and then the menu's operations do nothing.
    rt::Ref<WeekData> chosenWeek() const;
    MenuItem* weekItem(int32_t position) const;
    void showScore();
    void leaveForMainMenu();
    // Moves the week items toward their places and keeps each lock beside its item.
    void scrollItems(double elapsed);
    // The week file name of a week.
    static std::string fileNameOf(const WeekData& week);
};
