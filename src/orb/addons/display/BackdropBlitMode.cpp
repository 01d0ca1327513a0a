#include "orb/addons/display/BackdropBlitMode.h"

#include <algorithm>
#include <cmath>

#include "runtime/Numbers.h"

const rt::EnumInfo* BackdropBlitMode::info() {
    static const rt::EnumInfo* registered = [] {
        auto e = rt::make<rt::EnumInfo>("orb.addons.display.BackdropBlitMode",
                                        std::vector<rt::EnumInfo::Constructor>{
                                            {"AUTO", 0}, {"MAX_TILES_XY", 2}, {"MAX_TILES", 1}, {"SPLIT", 1}});
        rt::EnumInfo::add(e);
        return e.get();
    }();
    return registered;
}

rt::Value BackdropBlitMode::AUTO() { return rt::Value(info()->value(AUTO_INDEX)); }

rt::Value BackdropBlitMode::MAX_TILES_XY(int32_t limitX, int32_t limitY) {
    return rt::Value(info()->create(MAX_TILES_XY_INDEX, {rt::Value(limitX), rt::Value(limitY)}));
}

rt::Value BackdropBlitMode::MAX_TILES(int32_t limit) { return rt::Value(info()->create(MAX_TILES_INDEX, {rt::Value(limit)})); }

rt::Value BackdropBlitMode::SPLIT(int32_t divisor) { return rt::Value(info()->create(SPLIT_INDEX, {rt::Value(divisor)})); }

int32_t BackdropBlitMode::tiles(const rt::Value& mode, bool second, double view, double tile) {
    // Tiles narrower than a pixel (a script's scale of 0) are counted as a pixel wide, so that
    // they never ask for more tiles than the view has pixels; a view without end asks for the
    // most tiles, which the backdrop then bounds.
    if (tile < 1) tile = 1;
    const int32_t fit = rt::saturatingAdd(rt::saturate<int32_t>(std::ceil(view / tile)), 1);
    const rt::EnumValue* value = mode.asEnumValue();
    if (!value || value->enumInfo != info()) return fit;
    const auto argument = [&](size_t i) { return std::max(1, value->args[i].toInt()); };
    switch (value->index) {
        case MAX_TILES_XY_INDEX: return std::min(argument(second ? 1 : 0), fit);
        case MAX_TILES_INDEX: return std::min(argument(0), fit);
        case SPLIT_INDEX: return rt::saturate<int32_t>(std::ceil(view / tile / argument(0) + 1));
        default: return fit;
    }
}

[[maybe_unused]] static const rt::EnumInfo* const registeredAtStart = BackdropBlitMode::info();
