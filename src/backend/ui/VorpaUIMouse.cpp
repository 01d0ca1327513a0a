#include "backend/ui/VorpaUIMouse.h"

#include "orb/OrbG.h"
#include "orb/input/mouse/OrbMouse.h"

bool VorpaUIMouse::leftUp() {
    const OrbMouse& mouse = rt::deref(OrbG::mouse);
    return mouse.get_released() || mouse.get_justReleased();
}

const OrbBasePoint& VorpaUIMouse::inView(const rt::Ref<OrbCamera>& camera) {
    static const rt::Ref<OrbBasePoint> scratch = rt::make<OrbBasePoint>();
    rt::deref(OrbG::mouse).getPositionInCameraView(camera, scratch);
    return *scratch;
}
