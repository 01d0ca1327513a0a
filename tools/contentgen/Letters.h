#pragma once

#include "Context.h"

// The letter sheet "images/alphabet" that menu texts are made of, and its letter table
// "images/alphabet.json": which characters exist, their animation names and baseline shifts.
void writeLetters(const Context& context);
