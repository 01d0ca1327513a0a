#pragma once

#include <optional>
#include <string>

#include "orb/OrbObject.h"
#include "orb/math/OrbMatrix.h"
#include "orb/math/OrbPoint.h"
#include "orbanimate/animate/OrbSymbolMap.h"
#include "orbanimate/animate/SymbolParameters.h"
#include "platform/geom/ColorTransform.h"
#include "runtime/Weak.h"

class OrbKeyFrame;

// One item of a keyframe: an instance of a symbol (with its parameters) or a sprite of the
// sprite map (named by `bitmap`), placed by its matrix in the containing symbol.
class OrbElement : public OrbObject {
    RT_CLASS(OrbElement);

public:
    OrbElement(std::optional<std::string> name = std::nullopt, rt::Ref<SymbolParameters> symbol = nullptr,
               rt::Ref<OrbMatrix> matrix = nullptr);

    // An element record of "Animation.json" (or a stage-instance record read as one).
    static rt::Ref<OrbElement> fromJSON(const rt::Value& element);

    rt::Weak<OrbKeyFrame> _parent;
    rt::Ref<SymbolParameters> symbol;
    std::optional<std::string> bitmap;
    rt::Ref<OrbMatrix> matrix;
    // Scratch matrix and colour transform of the drawing.
    platform::Matrix _matrix;
    platform::ColorTransform _color;
    // A point slot kept for scripts; the player does not read it.
    rt::Ref<OrbPoint> _scrollF;

    std::optional<std::string> set_bitmap(std::optional<std::string> value);
    rt::Ref<OrbMatrix> set_matrix(rt::Ref<OrbMatrix> value);
    // Works out the frame of the instanced symbol from the frame within the keyframe and hands
    // it down.
    void updateRender(double elapsed, int32_t curFrame, const OrbSymbolMap& dictionary);
    // "{matrix: <matrix>, bitmap: <name>}".
    std::string toString() const;
    void destroy() override;
};
