#pragma once

#include "Context.h"

// The letter sheet "images/alphabet" that menu texts are made of, and its letter table
// "images/alphabet.json": which characters exist, their animation names and baseline shifts; and
// "images/alphabet_playstation", the two bracket letters drawn as PlayStation face buttons.
void writeLetters(const Context& context);
