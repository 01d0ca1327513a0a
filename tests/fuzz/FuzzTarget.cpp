/*
 * Keeps the list of fuzz targets and the two helpers they share. Static initializers made by
 * FUZZ_TARGET call add, and the runners later walk targets. A target reports a broken promise
 * through expect, which throws Failure, and hands finished values to release, which breaks their
 * reference cycles.
 */
#include "FuzzTarget.h"

#include <unordered_set>

#include "runtime/Array.h"
#include "runtime/Enum.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace fuzz {

std::vector<Registered>& targets() {
    // A local static is built on first use, so registration works whichever file's initializers
    // run first.
    static std::vector<Registered> all;
    return all;
}

bool add(const char* name, Target run) {
    targets().push_back({name, run});
    return true;
}

void expect(bool condition, const std::string& what) {
    if (!condition) throw Failure(what);
}

void release(const rt::Value& root) {
    // Iterative: the data may nest as deep as its reader allows.
    std::vector<rt::Value> pending{root};
    // Enum values keep their arguments, so one met again through a cycle would be walked forever
    // without this set; containers are emptied instead.
    std::unordered_set<const rt::Object*> seen;
    auto take = [&](std::vector<rt::Value>& from) {
        for (rt::Value& v : from) pending.push_back(std::move(v));
        from.clear();
    };
    while (!pending.empty()) {
        // Holding the value here keeps its container alive while its contents are moved out.
        const rt::Value v = std::move(pending.back());
        pending.pop_back();
        if (rt::Array* a = v.asArray()) {
            take(a->items);
        } else if (rt::Record* r = v.asRecord()) {
            // Loops over a copy of the fields, since remove changes the record's own.
            for (const auto& [name, field] : std::vector(r->fields())) {
                pending.push_back(field);
                r->remove(name);
            }
        } else if (const rt::EnumValue* e = v.asEnumValue()) {
            // Arguments are fixed, so only the containers among them can close a loop.
            if (seen.insert(e).second) pending.insert(pending.end(), e->args.begin(), e->args.end());
        } else if (rt::StringMap* m = v.asStringMap()) {
            for (const auto& entry : m->entries()) pending.push_back(entry.second);
            m->clear();
        } else if (rt::IntMap* m = v.asIntMap()) {
            for (const auto& entry : m->entries()) pending.push_back(entry.second);
            m->clear();
        } else if (rt::ObjectMap* m = v.asObjectMap()) {
            for (const auto& [key, value] : m->entries()) {
                pending.push_back(rt::Value(key));
                pending.push_back(value);
            }
            m->clear();
        }
    }
}

}  // namespace fuzz
