#include "orb/OrbG.h"

rt::Ref<LogFrontEnd> OrbG::log = rt::make<LogFrontEnd>();

RT_REFLECT(OrbG, "orb.OrbG", rt::Object) { r.staticField("log", &OrbG::log); }
