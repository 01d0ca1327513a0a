/*
 * Describes one analog stick from two axis numbers and an optional settings record, then exposes
 * the result to scripts by field name. Settings left out fall back to the same values as the field
 * defaults in the class.
 */
#include "orb/input/gamepad/OrbGamepadAnalogStick.h"

#include "orb/util/OrbStringUtil.h"
#include "runtime/Convert.h"
#include "runtime/Record.h"

namespace {

// Reads one direction id. A missing or null entry becomes -1, not 0, because 0 is itself a usable
// raw id.
int32_t rawField(const rt::Record& s, const char* name) {
    const rt::Value v = s.get(name);
    return v.isNull() ? -1 : v.toInt();
}

}  // namespace

// Without a record the member defaults stand. With one, each field is filled separately, so a
// partial record works: `up` 34 and `threshold` 0.3 give rawUp 34, the other directions -1,
// digitalThreshold 0.3 and mode BOTH.
OrbGamepadAnalogStick::OrbGamepadAnalogStick(int32_t x, int32_t y, const rt::Value& settings) : x(x), y(y) {
    const rt::Record* s = settings.asRecord();
    if (!s) return;
    const rt::Value givenMode = s->get("mode");
    mode =
        givenMode.isNull() ? OrbAnalogToDigitalMode::BOTH : rt::Convert<OrbAnalogToDigitalMode>::fromValue(givenMode);
    rawUp = rawField(*s, "up");
    rawDown = rawField(*s, "down");
    rawLeft = rawField(*s, "left");
    rawRight = rawField(*s, "right");
    const rt::Value threshold = s->get("threshold");
    digitalThreshold = threshold.isNull() ? 0.5 : threshold.toFloat();
}

std::string OrbGamepadAnalogStick::toString() const {
    return OrbStringUtil::getDebugString({
        LabelValuePair::weak("x", x),
        LabelValuePair::weak("y", y),
        LabelValuePair::weak("rawUp", rawUp),
        LabelValuePair::weak("rawDown", rawDown),
        LabelValuePair::weak("rawLeft", rawLeft),
        LabelValuePair::weak("rawRight", rawRight),
        LabelValuePair::weak("digitalThreshold", digitalThreshold),
        LabelValuePair::weak("mode", rt::Convert<OrbAnalogToDigitalMode>::toValue(mode)),
    });
}

// The constructor takes its arguments by position: x, y, then the settings value.
RT_REFLECT(OrbGamepadAnalogStick, "orb.input.gamepad.OrbGamepadAnalogStick", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbGamepadAnalogStick>(a.integer(0), a.integer(1), a.value(2)); });
    r.field("x", &OrbGamepadAnalogStick::x);
    r.field("y", &OrbGamepadAnalogStick::y);
    r.field("rawUp", &OrbGamepadAnalogStick::rawUp);
    r.field("rawDown", &OrbGamepadAnalogStick::rawDown);
    r.field("rawLeft", &OrbGamepadAnalogStick::rawLeft);
    r.field("rawRight", &OrbGamepadAnalogStick::rawRight);
    r.field("digitalThreshold", &OrbGamepadAnalogStick::digitalThreshold);
    r.field("mode", &OrbGamepadAnalogStick::mode);
    r.method("toString", &OrbGamepadAnalogStick::toString);
}
