/*
 * Lets scripts create a line's metrics and reach the six numbers by name.
 */
#include "platform/text/TextLineMetrics.h"

namespace platform {

RT_REFLECT(TextLineMetrics, "openfl.text.TextLineMetrics", rt::Object) {
    // Positional, in the order the fields are declared; height is taken as passed, not summed from
    // the others.
    r.construct([](rt::Args a) {
        return rt::make<TextLineMetrics>(a.num(0), a.num(1), a.num(2), a.num(3), a.num(4), a.num(5));
    });
    r.field("x", &TextLineMetrics::x);
    r.field("width", &TextLineMetrics::width);
    r.field("height", &TextLineMetrics::height);
    r.field("ascent", &TextLineMetrics::ascent);
    r.field("descent", &TextLineMetrics::descent);
    r.field("leading", &TextLineMetrics::leading);
}

}  // namespace platform
