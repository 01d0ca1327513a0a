#pragma once

#include <string>

#include "runtime/Reflect.h"

// The shape of a basic game object: the setters of its four life flags and its per-frame and
// life operations. Scripts can name it; no class implements it, OrbBasic included.
class IOrbBasic : public rt::Object {
    RT_CLASS(IOrbBasic);

public:
    virtual bool set_active(bool value) = 0;
    virtual bool set_visible(bool value) = 0;
    virtual bool set_alive(bool value) = 0;
    virtual bool set_exists(bool value) = 0;
    virtual void draw() = 0;
    virtual void update(double elapsed) = 0;
    void destroy() override = 0;
    virtual void kill() = 0;
    virtual void revive() = 0;
    virtual std::string toString() const = 0;
};
