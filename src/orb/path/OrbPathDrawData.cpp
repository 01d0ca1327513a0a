/*
 * Makes the drawing settings available by name, with a constructor that fills them from positional
 * arguments.
 */
#include "orb/path/OrbPathDrawData.h"

RT_REFLECT(OrbPathDrawData, "orb.path.OrbPathDrawData", rt::Object) {
    using T = OrbPathDrawData;
    // Each argument left out or null keeps its initial value.
    r.construct([](rt::Args a) {
        auto data = rt::make<OrbPathDrawData>();
        // The order of this table is the order of the constructor's arguments, four colours and
        // then four sizes: argument 4 sets lineSize.
        int32_t* fields[] = {&data->lineColor, &data->nodeColor, &data->startColor, &data->endColor,
                             &data->lineSize,  &data->nodeSize,  &data->startSize,  &data->endSize};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = a.integer(i, *fields[i]);
        return data;
    });
    r.field("lineColor", &T::lineColor);
    r.field("nodeColor", &T::nodeColor);
    r.field("startColor", &T::startColor);
    r.field("endColor", &T::endColor);
    r.field("lineSize", &T::lineSize);
    r.field("nodeSize", &T::nodeSize);
    r.field("startSize", &T::startSize);
    r.field("endSize", &T::endSize);
}
