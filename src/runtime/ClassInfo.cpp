/*
 * Registers classes by dotted name, builds their member tables on first use, and reads, writes and
 * calls members by name on any kind of value. Lookups first make sure the class is built, base
 * before subclass, under one lock. The by-name functions switch on the value's kind, find a Member
 * and hand it to read, write or call, which choose between accessor and stored field. Accessors,
 * methods and constructors run inside boundingMemory. Once a class is built its member vectors
 * must not change, because owned lists, bound methods and call sites keep pointers into them.
 */
#include "runtime/ClassInfo.h"

#include <map>
#include <mutex>
#include <new>
#include <stdexcept>

#include "runtime/BoundMethod.h"
#include "runtime/CycleCollector.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/ClassesBuilt.h"
#include "runtime/EnginesRead.h"
#include "runtime/Enum.h"
#include "runtime/Error.h"
#include "runtime/HandedFunction.h"
#include "runtime/MemberSite.h"
#include "runtime/Record.h"
#include "runtime/ScriptChanges.h"
#include "runtime/ScriptMemory.h"

namespace rt {
namespace {

// The mutex guards both containers. byName owns the classes; ordered holds plain pointers to the
// same objects in registration order, valid because entries are not removed. The transparent
// std::less<> lets a string_view be looked up without building a string.
struct ClassRegistry {
    std::mutex mutex;
    std::map<std::string, Ref<ClassInfo>, std::less<>> byName;
    std::vector<ClassInfo*> ordered;
};

ClassRegistry& registry() {
    static ClassRegistry* r = new ClassRegistry();  // classes live as long as the program
    return *r;
}

}  // namespace

ClassInfo::ClassInfo(std::string fullName, const ClassInfo* super, Reflect reflect)
    : name_(std::move(fullName)), super_(super), reflect_(reflect), membersReady_(reflect == nullptr) {
    // Without a reflect function the class counts as built from the start and buildMembers never
    // runs for it, so the base's tables are copied here. With one, the base is left alone until
    // the first lookup.
    if (super_ && !reflect_) {
        super_->ensureMembers();
        instanceIndex_ = super_->instanceIndex_;
        owned_ = super_->owned_;
    }
}

// Builds under one lock for all classes: a class's base is built first, from inside its build.
void ClassInfo::buildMembers() const {
    // Recursive because building the base re-enters this function on the same thread while the
    // lock is held.
    static std::recursive_mutex building;
    std::lock_guard lock(building);
    // Another thread may have finished the build while this one waited. The lock already orders
    // the two, so a relaxed load is enough.
    if (membersReady_.load(std::memory_order_relaxed)) return;
    auto& self = const_cast<ClassInfo&>(*this);  // every ClassInfo is made mutable (make<ClassInfo>)
    // Built once for every script and the game: not the memory of the script that first asked.
    const ScriptMemory::Uncharged uncharged;
    try {
        if (super_) {
            super_->ensureMembers();
            // Copied before the reflect function runs, so that a member this class registers takes
            // over the base's entry of the same name.
            self.instanceIndex_ = super_->instanceIndex_;
        }
        reflect_(self);
        // Runs after the reflect function because addMember can reallocate instance_, which would
        // leave earlier pointers dangling. Walking the flattened index also leaves out a base
        // field that this class has redeclared.
        for (const auto& [name, slot] : self.instanceIndex_) {
            const Member& m = slot.owner->instance_[slot.index];
            if (m.owned) self.owned_.push_back(&m);
        }
        // Listed before it reads as built, so that no thread can change its statics by name before
        // the change record can know of them.
        ClassesBuilt::add(this);
    } catch (...) {
        // Left unbuilt, as it was: the next use tries again and raises the same error.
        self.instance_.clear();
        self.statics_.clear();
        self.instanceIndex_.clear();
        self.owned_.clear();
        self.staticIndex_.clear();
        self.construct_ = nullptr;
        self.constructBinding_.reset();
        throw;
    }
    // Pairs with the acquire load in ensureMembers: a thread that sees true also sees the finished
    // tables, and reads them without the lock.
    membersReady_.store(true, std::memory_order_release);
}

bool ClassInfo::isSubclassOf(const ClassInfo* other) const noexcept {
    for (const ClassInfo* c = this; c; c = c->super_)
        if (c == other) return true;
    return false;
}

namespace {

// Native work that ran out of memory during a script's work (refused past the scripts' bound, or
// sized by a script's arguments past what memory holds) ends with the memory bound's error; the
// game's own work sees the failure as it is.
template <class F>
auto boundingMemory(F&& work) -> decltype(work()) {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        // During a script's work the handler ends without rethrowing, and control reaches the
        // throw after the try block.
        if (!ScriptMemory::charging()) throw;
    } catch (const std::length_error&) {
        if (!ScriptMemory::charging()) throw;
    }
    throw Error(Value(ScriptMemory::message()));
}

}  // namespace

Value ClassInfo::construct(std::span<const Value> args) const {
    ensureMembers();
    return construct_ ? boundingMemory([&] { return construct_(*this, args); }) : Value();
}

Value ClassInfo::createEmpty() const { return createEmpty_ ? createEmpty_(*this) : Value(); }

const Member* ClassInfo::findInstance(Name name) const {
    ensureMembers();
    auto it = instanceIndex_.find(name);
    // The slot's index counts within its owner's instance_, so an inherited member is read from
    // the base's vector, not from a copy.
    return it == instanceIndex_.end() ? nullptr : &it->second.owner->instance_[it->second.index];
}

const Member* ClassInfo::findStatic(Name name) const {
    ensureMembers();
    auto it = staticIndex_.find(name);
    return it == staticIndex_.end() ? nullptr : &statics_[it->second];
}

std::vector<const Member*> ClassInfo::instanceFields(bool unlistedToo) const {
    ensureMembers();
    std::vector<const Member*> out;
    for (const Member& m : instance_)
        if (m.kind != Member::Kind::Method && (m.listed || unlistedToo)) out.push_back(&m);
    if (super_)
        for (const Member* m : super_->instanceFields(unlistedToo))
            if (findInstance(m->name) == m) out.push_back(m);  // skip names this class redeclares
    return out;
}

std::vector<const Member*> ClassInfo::staticFields() const {
    ensureMembers();
    std::vector<const Member*> out;
    for (const Member& m : statics_)
        if (m.kind != Member::Kind::Method) out.push_back(&m);
    return out;
}

// Runs during a build, so it searches the index maps directly: findInstance or findStatic would
// see the class as unbuilt and start the build again without end.
void ClassInfo::addMember(Member m) {
    if (m.isStatic) {
        // The size before the push is the index the new member will get. A name already present
        // keeps its index and has its member overwritten in place.
        auto [it, added] = staticIndex_.try_emplace(m.name, statics_.size());
        if (added) statics_.push_back(std::move(m));
        else statics_[it->second] = std::move(m);
        return;
    }
    auto it = instanceIndex_.find(m.name);
    // Only an entry this class owns is replaced. If the base holds x at {base, 3}, registering x
    // here as the first member points this class's index to {this, 0} and leaves the base's member
    // untouched.
    if (it != instanceIndex_.end() && it->second.owner == this) {
        instance_[it->second.index] = std::move(m);
        return;
    }
    instanceIndex_[m.name] = Slot{this, instance_.size()};
    instance_.push_back(std::move(m));
}

void ClassInfo::setConstruct(Construct c, std::shared_ptr<const void> binding) {
    construct_ = c;
    // Shared ownership keeps the binding data alive for as long as the class may construct from
    // it.
    constructBinding_ = std::move(binding);
}

ClassInfo* ClassInfo::byName(std::string_view fullName) {
    ClassRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(fullName);
    return it == r.byName.end() ? nullptr : it->second.get();
}

std::vector<ClassInfo*> ClassInfo::all() {
    ClassRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    // Returns a copy, so the caller can walk the list without holding the lock.
    return r.ordered;
}

void ClassInfo::addInterface(std::string fullName, Implements implementedBy) {
    // With neither base nor reflect function, the class is ready at once with empty member tables.
    auto info = make<ClassInfo>(std::move(fullName), nullptr);
    info->implementedBy_ = implementedBy;
    add(info);
}

void ClassInfo::add(const Ref<ClassInfo>& c) {
    ClassRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    // The first class registered under a name stays. A later one with the same name is neither
    // stored nor listed, so byName and all() agree.
    auto [it, added] = r.byName.try_emplace(c->name(), c);
    if (added) r.ordered.push_back(c.get());
}

// --- access by name -------------------------------------------------------------------------

Value invokeMethod(const Member& m, Object* self, std::span<const Value> args) {
    return reached(boundingMemory([&] { return m.invoke(m, self, args); }));
}

namespace {

// A function read by name while a script runs is that script's (takenByRunningScript); what the
// read makes that the engine keeps is the engine's (readForScript).
Value read(const Member* m, Object* self, Access access, const ClassInfo* ofClass = nullptr) {
    // An unknown name reads as null here rather than raising an error, unlike in write.
    if (!m) return Value();
    if (m->kind == Member::Kind::Method) {
        auto method = make<BoundMethod>(Ref<Object>(self), m, ofClass);
        // Written into a field of its receiver, it closes a cycle that no container is in.
        if (CycleCollector* collector = CycleCollector::current()) collector->startAlsoFromMade(method.get());
        return takenByRunningScript(Value(std::move(method)));
    }
    // A property without a getter falls through to the stored field. Plain access skips the
    // getter, so a property without storage reads null.
    if (access == Access::Property && m->propertyRead)
        return takenByRunningScript(boundingMemory([&] { return readForScript(self, [&] { return m->propertyRead(*m, self); }); }));
    return m->plainRead ? takenByRunningScript(readForScript(self, [&] { return m->plainRead(*m, self); })) : Value();
}

// Property access runs the setter where there is one, else stores the field, as plain access
// does. A name without a member, a method, and a member that has neither for this access (a
// read-only or computed property, a constant, a property without storage written plainly)
// refuse the write.
void write(const Member* m, Name name, Object* self, const Value& v, Access access, Object* holder) {
    // Opened before the member is checked and kept in scope until the function returns or throws,
    // so it spans the setter's run as well as a plain store.
    const ScriptChanges::Change change(holder, m, !self, access == Access::Property && m && m->propertyWrite);
    if (m && m->kind != Member::Kind::Method) {
        if (access == Access::Property && m->propertyWrite) {
            boundingMemory([&] { m->propertyWrite(*m, self, v); });
        } else if (m->plainWrite) {
            boundingMemory([&] { m->plainWrite(*m, self, v); });
        } else {
            throwInvalidField(name.str());
        }
        return;
    }
    throwInvalidField(name.str());
}

Value call(const Member* m, Object* self, std::span<const Value> args, Object* holder) {
    if (m && m->kind == Member::Kind::Method) {
        // A scriptFree method changes nothing a script can reach, so the change record gets no
        // holder for it.
        const ScriptChanges::Change change(m->scriptFree ? nullptr : holder, m, !self);
        return invokeMethod(*m, self, args);
    }
    // A field or property is read, through its getter if it has one, and the value it holds is
    // called. An unknown name reads null, which callValue refuses.
    return callValue(read(m, self, Access::Property), args);
}

const Member* instanceMember(const Value& target, Name name) {
    const ClassInfo* c = target.rawObject()->classInfo();
    // An instance may have no ClassInfo; it then has no members by name.
    return c ? c->findInstance(name) : nullptr;
}

// An enum's constructor by name: the shared value, or a function making one from arguments.
Value enumConstructor(EnumInfo& e, Name name) {
    const int32_t index = e.indexOf(name);
    if (index < 0) return Value();
    const EnumInfo::Constructor& c = e.constructors()[static_cast<size_t>(index)];
    if (c.arity == 0) return Value(e.value(index));
    // The returned function captures this reference, so the enum stays alive for as long as a
    // script keeps the function.
    Ref<EnumInfo> hold(&e);
    return takenByRunningScript(Value(makeFunction(c.name.str(), c.arity, [hold, index](std::span<const Value> args) {
        return Value(hold->create(index, std::vector<Value>(args.begin(), args.end())));
    })));
}

}  // namespace

Value getMember(const Value& target, Name name, Access access) {
    switch (target.kind()) {
        // This case has no return, so throwNullReference must throw; otherwise control would fall
        // into the instance case with no object.
        case ValueKind::Null: throwNullReference();
        case ValueKind::Instance: return read(instanceMember(target, name), target.rawObject(), access);
        case ValueKind::Record: return reached(target.asRecord()->get(name));
        // Statics are looked up in this class alone; those of its bases are not found through it.
        case ValueKind::Class: return read(target.asClass()->findStatic(name), nullptr, access, target.asClass());
        case ValueKind::Enum: return enumConstructor(*target.asEnum(), name);
        case ValueKind::String:
        case ValueKind::Array:
        case ValueKind::StringMap:
        case ValueKind::IntMap:
        case ValueKind::ObjectMap: return builtinMember(target, name);
        default: return Value();
    }
}

void setMember(const Value& target, Name name, const Value& v, Access access) {
    switch (target.kind()) {
        case ValueKind::Null: throwNullReference();
        case ValueKind::Instance:
            write(instanceMember(target, name), name, target.rawObject(), v, access, target.rawObject());
            return;
        case ValueKind::Record: {
            Record* record = target.asRecord();
            const ScriptChanges::Change change(record, name);
            record->set(name, v);
            return;
        }
        case ValueKind::Class: write(target.asClass()->findStatic(name), name, nullptr, v, access, target.asClass()); return;
        default: return;
    }
}

const Member* findMemberOf(const ClassInfo* c, Name name, MemberSite& site) {
    site.owner = c;
    // A miss is recorded too, as a null member beside the class it was looked up in.
    site.member = c ? c->findInstance(name) : nullptr;
    return site.member;
}

// Reads a member only where no getter is needed. False means the name is a method or has a getter,
// and `out` is left as it was; the caller must then take the general path. An unknown name, or a
// member without storage or getter, gives true with null in `out`.
bool readStoredMember(const Value& instance, Name name, MemberSite& site, Value& out) {
    const Member* m = findMember(instance, name, site);
    // Plain number fields are taken first, since loading them runs no class code and needs none of
    // the script bookkeeping below.
    if (m && m->numberReadLoads) {
        out = m->numberValue(m->readNumber(*m, instance.rawObject()));
        return true;
    }
    if (m && (m->kind == Member::Kind::Method || m->propertyRead)) return false;
    Object* const self = instance.rawObject();
    out = m && m->plainRead ? takenByRunningScript(readForScript(self, [&] { return m->plainRead(*m, self); })) : Value();
    return true;
}

void setInstanceMember(const Value& instance, Name name, const Value& v, Access access, MemberSite& site) {
    write(findMember(instance, name, site), name, instance.rawObject(), v, access, instance.rawObject());
}

bool hasField(const Value& target, Name name) {
    switch (target.kind()) {
        case ValueKind::Instance: return instanceMember(target, name) != nullptr;
        case ValueKind::Record: return target.asRecord()->has(name);
        case ValueKind::Class: return target.asClass()->findStatic(name) != nullptr;
        case ValueKind::Enum: return target.asEnum()->indexOf(name) >= 0;
        case ValueKind::String:
        case ValueKind::Array:
        case ValueKind::StringMap:
        case ValueKind::IntMap:
        case ValueKind::ObjectMap: return hasBuiltinMember(target, name);
        default: return false;
    }
}

Value callMethod(const Value& target, Name name, std::span<const Value> args) {
    switch (target.kind()) {
        case ValueKind::Null: throwNullReference();
        case ValueKind::Instance: return call(instanceMember(target, name), target.rawObject(), args, target.rawObject());
        case ValueKind::Class: return call(target.asClass()->findStatic(name), nullptr, args, target.asClass());
        case ValueKind::String:
        case ValueKind::Array:
        case ValueKind::StringMap:
        case ValueKind::IntMap:
        case ValueKind::ObjectMap: return callBuiltin(target, name, args);
        // Records and enums come here: the name is read as a value, such as a function in a
        // record's field or an enum constructor, and then called.
        default: return callValue(getMember(target, name, Access::Property), args);
    }
}

std::vector<std::string> fieldNames(const Value& target) {
    std::vector<std::string> out;
    if (const Record* r = target.asRecord()) {
        for (const auto& [name, value] : r->fields()) out.push_back(name.str());
    } else if (const ClassInfo* c = classOf(target)) {
        for (const Member* m : c->instanceFields())
            if (m->hasStorage()) out.push_back(m->name.str());
    }
    return out;
}

const ClassInfo* classOf(const Value& v) {
    // A class value is also an object, but its kind is Class, so it gives null here.
    return v.kind() == ValueKind::Instance ? v.rawObject()->classInfo() : nullptr;
}

std::string className(const Value& v) {
    const ClassInfo* c = classOf(v);
    return c ? c->name() : std::string();
}

bool isInstanceOf(const Value& v, const ClassInfo* c) {
    const ClassInfo* own = classOf(v);
    if (!own || !c) return false;
    // An interface is not on the super_ chain, so it is tested against the object itself; a class
    // is tested by walking the bases.
    return c->isInterface() ? c->isImplementedBy(*v.rawObject()) : own->isSubclassOf(c);
}

}  // namespace rt
