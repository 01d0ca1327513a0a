#pragma once

#include <vector>

#include "orb/math/OrbMatrix.h"
#include "platform/geom/Matrix.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"

// An element's 4 × 4 matrix as the atlas file stores it: 16 numbers in column-major order, the 2D
// part at indices 0 (a), 1 (b), 4 (c), 5 (d), 12 (tx) and 13 (ty). Converts to and from the
// engine's 2D matrix.
class OrbMatrix3D : public rt::Object {
    RT_CLASS(OrbMatrix3D);

public:
    // A copy of `v` when it holds exactly 16 numbers, else the identity.
    explicit OrbMatrix3D(const std::vector<double>& v = {});

    rt::Ref<rt::Array> rawData;

    rt::Ref<OrbMatrix3D> clone() const;
    rt::Ref<OrbMatrix> toMatrix() const;
    static rt::Ref<OrbMatrix3D> fromMatrix(const platform::Matrix& m);
    // Kept for scripts; the 2D part is read and nothing changes.
    void concat2D(const platform::Matrix& m) const;
    // "[" then the 16 numbers separated by "," then "]".
    std::string toString() const;

private:
    double at(int32_t index) const;
};
