/*
 * Lets a bare name in a script fall through to a parent object, and turns a call of a null member
 * into a report. Setting the parent takes a snapshot of its class's member names, which resolve
 * consults last. Both the parent and that list are held references, so forEachKept has to show
 * them to the cycle collector and releaseHeld has to drop them.
 */
#include "vorpalua/CustomInterp.h"

#include <unordered_set>

#include "quorvex/rune/Rune.h"
#include "runtime/Function.h"

namespace {

using quorvex::hscript::ErrorDef;

// Instance fields and methods of a class and its bases, the bases' first, each name once.
void collectNames(const rt::ClassInfo* c, rt::Array& out, std::unordered_set<std::string>& seen) {
    if (!c) return;
    collectNames(c->super(), out, seen);
    for (const rt::Member& m : c->ownInstanceMembers())
        if (seen.insert(m.name.str()).second) out.push(rt::Value(m.name.str()));
}

}  // namespace

// Parent and name list must change together; writing parentInstance directly would leave the names
// of the former parent's class in use.
const rt::Value& CustomInterp::set_parentInstance(const rt::Value& v) {
    parentInstance = v;
    _instanceFields = rt::make<rt::Array>();
    std::unordered_set<std::string> seen;
    collectNames(rt::classOf(v), *_instanceFields, seen);
    return parentInstance;
}

void CustomInterp::releaseHeld() {
    Interp::releaseHeld();
    parentInstance = rt::Value();
    _instanceFields = rt::make<rt::Array>();
}

void CustomInterp::forEachKept(const rt::CycleCollector::Visit& visit) const {
    Interp::forEachKept(visit);
    visit(parentInstance.rawObject());
    visit(_instanceFields.get());
}

bool CustomInterp::isParentField(const std::string& name) const {
    if (parentInstance.isNull()) return false;
    for (const rt::Value& f : _instanceFields->items)
        if (f.isString() && f.asString()->view() == name) return true;
    return false;
}

// Locals hide variables, which hide imports, which hide parent members. Testing exists rather than
// null lets a variable that holds null still hide what lies behind it.
rt::Value CustomInterp::resolve(rt::Name id) {
    if (const quorvex::hscript::LocalVar* l = findLocal(id)) return l->r;
    const std::string& key = id.str();
    if (variables->exists(key)) return variables->get(key);
    if (imports->exists(key)) return imports->get(key);
    if (isParentField(key)) return rt::getProperty(parentInstance, id);
    error(ErrorDef::make(ErrorDef::EUnknownVariable, rt::Value(key)));
}

rt::Value CustomInterp::fcall(const rt::Value& o, rt::Name f, std::span<const rt::Value> args) {
    rt::Value applied;
    // Extension methods go first, since the receiver itself may have no such member and would be
    // reported below.
    if (applyUsings(o, f, args, applied)) return applied;
    if (!isBuiltinCall(o, f) && get(o, f).isNull()) {
        rt::callValue(quorvex::rune::Rune::error(), rt::Value("Tried to call null function " + f.str()), posInfos());
        return rt::Value();
    }
    return callMember(o, f, args);
}

RT_REFLECT(CustomInterp, "vorpalua.CustomInterp", quorvex::hscript::Interp) {
    r.construct([](rt::Args) { return rt::make<CustomInterp>(); });
    r.property("parentInstance", &CustomInterp::parentInstance, [](CustomInterp* i) { return i->parentInstance; },
               [](CustomInterp* i, rt::Value v) { i->set_parentInstance(v); });
    r.field("_instanceFields", &CustomInterp::_instanceFields);
    r.method("set_parentInstance", [](CustomInterp* i, rt::Value v) { return i->set_parentInstance(v); });
}
