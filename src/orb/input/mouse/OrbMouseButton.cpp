#include "orb/input/mouse/OrbMouseButton.h"

RT_REFLECT(OrbMouseButton, "orb.input.mouse.OrbMouseButton", OrbInput) {
    r.construct([](rt::Args a) { return rt::make<OrbMouseButton>(a.integer(0)); });
}
