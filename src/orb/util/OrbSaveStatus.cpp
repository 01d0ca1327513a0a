/*
 * Builds the save states as values of one enum, registered by name on first use.
 */
#include "orb/util/OrbSaveStatus.h"

const rt::EnumInfo* OrbSaveStatus::info() {
    static const rt::EnumInfo* registered = [] {
        // The order must match Index, whose numbers pick the constructor; each number here counts
        // arguments.
        auto e = rt::make<rt::EnumInfo>("orb.util.OrbSaveStatus",
                                        std::vector<rt::EnumInfo::Constructor>{{"EMPTY", 0}, {"BOUND", 2}, {"ERROR", 1}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return registered;
}

rt::Value OrbSaveStatus::EMPTY() { return rt::Value(info()->value(EMPTY_INDEX)); }

rt::Value OrbSaveStatus::BOUND(const std::string& name, const rt::Value& path) {
    return rt::Value(info()->create(BOUND_INDEX, {rt::Value(name), path}));
}

rt::Value OrbSaveStatus::ERROR(const std::string& msg) { return rt::Value(info()->create(ERROR_INDEX, {rt::Value(msg)})); }

int32_t OrbSaveStatus::indexOf(const rt::Value& status) {
    const rt::EnumValue* v = status.asEnumValue();
    // Another enum's value may have the same index, so the enum is compared too.
    return v && v->enumInfo == info() ? v->index : -1;
}

// Registers the enum at start, before a save is made.
[[maybe_unused]] static const rt::EnumInfo* const registeredAtStart = OrbSaveStatus::info();
