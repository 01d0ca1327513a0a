#include "orb/system/frontEnds/ConsoleFrontEnd.h"

RT_REFLECT(ConsoleFrontEnd, "orb.system.frontEnds.ConsoleFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<ConsoleFrontEnd>(); });
    r.field("autoPause", &ConsoleFrontEnd::autoPause);
    r.field("stepAfterCommand", &ConsoleFrontEnd::stepAfterCommand);
}
