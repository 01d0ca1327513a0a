#pragma once

#include <span>

#include "runtime/ClassInfo.h"

namespace rt {

// What a by-name site remembers of the instance member it reached last: the instance's class and
// the member, so that the next instance of that class finds it without the lookup by name.
struct MemberSite {
    const ClassInfo* owner = nullptr;
    const Member* member = nullptr;
    bool statics = false;  // a site of callMethodAt: the member is a static of `owner`, called on the class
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
// callMethod on an instance or a class whose member of that name (the instance's class's, or the
// class's static) is a method, found through `site`, which keeps it for the receiver's class and
// kind: true with the method's result; false, calling nothing, when there is no such method.
bool callMethodAt(const Value& target, Name name, std::span<const Value> args, MemberSite& site, Value& result);
// setMember on an instance, its member found through `site`.
void setInstanceMember(const Value& instance, Name name, const Value& v, Access access, MemberSite& site);

}  // namespace rt
