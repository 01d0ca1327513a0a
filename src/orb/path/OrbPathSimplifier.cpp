/*
 * Registers the simplifier enum and builds its values; each helper goes through info(), which
 * creates the description once and then returns the same one.
 */
#include "orb/path/OrbPathSimplifier.h"

const rt::EnumInfo* OrbPathSimplifier::info() {
    static const rt::EnumInfo* enumInfo = [] {
        // Entries must stand in the order of Index, whose numbers select them: RAY_STEP is 3, the
        // fourth entry. The number beside a name is its argument count.
        auto e = rt::make<rt::EnumInfo>("orb.path.OrbPathSimplifier",
                                        std::vector<rt::EnumInfo::Constructor>{{"NONE", 0},
                                                                               {"LINE", 0},
                                                                               {"RAY", 0},
                                                                               {"RAY_STEP", 1},
                                                                               {"RAY_BOX", 2},
                                                                               {"CUSTOM", 1}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return enumInfo;
}

rt::Ref<rt::EnumValue> OrbPathSimplifier::plain(Index index) { return info()->value(index); }

rt::Ref<rt::EnumValue> OrbPathSimplifier::rayStep(double resolution) {
    return info()->create(RAY_STEP, {rt::Value(resolution)});
}

rt::Ref<rt::EnumValue> OrbPathSimplifier::rayBox(double width, double height) {
    return info()->create(RAY_BOX, {rt::Value(width), rt::Value(height)});
}

rt::Ref<rt::EnumValue> OrbPathSimplifier::custom(const rt::Value& function) { return info()->create(CUSTOM, {function}); }

// Forces registration at program start, so the enum is known by name before a helper is first
// called.
[[maybe_unused]] static const rt::EnumInfo* const registeredAtStart = OrbPathSimplifier::info();
