/*
 * Registers the interface's flag setters and its per-frame and life methods under the name scripts
 * use; no constructor is registered, since the type is purely abstract.
 */
#include "orb/IOrbBasic.h"

RT_REFLECT(IOrbBasic, "orb.IOrbBasic", rt::Object) {
    r.method("set_active", &IOrbBasic::set_active);
    r.method("set_visible", &IOrbBasic::set_visible);
    r.method("set_alive", &IOrbBasic::set_alive);
    r.method("set_exists", &IOrbBasic::set_exists);
    r.method("draw", &IOrbBasic::draw);
    r.method("update", &IOrbBasic::update);
    r.method("destroy", &IOrbBasic::destroy);
    r.method("kill", &IOrbBasic::kill);
    r.method("revive", &IOrbBasic::revive);
    r.method("toString", &IOrbBasic::toString);
}
