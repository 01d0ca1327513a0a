#pragma once

#include <algorithm>

#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

namespace platform {

// The smallest axis-aligned rectangle around the points added so far.
class BoundsAccumulator {
public:
    void add(double px, double py) {
        if (empty_) {
            left_ = right_ = px, top_ = bottom_ = py;
            empty_ = false;
            return;
        }
        left_ = std::min(left_, px), right_ = std::max(right_, px);
        top_ = std::min(top_, py), bottom_ = std::max(bottom_, py);
    }
    void add(double px, double py, const Matrix& m) { add(m.transformX(px, py), m.transformY(px, py)); }
    // The four corners of `r`, mapped by `m`.
    void add(const Rectangle& r, const Matrix& m) {
        add(r.x, r.y, m), add(r.right(), r.y, m), add(r.right(), r.bottom(), m), add(r.x, r.bottom(), m);
    }

    bool empty() const { return empty_; }
    // (0, 0, 0, 0) when nothing was added.
    Rectangle rect() const {
        return empty_ ? Rectangle() : Rectangle{left_, top_, right_ - left_, bottom_ - top_};
    }

private:
    bool empty_ = true;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
};

}  // namespace platform
