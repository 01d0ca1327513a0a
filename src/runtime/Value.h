#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/Name.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"
#include "runtime/ValuePool.h"

namespace rt {

class Array;
class Record;
class StringMap;
class IntMap;
class ObjectMap;
class Function;
class ClassInfo;
class EnumInfo;
class EnumValue;

// What a Value holds. Everything from String on lives on the heap as an Object.
enum class ValueKind : uint8_t {
    Null,
    Bool,
    Int,        // 32-bit, wrapping arithmetic
    Float,      // 64-bit
    String,
    Array,
    Record,     // anonymous structure: fields by name, insertion order kept
    StringMap,
    IntMap,
    ObjectMap,  // keyed by object identity
    Instance,   // any other Object (engine and game classes)
    Class,
    Enum,
    EnumValue,
    Function,
};

// The dynamic value that scripts, data files and reflection pass around. 16 bytes; copying a
// heap value only touches its reference count.
class Value {
public:
    Value() noexcept : kind_(ValueKind::Null) { u_.o = nullptr; }
    Value(std::nullptr_t) noexcept : Value() {}
    // A truth value or an Int fills the whole payload in one store: a copy reads the payload
    // whole, which the processor cannot forward from a narrower store still in flight.
    Value(bool b) noexcept : kind_(ValueKind::Bool) { u_.word = b; }
    Value(int32_t i) noexcept : kind_(ValueKind::Int) { u_.word = static_cast<uint32_t>(i); }
    Value(double f) noexcept : kind_(ValueKind::Float) { u_.f = f; }
    Value(float f) noexcept : Value(static_cast<double>(f)) {}
    Value(std::string_view s);
    Value(const std::string& s) : Value(std::string_view(s)) {}
    Value(const char* s) : Value(std::string_view(s)) {}
    // Any heap object; the kind follows from its dynamic type (String, Array, Record, ...).
    Value(const Object* o);
    // Inline, so that the kind of a final class (String, Array, Record) is known without a call.
    template <class T>
    Value(const Ref<T>& r) noexcept : kind_(r ? r->valueKind() : ValueKind::Null) {
        u_.o = const_cast<Object*>(static_cast<const Object*>(r.get()));
        if (u_.o) u_.o->retain();
    }

    Value(const Value& o) noexcept : kind_(o.kind_), u_(o.u_) {
        if (isHeap()) u_.o->retain();
    }
    Value(Value&& o) noexcept : kind_(o.kind_), u_(o.u_) { o.kind_ = ValueKind::Null; }
    Value& operator=(Value o) noexcept {
        std::swap(kind_, o.kind_);
        std::swap(u_, o.u_);
        return *this;
    }
    ~Value() {
        if (isHeap()) u_.o->release();
    }

    ValueKind kind() const noexcept { return kind_; }
    bool isNull() const noexcept { return kind_ == ValueKind::Null; }
    // Null, a truth, a number or a text: no object, so its text form or a comparison of it runs no code.
    bool isPlain() const noexcept { return kind_ <= ValueKind::String; }
    bool isBool() const noexcept { return kind_ == ValueKind::Bool; }
    bool isInt() const noexcept { return kind_ == ValueKind::Int; }
    bool isFloat() const noexcept { return kind_ == ValueKind::Float; }
    bool isNumber() const noexcept { return kind_ == ValueKind::Int || kind_ == ValueKind::Float; }
    bool isString() const noexcept { return kind_ == ValueKind::String; }
    bool isHeap() const noexcept { return kind_ >= ValueKind::String; }

    // Unchecked payload access: call only after testing the kind.
    bool rawBool() const noexcept { return u_.b; }
    int32_t rawInt() const noexcept { return u_.i; }
    double rawFloat() const noexcept { return u_.f; }
    Object* rawObject() const noexcept { return isHeap() ? u_.o : nullptr; }

    // Typed views; null when the value is of another kind.
    String* asString() const noexcept;
    Array* asArray() const noexcept;
    Record* asRecord() const noexcept;
    StringMap* asStringMap() const noexcept;
    IntMap* asIntMap() const noexcept;
    ObjectMap* asObjectMap() const noexcept;
    Function* asFunction() const noexcept;
    ClassInfo* asClass() const noexcept;
    EnumInfo* asEnum() const noexcept;
    EnumValue* asEnumValue() const noexcept;
    // The object of an Instance value that is (or derives from) T, else null. An object of a
    // reflected class that nothing derives from is known by its class, without a search of its
    // bases.
    template <class T>
    T* as() const noexcept {
        if (!isHeap()) return nullptr;
        if constexpr (std::is_final_v<T> && requires { T::staticClass(); })
            return u_.o->classInfo() == T::staticClass() ? static_cast<T*>(u_.o) : nullptr;
        else return dynamic_cast<T*>(u_.o);
    }

    // Conversions, by the runtime's rules (see Convert.h for the full table).
    bool toBool() const noexcept;     // null, false, 0, NaN -> false; everything else true
    double toFloat() const noexcept;  // null -> 0, bools 0/1; other kinds are not numbers (NaN)
    int32_t toInt() const noexcept;   // floats by toInt32 (Numbers.h); bools 0/1; others 0
    // The standard string form: "null", "true", ints in decimal, floats by formatFloat (so
    // 300.0 is "300"), strings as they are, "[1,a,null]", "{ a : 1, b : x }", maps
    // "{k => v, ...}", enum values "Ctor" or "Ctor(a,b)", classes and enums by name, instances by
    // their toString method or else their class name, functions "<function>".
    std::string toString() const;

    // Runtime equality: numbers compare by value (1 == 1.0), strings by text, heap values by
    // identity, enum values by constructor and arguments.
    bool equals(const Value& o) const noexcept;
    bool operator==(const Value& o) const noexcept { return equals(o); }

private:
    ValueKind kind_;
    union Payload {
        bool b;
        int32_t i;
        double f;
        Object* o;
        uint64_t word;  // b and i are its low bytes (little-endian targets)
    } u_;
};

static_assert(std::endian::native == std::endian::little, "Value's payload word holds b and i in its low bytes");

const char* kindName(ValueKind k) noexcept;

}  // namespace rt

// Lists of values (an array's items, argument lists, a parsed document's containers) and the
// fields of records take their buffers from the value pool: a document is mostly small lists,
// built and freed by the hundred thousand. Everything else about these vectors stays as it is.
template <>
class std::allocator<rt::Value> : public rt::PoolAllocator<rt::Value> {
public:
    constexpr allocator() noexcept = default;
    template <class U>
    constexpr allocator(const std::allocator<U>&) noexcept {}
    friend bool operator==(const allocator&, const allocator&) noexcept { return true; }
};

template <>
class std::allocator<std::pair<rt::Name, rt::Value>> : public rt::PoolAllocator<std::pair<rt::Name, rt::Value>> {
public:
    constexpr allocator() noexcept = default;
    template <class U>
    constexpr allocator(const std::allocator<U>&) noexcept {}
    friend bool operator==(const allocator&, const allocator&) noexcept { return true; }
};
