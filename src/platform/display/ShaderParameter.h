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

    // `value` as a script array: Bool, Int or Float elements by kind. The list is the
    // parameter's own once made or given, handed back itself on every read: a script that
    // changes an element changes what is drawn (see syncValues).
    rt::Ref<rt::Array> valueArray();
    void setValueArray(const rt::Ref<rt::Array>& values);
    // Brings `value` and the script's list together, before the values are read for drawing:
    // when engine code wrote `value` since the last sync, the list takes it; otherwise `value`
    // takes the list's elements as they are now.
    void syncValues();
    // One value, in place of any list: the next read hands out a new list.
    void setValue(double v);

    // The sizes the platform gives the declaration's type: the components of a scalar, vector
    // or square matrix (1 for the other matrices), and the side of a square matrix (else 1).
    int32_t get_length() const;
    int32_t get_arrayLength() const;
    // By name: the type's code (null for a word the platform does not know) and the kind.
    rt::Value get_type() const;
    bool get_isBool() const { return kind() == Kind::Bool; }
    bool get_isInt() const { return kind() == Kind::Int; }
    bool get_isFloat() const { return kind() == Kind::Float; }

    // Replaces `value` with `values`, growing its room with half as much again when it must grow, so
    // that a batch drawn each frame, slowly getting larger, seldom allocates.
    void assignValues(const std::vector<double>& values);

    std::vector<double> value;

private:
    std::shared_ptr<const std::string> name_;
    TypeInfo type_;
    bool isUniform_ = true;
    rt::Ref<rt::Array> given_;
    std::vector<double> synced_;  // `value` as of the last sync with `given_`
};

}  // namespace platform
