/*
 * Fills label and value pairs taken from one shared pool. weak takes and fills a pair, and its
 * reader calls put when done.
 */
#include "orb/util/LabelValuePair.h"

rt::Ref<OrbPool>& LabelValuePair::_pool() {
    // Returned by reference because the pool is also registered as a static field, which can then
    // be replaced from outside.
    static rt::Ref<OrbPool> pool = OrbPool::of<LabelValuePair>("LabelValuePair");
    return pool;
}

rt::Ref<LabelValuePair> LabelValuePair::weak(const std::string& label, rt::Value value) {
    rt::Ref<LabelValuePair> pair = OrbPool::take<LabelValuePair>(_pool());
    pair->create(label, std::move(value));
    return pair;
}

// Overwrites both fields, so a reused pair carries nothing over from its last use.
LabelValuePair* LabelValuePair::create(const std::string& label, rt::Value value) {
    this->label = label;
    this->value = std::move(value);
    return this;
}

void LabelValuePair::put() {
    // Without a pool the pair is simply not handed back.
    if (const rt::Ref<OrbPool>& pool = _pool()) pool->put(this);
}

void LabelValuePair::destroy() {
    label.clear();
    value = rt::Value();
}

RT_REFLECT(LabelValuePair, "orb.util.LabelValuePair", rt::Object) {
    r.construct([](rt::Args) { return rt::make<LabelValuePair>(); });
    r.field("label", &LabelValuePair::label);
    r.field("value", &LabelValuePair::value);
    r.method("create", &LabelValuePair::create);
    r.method("put", &LabelValuePair::put);
    r.method("destroy", &LabelValuePair::destroy);
    r.staticMethod("weak", &LabelValuePair::weak);
    r.staticField("_pool", &LabelValuePair::_pool());
}
