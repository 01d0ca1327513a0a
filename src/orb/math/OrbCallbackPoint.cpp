/*
 * Calls functions when coordinates are set: each setter stores its value first and then passes the
 * point itself to its callback as the one argument. `set` runs the base version, whose virtual
 * calls land in the setters here, so a single `set` fires x, then y, then xy. Where one function
 * serves all three, it runs three times per `set`.
 */
#include "orb/math/OrbCallbackPoint.h"

OrbCallbackPoint::OrbCallbackPoint(rt::Ref<rt::Function> setXCallback, rt::Ref<rt::Function> setYCallback,
                                   rt::Ref<rt::Function> setXYCallback)
    : _setXCallback(std::move(setXCallback)),
      _setYCallback(std::move(setYCallback)),
      _setXYCallback(std::move(setXYCallback)) {
    // Only an x callback spreads to empty slots; a y or xy callback given alone leaves the others
    // silent. The base constructor has already set 0, 0 through its own setters, so nothing fires
    // during construction.
    if (_setXCallback) {
        if (!_setYCallback) _setYCallback = _setXCallback;
        if (!_setXYCallback) _setXYCallback = _setXCallback;
    }
}

void OrbCallbackPoint::notify(const rt::Ref<rt::Function>& callback) {
    if (!callback) return;
    const rt::Value self(static_cast<const rt::Object*>(this));
    callback->call(std::span<const rt::Value>(&self, 1));
}

OrbBasePoint* OrbCallbackPoint::set(double x, double y) {
    OrbBasePoint::set(x, y);
    notify(_setXYCallback);
    return this;
}

void OrbCallbackPoint::destroy() {
    OrbBasePoint::destroy();
    // From here on the setters still store values, but `notify` finds null and returns.
    _setXCallback = nullptr;
    _setYCallback = nullptr;
    _setXYCallback = nullptr;
}

// During `set` this callback still sees the old y; the y and xy callbacks see both new values.
double OrbCallbackPoint::set_x(double value) {
    x = value;
    notify(_setXCallback);
    return value;
}

double OrbCallbackPoint::set_y(double value) {
    y = value;
    notify(_setYCallback);
    return value;
}

RT_REFLECT(OrbCallbackPoint, "orb.math.OrbCallbackPoint", OrbBasePoint) {
    r.construct([](rt::Args a) {
        const auto fn = [&](size_t i) { return rt::Ref<rt::Function>(a.value(i).asFunction()); };
        return rt::make<OrbCallbackPoint>(fn(0), fn(1), fn(2));
    });
    r.functionField("_setXCallback", &OrbCallbackPoint::_setXCallback);
    r.functionField("_setYCallback", &OrbCallbackPoint::_setYCallback);
    r.functionField("_setXYCallback", &OrbCallbackPoint::_setXYCallback);
    r.method("set", &OrbCallbackPoint::set, {0.0, 0.0});
    r.method("put", &OrbCallbackPoint::put);
    r.method("destroy", &OrbCallbackPoint::destroy);
    r.method("set_x", &OrbCallbackPoint::set_x);
    r.method("set_y", &OrbCallbackPoint::set_y);
}
