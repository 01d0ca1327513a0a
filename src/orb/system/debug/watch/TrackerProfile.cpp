/*
 * Gives a profile its debug text and registers it with reflection, so that scripts can construct
 * one from three values and reach its fields.
 */
#include "orb/system/debug/watch/TrackerProfile.h"

#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"

// The text leaves out objectClass, so profiles for different classes can print alike.
std::string TrackerProfile::toString() {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("variables", variables),
                                          LabelValuePair::weak("extensions", extensions)});
}

RT_REFLECT(TrackerProfile, "orb.system.debug.watch.TrackerProfile", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<TrackerProfile>(a.value(0), a.value(1), a.value(2)); });
    r.field("objectClass", &TrackerProfile::objectClass);
    r.field("variables", &TrackerProfile::variables);
    r.field("extensions", &TrackerProfile::extensions);
    r.method("toString", &TrackerProfile::toString);
}
