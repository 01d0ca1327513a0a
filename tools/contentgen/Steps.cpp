#include "Steps.h"

#include "Letters.h"

std::vector<Step> allSteps() {
    std::vector<Step> steps;
    steps.push_back({"letters", writeLetters});
    return steps;
}
