#include "Steps.h"

#include "Letters.h"
#include "NoteSkin.h"

std::vector<Step> allSteps() {
    std::vector<Step> steps;
    steps.push_back({"letters", writeLetters});
    steps.push_back({"note skin", writeNoteSkin});
    steps.push_back({"note splashes", writeNoteSplashes});
    return steps;
}
