/*
 * Holds a 4 × 4 matrix as a script-visible array and maps the six numbers of a 2D matrix into and
 * out of it. The array is read through one indexed accessor at the time of use, so a change
 * scripts make to it shows in the next conversion.
 */
#include "orbanimate/geom/OrbMatrix3D.h"

#include "platform/geom/MatrixObject.h"
#include "runtime/Error.h"

namespace {

const std::vector<double> kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

OrbMatrix3D::OrbMatrix3D(const std::vector<double>& v) : rawData(rt::make<rt::Array>()) {
    for (double n : v.size() == 16 ? v : kIdentity) rawData->push(rt::Value(n));
}

double OrbMatrix3D::at(int32_t index) const { return rt::deref(rawData).get(index).toFloat(); }

rt::Ref<OrbMatrix3D> OrbMatrix3D::clone() const {
    auto copy = rt::make<OrbMatrix3D>();
    // A new array is built, so replacing an entry in the copy leaves this matrix alone.
    copy->rawData = rt::make<rt::Array>(rt::deref(rawData).items);
    return copy;
}

rt::Ref<OrbMatrix> OrbMatrix3D::toMatrix() const {
    return rt::make<OrbMatrix>(at(0), at(1), at(4), at(5), at(12), at(13));
}

rt::Ref<OrbMatrix3D> OrbMatrix3D::fromMatrix(const platform::Matrix& m) {
    // Slots 10 and 15 hold 1 so that depth stays unscaled. A matrix with a = 2 and tx = 30 puts 2
    // in slot 0 and 30 in slot 12, where toMatrix finds them again.
    return rt::make<OrbMatrix3D>(std::vector<double>{m.a, m.b, 0, 0, m.c, m.d, 0, 0, 0, 0, 1, 0, m.tx, m.ty, 0, 1});
}

void OrbMatrix3D::concat2D(const platform::Matrix& m) const {
    for (int32_t index : {0, 1, 4, 5, 12, 13}) (void)at(index);
    (void)m;
}

std::string OrbMatrix3D::toString() const { return rawData ? rt::Value(rawData).toString() : std::string(); }

RT_REFLECT(OrbMatrix3D, "orbanimate.geom.OrbMatrix3D", rt::Object) {
    r.construct([](rt::Args a) {
        // An argument that is no array leaves `v` empty, which the constructor turns into the
        // identity.
        std::vector<double> v;
        if (const rt::Array* list = a.value(0).asArray())
            for (const rt::Value& n : list->items) v.push_back(n.toFloat());
        return rt::make<OrbMatrix3D>(v);
    });
    r.field("rawData", &OrbMatrix3D::rawData);
    r.method("clone", &OrbMatrix3D::clone);
    r.method("toMatrix", &OrbMatrix3D::toMatrix);
    r.method("toString", &OrbMatrix3D::toString);
    r.method("concat2D", [](OrbMatrix3D* self, const rt::Value& m) {
        self->concat2D(rt::deref(m.as<platform::MatrixObject>()));
    });
    r.staticMethod("fromMatrix", [](const rt::Value& m) {
        return OrbMatrix3D::fromMatrix(rt::deref(m.as<platform::MatrixObject>()));
    });
}
