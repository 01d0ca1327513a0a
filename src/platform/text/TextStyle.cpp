/*
 * Lays a sparse format over a full style: an unset field keeps its value, and one set to its
 * present value counts as no change.
 */
#include "platform/text/TextStyle.h"

#include "platform/text/TextFormat.h"

namespace platform {

bool TextStyle::apply(const TextFormat& f) {
    bool changed = false;
    const auto take = [&changed](auto& field, const auto& given) {
        if (!given || field == *given) return;
        field = *given;
        changed = true;
    };
    take(font, f.font);
    take(size, f.size);
    // Bypasses take, so a new colour alone returns false; the mask drops the top byte, storing
    // 0xFF112233 as 0x112233.
    if (f.color) color = *f.color & 0xFFFFFF;
    take(bold, f.bold);
    take(italic, f.italic);
    take(underline, f.underline);
    take(url, f.url);
    take(target, f.target);
    take(align, f.align);
    take(leftMargin, f.leftMargin);
    take(rightMargin, f.rightMargin);
    take(indent, f.indent);
    take(leading, f.leading);
    take(letterSpacing, f.letterSpacing);
    return changed;
}

}  // namespace platform
