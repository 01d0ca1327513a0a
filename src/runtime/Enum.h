#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Value.h"
#include "runtime/ValuePool.h"

namespace rt {

class EnumValue;
// The arguments of an enum value, in blocks of the value pool: a syntax tree is a value per node.
using EnumArgs = std::vector<Value, PoolAllocator<Value>>;

// A registered enum: its dotted name and its constructors in index order.
class EnumInfo final : public Object {
public:
    struct Constructor {
        Name name;
        int32_t arity;  // 0 for plain values
    };

    EnumInfo(std::string fullName, std::vector<Constructor> constructors);

    const std::string& name() const noexcept { return name_; }
    const std::vector<Constructor>& constructors() const noexcept { return ctors_; }
    int32_t indexOf(Name ctor) const noexcept;  // -1 when absent

    // The shared value of an argument-less constructor.
    const Ref<EnumValue>& value(int32_t index) const;
    Ref<EnumValue> value(Name ctor) const;
    // A value with arguments; raises when the count does not match the constructor.
    Ref<EnumValue> create(int32_t index, std::vector<Value> args) const;
    Ref<EnumValue> create(int32_t index, std::initializer_list<Value> args) const;

    // Registry by dotted name.
    static void add(const Ref<EnumInfo>& e);
    static EnumInfo* byName(std::string_view fullName);

    ValueKind valueKind() const noexcept override { return ValueKind::Enum; }

private:
    // Raises unless `index` is a constructor of `count` arguments; true for one of none.
    bool plainAfterChecking(int32_t index, size_t count) const;

    std::string name_;
    std::vector<Constructor> ctors_;
    std::vector<Ref<EnumValue>> singletons_;
};

// One value of an enum: constructor index, name, and arguments.
class EnumValue final : public Object, public PoolAllocated {
public:
    EnumValue(const EnumInfo* e, int32_t index, EnumArgs args) : enumInfo(e), index(index), args(std::move(args)) {}
    const std::string& constructorName() const { return enumInfo->constructors()[index].name.str(); }
    ValueKind valueKind() const noexcept override { return ValueKind::EnumValue; }
    size_t heldBytes() const noexcept { return args.capacity() * sizeof(Value); }

    const EnumInfo* enumInfo;
    const int32_t index;
    const EnumArgs args;
};

// Binds a C++ enum (values 0..n-1 in constructor order) to a registered EnumInfo.
// In the header beside the enum:   RT_DECLARE_ENUM(BlendMode);
// In one source file:              RT_ENUM(BlendMode, "openfl.display.BlendMode", "ADD", "ALPHA", ...);
#define RT_DECLARE_ENUM(E) const ::rt::EnumInfo* reflectEnum(E*)
#define RT_ENUM(E, fullName, ...)                                                            \
    const ::rt::EnumInfo* reflectEnum(E*) {                                                  \
        static const ::rt::EnumInfo* info = ::rt::registerPlainEnum(fullName, {__VA_ARGS__}); \
        return info;                                                                         \
    }                                                                                        \
    [[maybe_unused]] static const ::rt::EnumInfo* const rtEnumRegistered_##E = reflectEnum(static_cast<E*>(nullptr))

const EnumInfo* registerPlainEnum(std::string fullName, std::initializer_list<const char*> ctors);

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E* e) { reflectEnum(e); };

}  // namespace rt
