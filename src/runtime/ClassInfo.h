#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/Value.h"

namespace rt {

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
    int32_t arity = 0;            // methods: declared parameters, -1 variadic
    Read plainRead = nullptr;     // the stored field; null when the property has no storage
    Write plainWrite = nullptr;
    Read propertyRead = nullptr;  // runs get_<name>; falls back to plainRead when null
    Write propertyWrite = nullptr;
    Invoke invoke = nullptr;      // methods
    // Type-erased binding data (member pointers, accessors, default arguments), owned here.
    std::shared_ptr<const void> binding;

    bool hasStorage() const noexcept { return plainRead != nullptr; }
};

// A registered class: full dotted name, base, construction, and members in declaration order.
// Registered once per class by RT_REFLECT (see Reflect.h) and found by name.
class ClassInfo final : public Object {
public:
    using Construct = Value (*)(const ClassInfo&, std::span<const Value> args);
    using CreateEmpty = Value (*)(const ClassInfo&);

    ClassInfo(std::string fullName, const ClassInfo* super);

    const std::string& name() const noexcept { return name_; }
    const ClassInfo* super() const noexcept { return super_; }
    bool isSubclassOf(const ClassInfo* other) const noexcept;  // true for itself

    // Construction from an argument list (missing arguments take their defaults); null when the
    // class cannot be constructed by name.
    Value construct(std::span<const Value> args) const;
    // An instance whose constructor did not run (fields at their empty values).
    Value createEmpty() const;

    // Lookup by name, searching the base classes for instance members.
    const Member* findInstance(Name name) const noexcept;
    const Member* findStatic(Name name) const noexcept;
    // Instance fields of the class and its bases (bases first), in declaration order;
    // static fields of this class only.
    std::vector<const Member*> instanceFields() const;
    std::vector<const Member*> staticFields() const;
    const std::vector<Member>& ownInstanceMembers() const noexcept { return instance_; }
    const std::vector<Member>& ownStaticMembers() const noexcept { return statics_; }

    // Registry by dotted name; null when unknown.
    static ClassInfo* byName(std::string_view fullName);
    static std::vector<ClassInfo*> all();

    // Used by the builder while registering.
    void addMember(Member m);
    void setConstruct(Construct c, std::shared_ptr<const void> binding);
    void setCreateEmpty(CreateEmpty c) { createEmpty_ = c; }
    const void* constructBinding() const noexcept { return constructBinding_.get(); }

    ValueKind valueKind() const noexcept override { return ValueKind::Class; }

private:
    std::string name_;
    const ClassInfo* super_;
    std::vector<Member> instance_;
    std::vector<Member> statics_;
    std::unordered_map<Name, size_t> instanceIndex_;
    std::unordered_map<Name, size_t> staticIndex_;
    Construct construct_ = nullptr;
    std::shared_ptr<const void> constructBinding_;
    CreateEmpty createEmpty_ = nullptr;
};

// Reaching into any value by name. Targets: instances (reflection), records (fields), class
// values (statics), and the built-in members of strings and arrays ("length" and the like).
// Reading a member of null raises "Null Object Reference".
Value getField(const Value& target, Name name);                  // plain: the stored field
void setField(const Value& target, Name name, const Value& v);   // plain: stores directly
Value getProperty(const Value& target, Name name);               // runs get_ when present
void setProperty(const Value& target, Name name, const Value& v);  // runs set_ when present
bool hasField(const Value& target, Name name);
// Methods (accessors such as get_x included) read as functions bound to their receiver.
Value callMethod(const Value& target, Name name, std::span<const Value> args);
// Names of the fields of a record or instance, in order.
std::vector<std::string> fieldNames(const Value& target);

// Class queries.
const ClassInfo* classOf(const Value& v);  // null for non-instances
std::string className(const Value& v);     // the dotted name, or "" when none
bool isInstanceOf(const Value& v, const ClassInfo* c);

}  // namespace rt
