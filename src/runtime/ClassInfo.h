#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Value.h"

namespace rt {

// The kind of value a method's parameter takes, as its C++ type declares it: a Bool, an integer
// (a reflected enum's index among them), a floating-point number, a text, an object (of the class
// `objectClass` gives, null for any object), a list, a map, a record, a function, or any value.
struct Parameter {
    enum class Kind : uint8_t { Any, Bool, Int, Float, Text, Object, List, Map, Record, Function };
    Kind kind = Kind::Any;
    const ClassInfo* (*objectClass)() = nullptr;
};

// One reflected member of a class: a field with storage, a property (accessors, with or without
// storage), or a method. Static members have no receiver (self is null).
struct Member {
    enum class Kind : uint8_t { Field, Property, Method };

    using Read = Value (*)(const Member&, Object* self);
    using Write = void (*)(const Member&, Object* self, const Value&);
    using Invoke = Value (*)(const Member&, Object* self, std::span<const Value> args);

    Name name;
    Kind kind = Kind::Field;
    bool isStatic = false;
    bool listed = true;           // false: reachable by name but left out of field lists
    int32_t arity = 0;            // methods: declared parameters, -1 variadic
    // Methods: the kind of each declared parameter, `arity` of them, in a table the binding
    // builds once per signature (null when variadic or without parameters); and how many of the
    // last ones have defaults.
    const Parameter* parameters = nullptr;
    uint8_t defaults = 0;
    Read plainRead = nullptr;     // the stored field; null when the property has no storage
    Write plainWrite = nullptr;
    Read propertyRead = nullptr;  // runs get_<name>; falls back to plainRead when null
    Write propertyWrite = nullptr;
    Invoke invoke = nullptr;      // methods
    // Type-erased binding data (member pointers, accessors, default arguments), owned here.
    std::shared_ptr<const void> binding;

    // A member of a C++ number type (an integer or floating-point type, bool aside) is also read
    // and written by property access as a double, without a Value in between: readNumber does what
    // the property read does (through the getter where there is one), writeNumber what the
    // property write does with a number (an Int as its double). Each is null where the member has
    // no such read or write, or one that gives or takes no number. `number` is the kind of Value
    // the read makes (an integer is an Int when within 32 bits, as Convert makes it), and of a
    // method's numberCall (below), the kind of its result.
    enum class Number : uint8_t { None, Int, Float };
    using ReadNumber = double (*)(const Member&, Object* self);
    using WriteNumber = void (*)(const Member&, Object* self, double);
    Number number = Number::None;
    // The number read only loads the field and the write only stores it: no getter, setter or
    // other code of the class's runs (which could run script code).
    bool numberReadLoads = false;
    bool numberWriteStores = false;
    ReadNumber readNumber = nullptr;
    WriteNumber writeNumber = nullptr;

    // Whether a member with storage holds an object, through a Ref (which owns it) or a Weak
    // (which reads null once it is gone), and the class it is declared to hold (null for a plain
    // rt::Object).
    enum class ObjectField : uint8_t { None, Owning, Weak };
    ObjectField objectField = ObjectField::None;
    const ClassInfo* (*objectClass)() = nullptr;
    // For a member with storage that owns a list or map of objects (a vector or map of Refs, a
    // typed group), the class of its entries (null for a plain rt::Object).
    const ClassInfo* (*entryClass)() = nullptr;

    // For an instance field with storage of a type that owns references to objects (a Ref, a
    // Value, a list, optional or map of them: OwnedObjects), calls `visit` with each object it
    // holds, once per reference, reading only what is stored (no getter or other code of the
    // class's runs); null for any other member. It returns the field's address, so that two
    // members over the same storage can be told apart; with a null `visit` it only returns it.
    // A cycle collector follows these to find containers that only objects they hold keep.
    using VisitOwned = std::function<void(const Object*)>;
    using Owned = const void* (*)(const Member&, const Object* self, const VisitOwned* visit);
    Owned owned = nullptr;

    // A field that holds a function or null, a callback: a write by name of anything else is
    // refused as a script error, so that what the game calls later is always callable.
    bool holdsFunction = false;

    // A method free of script code: given arguments that are null, Bools, numbers or texts, it runs
    // no script code and changes nothing a script can reach (no map, field or static), so a
    // script's call site may keep what it found of the script's locals, globals and operators
    // across the call. Declared where the method is bound.
    bool scriptFree = false;
    // A static free of script code whose parameters are all doubles and whose result is a number
    // (of the kind `number`): the call on the numbers themselves, as `invoke` makes it when given
    // as many numbers as it takes.
    using NumberCall = double (*)(const Member&, const double* args);
    NumberCall numberCall = nullptr;

    bool hasStorage() const noexcept { return plainRead != nullptr; }
    // The Value of what readNumber gave.
    Value numberValue(double n) const noexcept {
        if (number == Number::Int && n >= -2147483648.0 && n <= 2147483647.0) return Value(static_cast<int32_t>(n));
        return Value(n);
    }
};

// How a by-name read or write treats properties. Plain access reads and writes the stored field,
// so a property without storage reads null and refuses the write; property access runs the
// get_/set_ accessors where they exist.
enum class Access : uint8_t { Plain, Property };

// A registered class: full dotted name, base, construction, and members in declaration order.
// Registered once per class by RT_REFLECT (see Reflect.h) and found by name. A class registered
// with a reflect function gets its members from it when they are first asked for (a lookup,
// a field list, construction), so that starting the program registers only names and bases.
class ClassInfo final : public Object {
public:
    using Construct = Value (*)(const ClassInfo&, std::span<const Value> args);
    using CreateEmpty = Value (*)(const ClassInfo&);
    using Reflect = void (*)(ClassInfo&);

    ClassInfo(std::string fullName, const ClassInfo* super, Reflect reflect = nullptr);

    const std::string& name() const noexcept { return name_; }
    const ClassInfo* super() const noexcept { return super_; }
    bool isSubclassOf(const ClassInfo* other) const noexcept;  // true for itself

    // Construction from an argument list (missing arguments take their defaults); null when the
    // class cannot be constructed by name.
    Value construct(std::span<const Value> args) const;
    // An instance whose constructor did not run (fields at their empty values).
    Value createEmpty() const;

    // Lookup by name, searching the base classes for instance members (a member registered again
    // in a subclass hides the base's).
    const Member* findInstance(Name name) const;
    const Member* findStatic(Name name) const;
    // The declared fields and properties (storage-less ones included): the class's own in
    // declaration order, then its bases' (a redeclared name once, as the class's own); static
    // fields and properties of this class only. `unlistedToo`: with the instance fields left out
    // of field lists (callbacks), which a script still reaches by name.
    std::vector<const Member*> instanceFields(bool unlistedToo = false) const;
    std::vector<const Member*> staticFields() const;
    const std::vector<Member>& ownInstanceMembers() const {
        ensureMembers();
        return instance_;
    }
    const std::vector<Member>& ownStaticMembers() const {
        ensureMembers();
        return statics_;
    }
    // The instance fields, the bases' included, that own references to objects (Member::owned).
    const std::vector<const Member*>& ownedMembers() const {
        ensureMembers();
        return owned_;
    }

    // An interface: a name scripts test objects against, with no members or instances of its
    // own. `implementedBy` answers whether an object implements it, from the C++ class the
    // object is (see addInterface below), so every class deriving from the interface counts.
    using Implements = bool (*)(const Object&);
    static void addInterface(std::string fullName, Implements implementedBy);
    bool isInterface() const noexcept { return implementedBy_ != nullptr; }
    bool isImplementedBy(const Object& object) const { return implementedBy_ && implementedBy_(object); }

    // Registry by dotted name; null when unknown. all() lists in registration order.
    static ClassInfo* byName(std::string_view fullName);
    static std::vector<ClassInfo*> all();
    static void add(const Ref<ClassInfo>& c);

    // Used by the builder while registering. A member with the name of one already registered on
    // this class replaces it.
    void addMember(Member m);
    void setConstruct(Construct c, std::shared_ptr<const void> binding);
    void setCreateEmpty(CreateEmpty c) { createEmpty_ = c; }
    const void* constructBinding() const noexcept { return constructBinding_.get(); }

    ValueKind valueKind() const noexcept override { return ValueKind::Class; }

private:
    void ensureMembers() const {
        if (!membersReady_.load(std::memory_order_acquire)) buildMembers();
    }
    void buildMembers() const;

    std::string name_;
    const ClassInfo* super_;
    Reflect reflect_;
    mutable std::atomic<bool> membersReady_;
    std::vector<Member> instance_;
    std::vector<Member> statics_;
    // Instance lookup is flattened: it starts as a copy of the base's, so a lookup is one hash.
    struct Slot {
        const ClassInfo* owner;
        size_t index;
    };
    std::unordered_map<Name, Slot> instanceIndex_;
    std::vector<const Member*> owned_;
    std::unordered_map<Name, size_t> staticIndex_;
    Construct construct_ = nullptr;
    std::shared_ptr<const void> constructBinding_;
    CreateEmpty createEmpty_ = nullptr;
    Implements implementedBy_ = nullptr;
};

// Registers the C++ interface I under a dotted name: an object implements it when its class
// derives from I.
template <class I>
void addInterface(std::string fullName) {
    ClassInfo::addInterface(std::move(fullName),
                            [](const Object& object) { return dynamic_cast<const I*>(&object) != nullptr; });
}

// Reaching into any value by name. Targets: instances (reflection), records (fields), class
// values (statics), enums (constructors), and the built-in members of strings and arrays
// ("length" and the like). Reading, writing or calling a member of null raises "Null Object
// Reference". An unknown name reads null. A write to an instance or a class that has no writable
// member of that name (unknown, a method, a property without a setter) raises "Invalid field:"
// followed by the name; records gain the field, and other values ignore writes.
Value getMember(const Value& target, Name name, Access access);
void setMember(const Value& target, Name name, const Value& v, Access access);
inline Value getField(const Value& target, Name name) { return getMember(target, name, Access::Plain); }
inline void setField(const Value& target, Name name, const Value& v) { setMember(target, name, v, Access::Plain); }
inline Value getProperty(const Value& target, Name name) { return getMember(target, name, Access::Property); }
inline void setProperty(const Value& target, Name name, const Value& v) {
    setMember(target, name, v, Access::Property);
}
// Whether the name reaches a member (fields, properties and methods alike); false for null.
bool hasField(const Value& target, Name name);
// Methods (accessors such as get_x included) read as functions bound to their receiver.
// Calling a name that is not a method calls the function value it holds: null raises "Null
// Function Pointer", another value "Invalid Cast".
Value callMethod(const Value& target, Name name, std::span<const Value> args);
// Calls the method `m` on `self` (null for statics), as every call by name does: during a
// script's work, a native method out of memory ends with the memory bound's error.
Value invokeMethod(const Member& m, Object* self, std::span<const Value> args);
// Names of the stored fields of a record or instance, in order (what serialisers write).
std::vector<std::string> fieldNames(const Value& target);

// Class queries (the base class is ClassInfo::super).
const ClassInfo* classOf(const Value& v);  // null for non-instances
std::string className(const Value& v);     // the dotted name, or "" when none
// True when v is an instance of c or of a class derived from it, or implements the interface c.
bool isInstanceOf(const Value& v, const ClassInfo* c);

}  // namespace rt
