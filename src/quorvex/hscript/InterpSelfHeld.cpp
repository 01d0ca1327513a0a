#include <algorithm>
#include <vector>

#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/InterpFunction.h"

namespace quorvex::hscript {
namespace {

struct Listed {
    std::vector<Interp*> interps;
    size_t madeSinceLook = 0;
    size_t leftAtLook = 0;
};

// Never torn down: interpreters that statics hold are freed at exit after it would be.
Listed& listed() {
    static auto* const all = new Listed();
    return *all;
}

// What the scripts' objects that the runtime does not know own: an interpreter, what the script
// keeps in it; a function value, the records it captured; a record, its value.
void heldByScriptObjects(const rt::Object& o, const rt::CycleCollector::Visit& visit) {
    if (const auto* in = dynamic_cast<const Interp*>(&o)) in->forEachKept(visit);
    else if (const auto* f = dynamic_cast<const InterpFunction*>(&o)) f->forEachCapturedRecord(visit);
    else if (const auto* v = dynamic_cast<const LocalVar*>(&o)) visit(v->r.rawObject());
}

}  // namespace

void Interp::forEachKept(const rt::CycleCollector::Visit& visit) const {
    visit(variables.get());
    visit(imports.get());
    visit(binops.get());
    visit(usings.get());
    visit(returnValue.rawObject());
    for (const LocalSlot& s : locals) visit(s.var.get());
    for (const Declared& d : declared) visit(d.old.get());
}

void Interp::listMade(Interp* in) {
    static const bool collected = (rt::ScriptMemory::collectsGarbageToo(&collectEveryScriptsGarbage), true);
    (void)collected;
    Listed& l = listed();
    if (++l.madeSinceLook > l.leftAtLook) letGoOfSelfHeld();
    l.interps.push_back(in);
}

void Interp::unlist(Interp* in) noexcept { std::erase(listed().interps, in); }

void Interp::letGoOfSelfHeld() {
    Listed& l = listed();
    // All are found before any lets go, as a hold taken on one would keep the others it reaches.
    // The containers the interpreters made are held by their collectors too.
    rt::CycleCollector::NotHolders collectorsHold;
    for (const Interp* in : l.interps) collectorsHold.addTracked(in->made_);
    std::vector<Interp*> found;
    for (Interp* in : l.interps)
        if (in->refCount() > 0 && !in->running() &&
            rt::CycleCollector::heldOnlyThroughItself(*in, heldByScriptObjects, collectorsHold))
            found.push_back(in);
    const std::vector<rt::Ref<Interp>> selfHeld(found.begin(), found.end());
    for (const rt::Ref<Interp>& in : selfHeld) in->letGoOfKept();
    l.madeSinceLook = 0;
    l.leftAtLook = l.interps.size() - std::min(l.interps.size(), selfHeld.size());
}

void Interp::collectEveryScriptsGarbage() {
    letGoOfSelfHeld();
    // Held while each collects, since freeing one's containers may free others.
    std::vector<rt::Ref<Interp>> live;
    for (Interp* in : listed().interps)
        if (in->refCount() > 0) live.emplace_back(in);
    for (const rt::Ref<Interp>& in : live) in->made_.collect();
}

}  // namespace quorvex::hscript
