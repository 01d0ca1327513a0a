/*
 * Sets the just-started flag before the base class begins the outro, so the flag already holds
 * when the outro's end runs `onOutroComplete`, and registers the splash for scripts.
 */
#include "orb/OrbIntroSplash.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"

OrbIntroSplash::OrbIntroSplash(NextState nextState) : OrbSplash(std::move(nextState)) {}

void OrbIntroSplash::startOutro(const rt::Value& onOutroComplete) {
    OrbG::game->_gameJustStarted = true;
    OrbSplash::startOutro(onOutroComplete);
}

RT_REFLECT(OrbIntroSplash, "orb._OrbGame.OrbIntroSplash", OrbSplash) {
    r.construct([](rt::Args a) { return rt::make<OrbIntroSplash>(NextState(a.value(0))); });
    r.method("startOutro", &OrbIntroSplash::startOutro);
}
