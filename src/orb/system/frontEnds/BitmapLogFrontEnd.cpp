#include "orb/system/frontEnds/BitmapLogFrontEnd.h"

RT_REFLECT(BitmapLogFrontEnd, "orb.system.frontEnds.BitmapLogFrontEnd", rt::Object) {
    r.construct([](rt::Args) { return rt::make<BitmapLogFrontEnd>(); });
}
