#pragma once

#include "orb/math/OrbBasePoint.h"
#include "runtime/Function.h"

// A point that calls functions whenever its coordinates are set; it never enters the pool.
// Given only an x callback, that one serves for y and for `set` as well.
class OrbCallbackPoint : public OrbBasePoint {
    RT_CLASS(OrbCallbackPoint);

public:
    explicit OrbCallbackPoint(rt::Ref<rt::Function> setXCallback = nullptr, rt::Ref<rt::Function> setYCallback = nullptr,
                              rt::Ref<rt::Function> setXYCallback = nullptr);

    // Sets x and y (each with its callback), then calls the xy callback.
    OrbBasePoint* set(double x = 0, double y = 0) override;
    void put() override {}
    // Drops the callbacks.
    void destroy() override;
    double set_x(double value) override;
    double set_y(double value) override;

    rt::Ref<rt::Function> _setXCallback;
    rt::Ref<rt::Function> _setYCallback;
    rt::Ref<rt::Function> _setXYCallback;

private:
    void notify(const rt::Ref<rt::Function>& callback);
};
