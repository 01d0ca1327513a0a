#include "orb/OrbState.h"

RT_REFLECT(OrbState, "orb.OrbState", OrbGroup) { r.construct([](rt::Args) { return rt::make<OrbState>(); }); }
