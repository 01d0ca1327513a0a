#include "backend/Native.h"

bool Native::fixedScaling = false;

void Native::registerDPIAware() {}

void Native::fixScaling() {
    if (fixedScaling) return;
    fixedScaling = true;
}

RT_REFLECT(Native, "backend.Native", rt::Object) {
    r.staticField("fixedScaling", &Native::fixedScaling);
    r.staticMethod("registerDPIAware", &Native::registerDPIAware);
    r.staticMethod("fixScaling", &Native::fixScaling);
}
