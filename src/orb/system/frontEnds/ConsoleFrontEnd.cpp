/*
 * Publishes the console's two settings as fields and its registration operations as methods, so
 * scripts can store the settings and call the operations without any effect on a console.
 */
#include "orb/system/frontEnds/ConsoleFrontEnd.h"

RT_REFLECT(ConsoleFrontEnd, "orb.system.frontEnds.ConsoleFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<ConsoleFrontEnd>(); });
    // Bound directly to the members: a write only stores the value, so neither setting needs a
    // setter.
    r.field("autoPause", &ConsoleFrontEnd::autoPause);
    r.field("stepAfterCommand", &ConsoleFrontEnd::stepAfterCommand);
    r.method("registerFunction", &ConsoleFrontEnd::registerFunction);
    r.method("registerObject", &ConsoleFrontEnd::registerObject);
    r.method("registerClass", &ConsoleFrontEnd::registerClass);
    r.method("registerEnum", &ConsoleFrontEnd::registerEnum);
    r.method("removeByAlias", &ConsoleFrontEnd::removeByAlias);
    r.method("removeClass", &ConsoleFrontEnd::removeClass);
    r.method("removeEnum", &ConsoleFrontEnd::removeEnum);
    r.method("removeFunction", &ConsoleFrontEnd::removeFunction);
    r.method("removeObject", &ConsoleFrontEnd::removeObject);
}
