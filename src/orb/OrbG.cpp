#include "orb/OrbG.h"

rt::Ref<LogFrontEnd> OrbG::log = rt::make<LogFrontEnd>();
rt::Ref<OrbRandom> OrbG::random = rt::make<OrbRandom>();

RT_REFLECT(OrbG, "orb.OrbG", rt::Object) {
    r.staticField("log", &OrbG::log);
    r.staticField("random", &OrbG::random);
}
