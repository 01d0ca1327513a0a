#include "platform/render/BlendState.h"

#include "platform/render/OpenGL.h"

namespace platform {

// Fixed-function forms of the modes (s = source, d = destination, premultiplied):
//   NORMAL     s + d·(1 − sa)
//   ADD        s + d
//   MULTIPLY   s·d + d·(1 − sa)
//   SCREEN     s + d·(1 − s)
//   SUBTRACT   d − s
//   LIGHTEN    max(s, d)
//   ERASE      d·(1 − sa)
//   ALPHA      d·sa
//   INVERT     s·(1 − d) + d·(1 − sa): exact for an opaque white source
//   DIFFERENCE s·(1 − d) + d·(1 − s): the "exclusion" form, equal to |s − d| where either is 0 or 1
//   DARKEN     drawn as MULTIPLY: a true min() would turn transparent source pixels black
//   LAYER, OVERLAY, HARDLIGHT, SHADER: drawn as NORMAL
void applyBlendMode(BlendMode mode) {
    GLenum equation = GL_FUNC_ADD, src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    switch (mode) {
    case BlendMode::ADD: dst = GL_ONE; break;
    case BlendMode::DARKEN:
    case BlendMode::MULTIPLY: src = GL_DST_COLOR; break;
    case BlendMode::SCREEN: dst = GL_ONE_MINUS_SRC_COLOR; break;
    case BlendMode::SUBTRACT: equation = GL_FUNC_REVERSE_SUBTRACT, dst = GL_ONE; break;
    case BlendMode::LIGHTEN: equation = GL_MAX, dst = GL_ONE; break;
    case BlendMode::ERASE: src = GL_ZERO; break;
    case BlendMode::ALPHA: src = GL_ZERO, dst = GL_SRC_ALPHA; break;
    case BlendMode::INVERT: src = GL_ONE_MINUS_DST_COLOR; break;
    case BlendMode::DIFFERENCE: src = GL_ONE_MINUS_DST_COLOR, dst = GL_ONE_MINUS_SRC_COLOR; break;
    default: break;
    }
    glBlendEquation(equation);
    glBlendFunc(src, dst);
}

}  // namespace platform

