#pragma once

#include <cmath>

#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Shader.h"
#include "runtime/Reflect.h"

namespace platform {

// A filter over a display object's rendered image, run on the GPU as a chain of shader passes
// (see DisplayObject's filter drawing). A subclass sets how many passes it needs, whether a pass
// reads the image as it was before the filter (preserveObject), how far the filter can reach
// beyond the object's bounds (the four extensions, in pixels), and answers initShader with the
// shader of each pass, its parameters set. Pass i reads the output of pass i − 1 (or of the
// previous filter) as its main texture.
class BitmapFilter : public rt::Object {
    RT_CLASS(BitmapFilter);

public:
    int numShaderPasses = 0;
    bool preserveObject = false;
    bool smooth = true;  // linear sampling in every pass
    BlendMode shaderBlendMode = BlendMode::NORMAL;
    bool renderDirty = true;  // a setting changed since the filter last ran
    int topExtension = 0, bottomExtension = 0, leftExtension = 0, rightExtension = 0;

    // The shader of pass `pass` (from 0), with its parameters set; `preserved` is the image before
    // this filter when preserveObject is set, else null. Null skips the pass.
    virtual Shader* initShader(int pass, BitmapData* preserved);
    virtual rt::Ref<BitmapFilter> clone() const;

protected:
    // Stores `value` and marks the filter dirty when it differs (NaN always differs).
    template <class T>
    bool change(T& field, const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            if (field == value && !std::isnan(value)) return false;
        } else if (field == value) {
            return false;
        }
        field = value;
        renderDirty = true;
        return true;
    }
};

}  // namespace platform
