/*
 * Finds the method a call by name would reach and calls it, keeping what was found in a MemberSite
 * so that the next receiver of the same class or kind skips the lookup. methodAt fills the site;
 * callMethodFound only reads it, so it needs a methodAt on the same target that did not answer
 * None.
 */
#include "runtime/BuiltinMembers.h"
#include "runtime/Convert.h"
#include "runtime/HandedFunction.h"
#include "runtime/MemberSite.h"
#include "runtime/ScriptChanges.h"

namespace rt {

SiteMethod methodAt(const Value& target, Name name, MemberSite& site) {
    const ValueKind kind = target.kind();
    if (kind == ValueKind::Instance || kind == ValueKind::Class) {
        const bool statics = kind == ValueKind::Class;
        Object* const o = target.rawObject();
        const ClassInfo* const owner = statics ? static_cast<const ClassInfo*>(o) : o->classInfo();
        // The name is not compared, so a site must serve one name only. A miss is kept too, as a
        // null member.
        if (owner != site.owner || statics != site.statics) [[unlikely]] {
            site.owner = owner;
            site.statics = statics;
            site.member = !owner ? nullptr : statics ? owner->findStatic(name) : owner->findInstance(name);
        }
        const Member* m = site.member;
        if (!m || m->kind != Member::Kind::Method) return SiteMethod::None;
        return m->scriptFree ? SiteMethod::ScriptFree : SiteMethod::Method;
    }
    if (kind != site.builtinKind) [[unlikely]] {
        site.builtinKind = kind;
        site.builtin = findBuiltinMethod(target, name);
    }
    if (!site.builtin) return SiteMethod::None;
    return site.builtin->scriptFreeOn(target) ? SiteMethod::ScriptFree : SiteMethod::Method;
}

Value callMethodFound(const Value& target, std::span<const Value> args, const MemberSite& site) {
    // methodAt never stores Instance or Class in builtinKind, so such targets go on to
    // site.member.
    if (const BuiltinMethod* b = site.builtinKind == target.kind() ? site.builtin : nullptr) return reached(b->call(target, args));
    // A static's call is a change of its class's statics, an instance method's of the instance,
    // unless the method changes nothing a script can reach.
    const Member& m = *site.member;
    Object* const holder = target.rawObject();
    Object* const self = site.statics ? nullptr : holder;
    if (m.scriptFree) return invokeMethod(m, self, args);
    // Lives until invokeMethod has returned, so it spans the whole call; for a static, the holder
    // is the class itself.
    const ScriptChanges::Change change(holder, &m, site.statics);
    return invokeMethod(m, self, args);
}

}  // namespace rt
