/*
 * Fires and prints the callbacks of a stand-alone frame label and opens its fields to scripts.
 */
#include "orbanimate/animate/OrbLabel.h"

#include "runtime/Function.h"

void OrbLabel::fireCallbacks() {
    rt::callEach(callbacks);
}

// The text leaves out the name.
std::string OrbLabel::toString() const {
    return "(frame: " + std::to_string(frame) + " || callbacks: " + rt::Value(callbacks).toString() + ")";
}

RT_REFLECT(OrbLabel, "orbanimate.animate.OrbLabel", rt::Object) {
    // An absent name stays unset instead of becoming an empty string; the second argument is the
    // frame.
    r.construct([](rt::Args a) {
        return rt::make<OrbLabel>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt, a.integer(1));
    });
    r.field("frame", &OrbLabel::frame);
    r.field("name", &OrbLabel::name);
    r.field("callbacks", &OrbLabel::callbacks);
    r.method("fireCallbacks", &OrbLabel::fireCallbacks);
    r.method("removeCallbacks", &OrbLabel::removeCallbacks);
    r.method("toString", &OrbLabel::toString);
}
