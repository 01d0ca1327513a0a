#include "runtime/MemberCharges.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/ScriptMemory.h"

namespace rt {

namespace {

// The objects whose fields hold charges, with each field's: few, as only fields of texts and
// lists holding more than their inline room are charged.
struct Charges {
    std::mutex mutex;
    std::unordered_map<const Object*, std::vector<std::pair<const Member*, size_t>>> of;
};

Charges& charges() {
    static Charges* c = new Charges;  // outlives every object, statics' destructors included
    return *c;
}

}  // namespace

void MemberCharges::written(const Member& m, Object* self) {
    const size_t now = m.held(m, self);
    size_t had = 0;
    {
        Charges& c = charges();
        const std::lock_guard lock(c.mutex);
        auto found = c.of.find(self);
        if (found == c.of.end() && now == 0) return;
        auto& fields = found != c.of.end() ? found->second : c.of[self];
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == &m; });
        if (field != fields.end()) had = field->second;
        if (now == had) return;
        if (field == fields.end()) fields.emplace_back(&m, now);
        else if (now > 0) field->second = now;
        else fields.erase(field);
        if (fields.empty()) c.of.erase(self);
        else if (self) self->membersCharged_ = true;
    }
    if (now < had) return ScriptMemory::release(had - now);
    // The field holds it already: it stays counted, and the script is refused.
    try {
        ScriptMemory::reserve(now - had);
    } catch (...) {
        ScriptMemory::count(now - had);
        throw;
    }
}

void MemberCharges::touched(Object& self) {
    const ClassInfo* c = self.classInfo();
    if (!c) return;
    for (const Member* m : c->heldMembers())
        // Fields holding nothing of an object none of whose fields were charged: nothing to do.
        if (self.membersCharged_ || m->held(*m, &self) > 0) written(*m, &self);
}

void MemberCharges::release(const Object* self) noexcept {
    size_t bytes = 0;
    {
        Charges& c = charges();
        const std::lock_guard lock(c.mutex);
        const auto found = c.of.find(self);
        if (found == c.of.end()) return;
        for (const auto& field : found->second) bytes += field.second;
        c.of.erase(found);
    }
    ScriptMemory::release(bytes);
}

}  // namespace rt
