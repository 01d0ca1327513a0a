#pragma once

#include <span>

#include "runtime/BuiltinMembers.h"
#include "runtime/ClassInfo.h"

namespace rt {

// What a by-name site remembers of the instance member it reached last: the instance's class and
// the member, so that the next instance of that class finds it without the lookup by name.
struct MemberSite {
    const ClassInfo* owner = nullptr;
    const Member* member = nullptr;
    bool statics = false;  // a site of methodAt: the member is a static of `owner`, called on the class
    // A site of methodAt on a text, an array or a map: the kind of value and its built-in method.
    ValueKind builtinKind = ValueKind::Null;
    const BuiltinMethod* builtin = nullptr;
};
// The member `name` of an instance's class `c` (null when it has none), kept in `site` for it.
const Member* findMemberOf(const ClassInfo* c, Name name, MemberSite& site);
// The member `name` of an instance (null when its class has none), through `site`: the site's
// member while the instance's class is the one it was found for.
inline const Member* findMember(const Value& instance, Name name, MemberSite& site) {
    const ClassInfo* c = instance.rawObject()->classInfo();
    if (c != site.owner) [[unlikely]] return findMemberOf(c, name, site);
    return site.member;
}
// getMember by property access on an instance when that runs no accessor (the member is a field,
// a property read from its storage, or none, which reads null): true with the value in `out`;
// false for a getter or a method, which the caller reads the ordinary way. A number field is read
// as a number (Member::readNumber).
bool readStoredMember(const Value& instance, Name name, MemberSite& site, Value& out);
// What methodAt finds: no method (callMethod would read the member as a value, or fail), a method,
// or a method free of script code (Member::scriptFree, BuiltinMethod::scriptFree).
enum class SiteMethod : uint8_t { None, Method, ScriptFree };
// The method callMethod would call on an instance, a class (its static), a text, an array or a
// map, found through `site`, which keeps it for the receiver's class or kind.
SiteMethod methodAt(const Value& target, Name name, MemberSite& site);
// callMethod of the method methodAt last found (not None) for `target` through `site`.
Value callMethodFound(const Value& target, std::span<const Value> args, const MemberSite& site);
// Whether methodAt would find again, for `target` through `site`, the method free of script code
// it last found: the same class (of an instance, or the class for a static) or kind of value.
inline bool foundScriptFree(const Value& target, const MemberSite& site) noexcept {
    const ValueKind kind = target.kind();
    if (kind == ValueKind::Instance || kind == ValueKind::Class) {
        const bool statics = kind == ValueKind::Class;
        const Object* o = target.rawObject();
        const ClassInfo* owner = statics ? static_cast<const ClassInfo*>(o) : o->classInfo();
        const Member* m = site.member;
        return owner == site.owner && statics == site.statics && m && m->kind == Member::Kind::Method && m->scriptFree;
    }
    return kind == site.builtinKind && site.builtin && site.builtin->scriptFreeOn(target);
}
// setMember on an instance, its member found through `site`.
void setInstanceMember(const Value& instance, Name name, const Value& v, Access access, MemberSite& site);

}  // namespace rt
