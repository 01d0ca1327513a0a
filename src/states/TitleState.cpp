#include "states/TitleState.h"

#include "orb/OrbSubState.h"

RT_REFLECT(TitleState, "states.TitleState", OrbState) {
    r.construct([](rt::Args) { return rt::make<TitleState>(); });
}
