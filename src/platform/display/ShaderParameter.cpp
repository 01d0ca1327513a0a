#include "platform/display/ShaderParameter.h"

#include <array>

#include "runtime/Room.h"

namespace platform {

namespace {

struct TypeWord {
    std::string_view word;
    ShaderParameterType type;
    uint8_t components;
};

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
    if (info.type && *info.type <= ShaderParameterType::BOOL4) info.kind = Kind::Bool;
    else if (info.type && *info.type >= ShaderParameterType::INT && *info.type <= ShaderParameterType::INT4)
        info.kind = Kind::Int;
    return info;
}

ShaderParameter::ShaderParameter(std::string name, std::string_view typeWord, bool isUniform)
    : ShaderParameter(std::make_shared<const std::string>(std::move(name)), TypeInfo::of(typeWord), isUniform) {}

ShaderParameter::ShaderParameter(std::shared_ptr<const std::string> name, const TypeInfo& type, bool isUniform)
    : name_(std::move(name)), type_(type), isUniform_(isUniform) {}

rt::Ref<rt::Array> ShaderParameter::valueArray() const {
    if (given_ && given_->items.size() == value.size()) {
        bool same = true;
        for (size_t i = 0; same && i < value.size(); ++i) {
            const rt::Value& v = given_->items[i];
            same = (type_.kind == Kind::Bool ? double(v.toBool()) : v.toFloat()) == value[i];
        }
        if (same) return given_;
    }
    auto out = rt::make<rt::Array>();
    for (double v : value) {
        if (type_.kind == Kind::Bool) out->push(rt::Value(v != 0));
        else if (type_.kind == Kind::Int) out->push(rt::Value(int32_t(v)));
        else out->push(rt::Value(v));
    }
    return out;
}

void ShaderParameter::setValueArray(const rt::Ref<rt::Array>& values) {
    value.clear();
    given_ = values;
    if (!values) return;
    for (const rt::Value& v : values->items) value.push_back(type_.kind == Kind::Bool ? double(v.toBool()) : v.toFloat());
}

RT_REFLECT(ShaderParameter, "openfl.display.ShaderParameter", rt::Object) {
    r.property("name", &ShaderParameter::name);
    r.property("value", &ShaderParameter::valueArray, &ShaderParameter::setValueArray);
}

void ShaderParameter::assignValues(const std::vector<double>& values) {
    rt::makeRoomFor(value, values.size());
    value.assign(values.begin(), values.end());
}

}  // namespace platform
