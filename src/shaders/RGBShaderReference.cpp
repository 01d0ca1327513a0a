/*
 * Ties a sprite to a palette that other sprites may share, and splits off a private one when
 * needed. Each colour or strength setter first compares the new value with `_original`, lets
 * `cloneOriginal` replace `parent` if they differ, and then writes through `parent`. The fields
 * here keep what the palette's setters return.
 */
#include "shaders/RGBShaderReference.h"

#include "orb/OrbSprite.h"

RGBShaderReference::RGBShaderReference(OrbSprite* owner, rt::Ref<RGBPalette> palette)
    : parent(palette), _owner(owner), _original(palette) {
    rt::deref(_owner).shader = rt::deref(parent).shader;
    r = parent->r;
    g = parent->g;
    b = parent->b;
    mult = parent->mult;
}

uint32_t RGBShaderReference::set_r(uint32_t color) {
    // The copy has to come before the write below; otherwise the new colour would go into the
    // shared palette and show on every sprite that uses it.
    if (allowNew && color != rt::deref(_original).r) cloneOriginal();
    return r = parent->set_r(color);
}

uint32_t RGBShaderReference::set_g(uint32_t color) {
    if (allowNew && color != rt::deref(_original).g) cloneOriginal();
    return g = parent->set_g(color);
}

uint32_t RGBShaderReference::set_b(uint32_t color) {
    if (allowNew && color != rt::deref(_original).b) cloneOriginal();
    return b = parent->set_b(color);
}

double RGBShaderReference::set_mult(double value) {
    if (allowNew && value != rt::deref(_original).mult) cloneOriginal();
    return mult = parent->set_mult(value);
}

bool RGBShaderReference::set_enabled(bool value) {
    rt::deref(_owner).shader = value ? parent->shader : nullptr;
    return enabled = value;
}

void RGBShaderReference::cloneOriginal() {
    if (!allowNew) return;
    allowNew = false;
    // If `parent` was already replaced by another palette, that one is kept, though the one chance
    // to copy is now spent.
    if (parent != _original) return;
    parent = rt::make<RGBPalette>();
    parent->set_r(rt::deref(_original).r);
    parent->set_g(rt::deref(_original).g);
    parent->set_b(rt::deref(_original).b);
    parent->set_mult(rt::deref(_original).mult);
    // The sprite still carries the shared palette's shader here; without this line, changes to the
    // copy would not be drawn.
    rt::deref(_owner).shader = parent->shader;
}

RT_REFLECT(RGBShaderReference, "shaders.RGBShaderReference", rt::Object) {
    using C = RGBShaderReference;
    r.construct([](rt::Args a) { return rt::make<C>(a.object<OrbSprite>(0), a.object<RGBPalette>(1)); });
    r.property("r", &C::r, nullptr, &C::set_r);
    r.property("g", &C::g, nullptr, &C::set_g);
    r.property("b", &C::b, nullptr, &C::set_b);
    r.property("mult", &C::mult, nullptr, &C::set_mult);
    r.property("enabled", &C::enabled, nullptr, &C::set_enabled);
    r.field("parent", &C::parent);
    r.field("_owner", &C::_owner);
    r.field("_original", &C::_original);
    r.field("allowNew", &C::allowNew);
    r.method("cloneOriginal", &C::cloneOriginal);
}
