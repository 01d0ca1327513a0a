#include "orb/OrbCamera.h"

rt::Ref<rt::Array> OrbCamera::_defaultCameras;

RT_REFLECT(OrbCamera, "orb.OrbCamera", OrbBasic) {
    r.staticField("_defaultCameras", &OrbCamera::_defaultCameras);
    r.staticProperty("defaultCameras", &OrbCamera::_defaultCameras, &OrbCamera::get_defaultCameras,
                     &OrbCamera::set_defaultCameras);
}
