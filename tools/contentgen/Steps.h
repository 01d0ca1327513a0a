#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Context.h"

// One independent piece of the content, run on any thread.
struct Step {
    std::string name;
    std::function<void(const Context&)> run;
};

// Every step, the slow ones (songs) first so that the pool ends together.
std::vector<Step> allSteps();
