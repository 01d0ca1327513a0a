/*
 * Builds enum descriptions and their values, and keeps the descriptions in one mutex-guarded table
 * by full name. A description makes one shared value per argument-less constructor up front;
 * `create` checks index and argument count, then returns that shared value or has
 * `EnumValue::make` build a new one. A value and its arguments share a single block, so `make`,
 * the destructor and `operator delete` must agree on its layout and size.
 */
#include "runtime/Enum.h"

#include <iterator>
#include <map>
#include <mutex>

#include "runtime/Error.h"

namespace rt {
namespace {

struct EnumRegistry {
    std::mutex mutex;
    std::map<std::string, Ref<EnumInfo>, std::less<>> byName;
};

EnumRegistry& registry() {
    static EnumRegistry* r = new EnumRegistry();  // lives as long as the values that point at it
    return *r;
}

}  // namespace

EnumInfo::EnumInfo(std::string fullName, std::vector<Constructor> constructors)
    : name_(std::move(fullName)), ctors_(std::move(constructors)) {
    singletons_.resize(ctors_.size());
    // Slots of constructors with arguments stay null: arities 0, 2, 0 give value, null, value.
    for (size_t i = 0; i < ctors_.size(); ++i)
        if (ctors_[i].arity == 0) singletons_[i] = EnumValue::make(this, static_cast<int32_t>(i), nullptr, 0, false);
}

int32_t EnumInfo::indexOf(Name ctor) const noexcept {
    for (size_t i = 0; i < ctors_.size(); ++i)
        if (ctors_[i].name == ctor) return static_cast<int32_t>(i);
    return -1;
}

const Ref<EnumValue>& EnumInfo::none() {
    static const Ref<EnumValue> nothing;
    return nothing;
}

// An unknown name gives index -1, which as a size_t exceeds any slot number, so the result is
// null.
Ref<EnumValue> EnumInfo::value(Name ctor) const { return value(indexOf(ctor)); }

bool EnumInfo::plainAfterChecking(int32_t index, size_t count) const {
    // The sign is tested first, as the cast would turn a negative index into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= ctors_.size())
        throw Error(Value("Invalid enum constructor index " + std::to_string(index) + " of " + name_));
    const Constructor& c = ctors_[static_cast<size_t>(index)];
    if (static_cast<int32_t>(count) != c.arity) throw Error(Value("Invalid number of arguments for " + name_ + "." + c.name.str()));
    return c.arity == 0;
}

Ref<EnumValue> EnumInfo::create(int32_t index, std::vector<Value> args) const {
    if (plainAfterChecking(index, args.size())) return singletons_[static_cast<size_t>(index)];
    // The vector is this call's own, so its items can be moved; an initializer_list's are const
    // and get copied.
    return EnumValue::make(this, index, args.data(), args.size(), true);
}

Ref<EnumValue> EnumInfo::create(int32_t index, std::initializer_list<Value> args) const {
    if (plainAfterChecking(index, args.size())) return singletons_[static_cast<size_t>(index)];
    return EnumValue::make(this, index, args.begin(), args.size(), false);
}

Ref<EnumValue> EnumValue::make(const EnumInfo* e, int32_t index, const Value* args, size_t count, bool moved) {
    const size_t bytes = blockBytes(count);
    // The constructor only records where the arguments will lie; the loop below constructs them in
    // that raw storage.
    auto* v = new (ValuePool::allocate(bytes)) EnumValue(e, index, count);
    Value* items = const_cast<Value*>(v->args.data());
    for (size_t i = 0; i < count; ++i) new (items + i) Value(moved ? std::move(const_cast<Value&>(args[i])) : args[i]);
    // As `rt::make` ends an object's construction and charges it (Ref.h): a block of the value
    // pool by itself, one of the general allocator by the heap.
    v->Object::constructed();
    if (ScriptMemory::charging()) {
        if (ScriptMemory::makingScriptsOwn()) v->Object::markMadeByScriptWork();
        if (const size_t pooled = ValuePool::pooledBytes(bytes)) v->Object::chargeOwnSize(pooled);
    }
    return Ref<EnumValue>(v);
}

EnumValue::~EnumValue() {
    Value* items = const_cast<Value*>(args.data());
    // The arguments were built by placement new, so nothing else destroys them; last goes first.
    for (size_t i = args.size(); i-- > 0;) items[i].~Value();
}

void EnumValue::operator delete(EnumValue* v, std::destroying_delete_t) noexcept {
    // A destroying delete runs before the destructor and must call it itself. The size is read
    // first, since `args` ends with the value.
    const size_t bytes = blockBytes(v->args.size());
    v->~EnumValue();
    ValuePool::deallocate(v, bytes);
}

void EnumInfo::add(const Ref<EnumInfo>& e) {
    EnumRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.byName[e->name()] = e;
}

EnumInfo* EnumInfo::byName(std::string_view fullName) {
    EnumRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(fullName);
    // The pointer is borrowed: the table's reference keeps the description alive.
    return it == r.byName.end() ? nullptr : it->second.get();
}

const EnumInfo* registerPlainEnum(std::string fullName, std::initializer_list<const char*> ctors) {
    std::vector<EnumInfo::Constructor> list;
    for (const char* c : ctors) list.push_back({Name(c), 0});
    auto e = make<EnumInfo>(std::move(fullName), std::move(list));
    EnumInfo::add(e);
    // Once `e` goes, the table's reference keeps this pointer valid.
    return e.get();
}

}  // namespace rt
