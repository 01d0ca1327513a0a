#include "orb/system/frontEnds/VCRFrontEnd.h"

void VCRFrontEnd::pause() { paused = true; }

void VCRFrontEnd::resume() { paused = false; }

RT_REFLECT(VCRFrontEnd, "orb.system.frontEnds.VCRFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<VCRFrontEnd>(); });
    r.field("paused", &VCRFrontEnd::paused);
    r.field("stepRequested", &VCRFrontEnd::stepRequested);
    r.method("pause", &VCRFrontEnd::pause);
    r.method("resume", &VCRFrontEnd::resume);
}
