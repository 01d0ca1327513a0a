#pragma once

#include <vector>

#include "orb/system/FieldPlace.h"

// The places of the engine's global state, as scripts reach and write them by name: the static
// fields of every class whose members are built (ClassesBuilt: no script has reached the others'),
// and the fields of the engine's parts (what OrbG's static fields hold: its front ends, managers,
// signals, plugins, sound lists, cameras) two levels down, through their fields and the lists
// those hold. A field scripts only read is the game's alone, and no place. States, tweens, timers
// and scripts are no parts: they have lives of their own.
std::vector<FieldPlace> globalPlaces();

// The places among the statics of `classes` (whose members are built).
std::vector<FieldPlace> staticPlaces(const std::vector<const rt::ClassInfo*>& classes);

// Whether a value has a life of its own, which no place keeps: a state mends its objects itself;
// scripts, tweens and timers come and go.
bool ownLife(const rt::Value& value);

// Whether an object is whole: not broken (missing none of the parts its class always holds while
// it lives) and not given back to its pool. A dead game object may be: a group takes it up again.
bool whole(const rt::Value& value);

// Whether an object can be used as it is: whole, and in the game if it is a game object.
bool usable(const rt::Value& value);
