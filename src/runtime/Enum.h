#pragma once

#include <cstdint>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "runtime/Value.h"
#include "runtime/ValuePool.h"

namespace rt {

class EnumValue;

// The arguments of an enum value, in constructor order. They lie in the value's own block, after
// it: a syntax tree is a value per node, each made and freed in one allocation.
class EnumArgs {
public:
    EnumArgs(const EnumArgs&) = delete;
    EnumArgs& operator=(const EnumArgs&) = delete;

    size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Value* data() const noexcept { return items_; }
    const Value* begin() const noexcept { return items_; }
    const Value* end() const noexcept { return items_ + size_; }
    const Value& operator[](size_t i) const noexcept { return items_[i]; }

private:
    friend class EnumValue;
    EnumArgs(Value* items, size_t size) noexcept : items_(items), size_(size) {}
    Value* items_;
    size_t size_;
};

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
    const Ref<EnumValue>& value(int32_t index) const {
        return static_cast<size_t>(index) < singletons_.size() ? singletons_[static_cast<size_t>(index)] : none();
    }
    Ref<EnumValue> value(Name ctor) const;
    // A value with arguments; raises when the count does not match the constructor.
    Ref<EnumValue> create(int32_t index, std::vector<Value> args) const;
    Ref<EnumValue> create(int32_t index, std::initializer_list<Value> args) const;
    // As create, for the constructor of `index` when it takes these arguments, without a call
    // (the maker of each syntax-tree node's kind); else create, which raises.
    Ref<EnumValue> makeValue(int32_t index, std::initializer_list<Value> args) const;

    // Registry by dotted name.
    static void add(const Ref<EnumInfo>& e);
    static EnumInfo* byName(std::string_view fullName);

    ValueKind valueKind() const noexcept override { return ValueKind::Enum; }

private:
    // Raises unless `index` is a constructor of `count` arguments; true for one of none.
    bool plainAfterChecking(int32_t index, size_t count) const;
    // The value of an index of no argument-less constructor: null.
    static const Ref<EnumValue>& none();

    std::string name_;
    std::vector<Constructor> ctors_;
    std::vector<Ref<EnumValue>> singletons_;
};

// One value of an enum: constructor index, name, and arguments.
class EnumValue final : public Object {
public:
    // A value with the given arguments, copied or (`moved`) moved into its block.
    static Ref<EnumValue> make(const EnumInfo* e, int32_t index, const Value* args, size_t count, bool moved);

    const std::string& constructorName() const { return enumInfo->constructors()[index].name.str(); }
    ValueKind valueKind() const noexcept override { return ValueKind::EnumValue; }

    // The block goes with the arguments after the value: its deletion destroys and frees both.
    void operator delete(EnumValue* v, std::destroying_delete_t) noexcept;

    const EnumInfo* enumInfo;
    const int32_t index;
    const EnumArgs args;

private:
    EnumValue(const EnumInfo* e, int32_t index, size_t count) noexcept
        : enumInfo(e), index(index), args(reinterpret_cast<Value*>(this + 1), count) {}
    ~EnumValue() override;
    static size_t blockBytes(size_t count) noexcept { return sizeof(EnumValue) + count * sizeof(Value); }
};
static_assert(alignof(EnumValue) >= alignof(Value), "arguments placed right after a value are aligned");

inline Ref<EnumValue> EnumInfo::makeValue(int32_t index, std::initializer_list<Value> args) const {
    if (args.size() != 0 && static_cast<size_t>(index) < ctors_.size() && static_cast<size_t>(ctors_[static_cast<size_t>(index)].arity) == args.size())
        [[likely]]
        return EnumValue::make(this, index, args.begin(), args.size(), false);
    return create(index, args);
}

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
