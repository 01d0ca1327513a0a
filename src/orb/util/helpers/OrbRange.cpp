/*
 * Keeps a start and an end, which the constructor writes through `set`, so a missing end is filled
 * in the same way at creation and later.
 */
#include "orb/util/helpers/OrbRange.h"

#include "orb/util/OrbStringUtil.h"
#include "runtime/Error.h"

OrbRange::OrbRange(const rt::Value& start, const rt::Value& end) { set(start, end); }

OrbRange* OrbRange::set(const rt::Value& start, const rt::Value& end) {
    this->start = start;
    // `set(5)` gives 5 to 5: an omitted end replaces the old end, it does not keep it.
    this->end = end.isNull() ? start : end;
    // Returning the object lets calls be chained; `active` stays as it was.
    return this;
}

bool OrbRange::equals(OrbRange* other) const {
    if (!other) rt::throwNullReference();
    return start.equals(other->start) && end.equals(other->end);
}

std::string OrbRange::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("start", start), LabelValuePair::weak("end", end)});
}

RT_REFLECT(OrbRange, "orb.util.helpers.OrbRange", rt::Object) {
    r.construct([](rt::Args a) { return rt::make<OrbRange>(a.value(0), a.value(1)); });
    r.field("start", &OrbRange::start);
    r.field("end", &OrbRange::end);
    r.field("active", &OrbRange::active);
    r.method("set", &OrbRange::set, {rt::Value()});
    r.method("equals", &OrbRange::equals);
    r.method("toString", &OrbRange::toString);
}
