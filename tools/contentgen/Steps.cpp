/*
 * Builds the generator's full work list by joining the lists from the other modules and then
 * adding six steps that each wrap a single writer function. Those six writers are only stored here
 * and do their work when a caller invokes the step's run with a Context. The vector keeps the
 * order of the lines below, so where a line stands decides its place in the queue.
 */
#include "Steps.h"

#include "Achievements.h"
#include "Characters.h"
#include "Dialogue.h"
#include "Gallery.h"
#include "GameOverArt.h"
#include "Hud.h"
#include "Letters.h"
#include "Menus.h"
#include "NoteSkin.h"
#include "Sounds.h"
#include "Stages.h"
#include "TankIntros.h"
#include "Texts.h"
#include "Streets.h"
#include "Videos.h"
#include "Weeks.h"

std::vector<Step> allSteps() {
    std::vector<Step> steps = weekSteps();
    for (Step& step : videoSteps()) steps.push_back(std::move(step));
    for (Step& step : soundSteps()) steps.push_back(std::move(step));
    for (Step& step : characterSteps()) steps.push_back(std::move(step));
    // stageSteps returns its vector by value, and the loop keeps that temporary alive until it
    // ends, so the steps can be moved out without leaving emptied ones behind for another owner.
    for (Step& step : stageSteps()) steps.push_back(std::move(step));
    for (Step& step : tankIntroSteps()) steps.push_back(std::move(step));
    for (Step& step : streetSteps()) steps.push_back(std::move(step));
    for (Step& step : menuSteps()) steps.push_back(std::move(step));
    for (Step& step : gallerySteps()) steps.push_back(std::move(step));
    for (Step& step : dialogueSteps()) steps.push_back(std::move(step));
    for (Step& step : textSteps()) steps.push_back(std::move(step));
    steps.push_back({"letters", writeLetters});
    steps.push_back({"hud", writeHud});
    steps.push_back({"achievement icons", writeAchievementIcons});
    steps.push_back({"note skin", writeNoteSkin});
    steps.push_back({"note splashes", writeNoteSplashes});
    steps.push_back({"game-over art", writeGameOverArt});
    return steps;
}
