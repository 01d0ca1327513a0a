#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include "runtime/Array.h"
#include "runtime/Reflect.h"


namespace platform {

// GLSL type of a shader parameter, in the platform's numbering.
enum class ShaderParameterType : uint8_t {
    BOOL, BOOL2, BOOL3, BOOL4,
    FLOAT, FLOAT2, FLOAT3, FLOAT4,
    INT, INT2, INT3, INT4,
    MATRIX2X2, MATRIX2X3, MATRIX2X4,
    MATRIX3X2, MATRIX3X3, MATRIX3X4,
    MATRIX4X2, MATRIX4X3, MATRIX4X4,
};

// One declared uniform or attribute of a shader, with the values to draw with.
//
// Uniforms: `value` holds the components (element 0 for a scalar or bool; column-major for a
// matrix). Attributes: `value` holds the values of consecutive vertices, `components()` per
// vertex, in quad or triangle corner order. An empty `value` is unset: the renderer then uses a
// default (see Renderer).
class ShaderParameter : public rt::Object {
    RT_CLASS(ShaderParameter);

public:
    enum class Kind : uint8_t { Bool, Int, Float };

    // What a GLSL type word ("vec4", "bool", ...) declares. `type` is empty for a word the
    // platform does not know (then a float of one component).
    struct TypeInfo {
        std::optional<ShaderParameterType> type;
        Kind kind = Kind::Float;
        uint8_t components = 1;  // values per element (per vertex)

        static TypeInfo of(std::string_view typeWord);
    };

    // `typeWord` is the GLSL type as declared.
    ShaderParameter(std::string name, std::string_view typeWord, bool isUniform);
    // A name shared with the declaration it comes from, so that making one allocates no text.
    ShaderParameter(std::shared_ptr<const std::string> name, const TypeInfo& type, bool isUniform);

    const std::string& name() const { return *name_; }
    std::optional<ShaderParameterType> type() const { return type_.type; }
    Kind kind() const { return type_.kind; }
    int components() const { return type_.components; }
    bool isUniform() const { return isUniform_; }

    // `value` as a script array: Bool, Int or Float elements by kind. The list last given to
    // setValueArray is handed back itself while `value` still holds what it gave.
    rt::Ref<rt::Array> valueArray() const;
    void setValueArray(const rt::Ref<rt::Array>& values);

    // Replaces `value` with `values`, growing its room with half as much again when it must grow, so
    // that a batch drawn each frame, slowly getting larger, seldom allocates.
    void assignValues(const std::vector<double>& values);

    std::vector<double> value;

private:
    std::shared_ptr<const std::string> name_;
    TypeInfo type_;
    bool isUniform_ = true;
    rt::Ref<rt::Array> given_;
};

}  // namespace platform
