#include <utility>
#include <vector>

#include "orb/util/OrbSave.h"
#include "orb/util/OrbSharedObject.h"

namespace {

struct Looks {
    size_t openedSinceLook = 0;
    size_t leftAtLook = 0;
};

Looks& looks() {
    static Looks l;
    return l;
}

// What the save objects own that the runtime does not see: a file object's record; a save's file
// object, status and unbound data.
void heldBySaves(const rt::Object& o, const rt::CycleCollector::Visit& visit) {
    if (const auto* open = dynamic_cast<const OrbSharedObject*>(&o)) open->forEachKept(visit);
    else if (const auto* save = dynamic_cast<const OrbSave*>(&o)) save->forEachKept(visit);
}

}  // namespace

// Never torn down: objects that statics hold go at exit after it would.
std::vector<OrbSharedObject*>& OrbSharedObject::alive() {
    static auto* const list = new std::vector<OrbSharedObject*>();
    return *list;
}

void OrbSharedObject::forEachKept(const rt::CycleCollector::Visit& visit) const { visit(data.rawObject()); }

void OrbSharedObject::openedOne() {
    Looks& l = looks();
    if (++l.openedSinceLook > l.leftAtLook) letGoOfSelfHeld();
}

void OrbSharedObject::letGoOfSelfHeld() {
    // Each is held for the look, a hold that counts as none, as does each collector's hold on the
    // containers its file gave: so none is freed before all are looked at.
    std::vector<rt::Ref<OrbSharedObject>> open;
    rt::CycleCollector::NotHolders notHolders;
    for (OrbSharedObject* o : alive())
        if (o->refCount() > 0) {
            open.emplace_back(o);
            notHolders.add(o);
            notHolders.addTracked(o->fileContainers_);
        }
    size_t freed = 0;
    for (const rt::Ref<OrbSharedObject>& o : open)
        if (rt::CycleCollector::letGoIfHeldOnlyThroughItself(*o, heldBySaves, notHolders)) ++freed;
    Looks& l = looks();
    l.openedSinceLook = 0;
    l.leftAtLook = open.size() - freed;
}

void OrbSharedObject::letGoOfRecordsAtExit() {
    const std::vector<rt::Ref<OrbSharedObject>> open(alive().begin(), alive().end());
    for (const rt::Ref<OrbSharedObject>& o : open) {
        const rt::Value record = std::exchange(o->data, rt::Value());
        if (rt::Object* r = record.rawObject()) rt::CycleCollector::emptyWithAllItReaches(*r);
        o->fileContainers_.collect();
    }
}
