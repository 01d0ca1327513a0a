/*
 * Maps GLSL type words to a type, a kind and a component count, and keeps a parameter's numbers in
 * step with the array that scripts see. The numbers live in `value`, the script's array in
 * `given_`, and `synced_` remembers what both held when they last agreed. Comparing `value` with
 * `synced_` tells which side to copy from. Code that changes the list or replaces the numbers has
 * to leave these three in a state that makes the next sync copy the right way.
 */
#include "platform/display/ShaderParameter.h"

#include <array>

#include "runtime/Numbers.h"
#include "runtime/Room.h"

namespace platform {

namespace {

struct TypeWord {
    std::string_view word;
    ShaderParameterType type;
    uint8_t components;
};

// Double and unsigned words share the float and int types. A matrix counts columns times rows:
// mat3x4 has 3 columns of 4, so 12.
constexpr std::array<TypeWord, 32> kTypes = {{
    {"bool", ShaderParameterType::BOOL, 1},         {"bvec2", ShaderParameterType::BOOL2, 2},
    {"bvec3", ShaderParameterType::BOOL3, 3},       {"bvec4", ShaderParameterType::BOOL4, 4},
    {"float", ShaderParameterType::FLOAT, 1},       {"double", ShaderParameterType::FLOAT, 1},
    {"vec2", ShaderParameterType::FLOAT2, 2},       {"dvec2", ShaderParameterType::FLOAT2, 2},
    {"vec3", ShaderParameterType::FLOAT3, 3},       {"dvec3", ShaderParameterType::FLOAT3, 3},
    {"vec4", ShaderParameterType::FLOAT4, 4},       {"dvec4", ShaderParameterType::FLOAT4, 4},
    {"int", ShaderParameterType::INT, 1},           {"uint", ShaderParameterType::INT, 1},
    {"ivec2", ShaderParameterType::INT2, 2},        {"uvec2", ShaderParameterType::INT2, 2},
    {"ivec3", ShaderParameterType::INT3, 3},        {"uvec3", ShaderParameterType::INT3, 3},
    {"ivec4", ShaderParameterType::INT4, 4},        {"uvec4", ShaderParameterType::INT4, 4},
    {"mat2", ShaderParameterType::MATRIX2X2, 4},    {"mat2x2", ShaderParameterType::MATRIX2X2, 4},
    {"mat2x3", ShaderParameterType::MATRIX2X3, 6},  {"mat2x4", ShaderParameterType::MATRIX2X4, 8},
    {"mat3x2", ShaderParameterType::MATRIX3X2, 6},  {"mat3", ShaderParameterType::MATRIX3X3, 9},
    {"mat3x3", ShaderParameterType::MATRIX3X3, 9},  {"mat3x4", ShaderParameterType::MATRIX3X4, 12},
    {"mat4x2", ShaderParameterType::MATRIX4X2, 8},  {"mat4x3", ShaderParameterType::MATRIX4X3, 12},
    {"mat4", ShaderParameterType::MATRIX4X4, 16},   {"mat4x4", ShaderParameterType::MATRIX4X4, 16},
}};

}  // namespace

ShaderParameter::TypeInfo ShaderParameter::TypeInfo::of(std::string_view typeWord) {
    TypeInfo info;
    for (const TypeWord& t : kTypes)
        if (t.word == typeWord) {
            info.type = t.type;
            info.components = t.components;
            break;
        }
    // The range tests rely on the enum's order: the BOOL types come first and the INT types stand
    // together. An unknown word matches neither and stays a one-component Float.
    if (info.type && *info.type <= ShaderParameterType::BOOL4) info.kind = Kind::Bool;
    else if (info.type && *info.type >= ShaderParameterType::INT && *info.type <= ShaderParameterType::INT4)
        info.kind = Kind::Int;
    return info;
}

ShaderParameter::ShaderParameter(std::string name, std::string_view typeWord, bool isUniform)
    : ShaderParameter(std::make_shared<const std::string>(std::move(name)), TypeInfo::of(typeWord), isUniform) {}

ShaderParameter::ShaderParameter(std::shared_ptr<const std::string> name, const TypeInfo& type, bool isUniform)
    : name_(std::move(name)), type_(type), isUniform_(isUniform) {}

// The first sync does nothing while no list exists; otherwise it refreshes the list before handing
// it out.
rt::Ref<rt::Array> ShaderParameter::valueArray() {
    syncValues();
    if (!given_) {
        given_ = rt::make<rt::Array>();
        synced_.clear();  // differs from `value` unless empty: the sync below fills the list
        syncValues();
    }
    return given_;
}

// Clearing both vectors makes them equal, so the sync reads from the new list. A null list leaves
// `value` empty, which means unset.
void ShaderParameter::setValueArray(const rt::Ref<rt::Array>& values) {
    given_ = values;
    value.clear();
    synced_.clear();
    syncValues();
}

void ShaderParameter::syncValues() {
    if (!given_) return;
    auto& items = given_->items;
    // A difference means `value` was written since the last sync, and it then wins over edits made
    // to the list. With `value` {1, 2} and `synced_` {1}, the list is resized to two elements and
    // overwritten.
    if (value != synced_) {
        items.resize(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            const double v = value[i];
            items[i] = type_.kind == Kind::Bool  ? rt::Value(v != 0)
                       : type_.kind == Kind::Int ? rt::Value(rt::toInt32(v))
                                                 : rt::Value(v);
        }
    } else {
        // Follows the list's length too, so elements a script added or removed change the number
        // of values.
        value.resize(items.size());
        for (size_t i = 0; i < items.size(); ++i)
            value[i] = type_.kind == Kind::Bool ? double(items[i].toBool()) : items[i].toFloat();
    }
    synced_.assign(value.begin(), value.end());
}

// Lets go of the list, so an array a script still holds no longer affects this parameter.
void ShaderParameter::setValue(double v) {
    given_ = nullptr;
    synced_.clear();
    value.assign(1, v);
}

// The code is the enumerator's position: vec2 gives FLOAT2, which is 5.
rt::Value ShaderParameter::get_type() const { return type_.type ? rt::Value(int32_t(*type_.type)) : rt::Value(); }

int32_t ShaderParameter::get_length() const {
    using T = ShaderParameterType;
    // Matrices are the last group in the enum, so one comparison finds them. Thus vec3 gives 3,
    // mat3 gives 9 and mat2x3 gives 1.
    if (type_.type && *type_.type >= T::MATRIX2X2 && *type_.type != T::MATRIX2X2 && *type_.type != T::MATRIX3X3 &&
        *type_.type != T::MATRIX4X4)
        return 1;
    return type_.components;
}

int32_t ShaderParameter::get_arrayLength() const {
    using T = ShaderParameterType;
    if (!type_.type) return 1;
    switch (*type_.type) {
    case T::MATRIX2X2: return 2;
    case T::MATRIX3X3: return 3;
    case T::MATRIX4X4: return 4;
    default: return 1;
    }
}

RT_REFLECT(ShaderParameter, "openfl.display.ShaderParameter", rt::Object) {
    r.property("name", &ShaderParameter::name);
    // Scripts get the live array under this name, not a copy of the vector.
    r.property("value", &ShaderParameter::valueArray, &ShaderParameter::setValueArray);
    r.property("type", &ShaderParameter::get_type);
    r.property("__length", &ShaderParameter::get_length);
    r.property("__arrayLength", &ShaderParameter::get_arrayLength);
    r.property("__isUniform", &ShaderParameter::isUniform);
    r.property("__isBool", &ShaderParameter::get_isBool);
    r.property("__isInt", &ShaderParameter::get_isInt);
    r.property("__isFloat", &ShaderParameter::get_isFloat);
}

// Leaves the list and `synced_` alone, so the next sync sees any difference and copies the new
// values into the list.
void ShaderParameter::assignValues(const std::vector<double>& values) {
    rt::makeRoomFor(value, values.size());
    value.assign(values.begin(), values.end());
}

}  // namespace platform
