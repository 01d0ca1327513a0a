#include "platform/text/TextStyle.h"

#include "platform/text/TextFormat.h"

namespace platform {

void TextStyle::apply(const TextFormat& f) {
    if (f.font) font = *f.font;
    if (f.size) size = *f.size;
    if (f.color) color = *f.color & 0xFFFFFF;
    if (f.bold) bold = *f.bold;
    if (f.italic) italic = *f.italic;
    if (f.underline) underline = *f.underline;
    if (f.url) url = *f.url;
    if (f.target) target = *f.target;
    if (f.align) align = *f.align;
    if (f.leftMargin) leftMargin = *f.leftMargin;
    if (f.rightMargin) rightMargin = *f.rightMargin;
    if (f.indent) indent = *f.indent;
    if (f.leading) leading = *f.leading;
    if (f.letterSpacing) letterSpacing = *f.letterSpacing;
}

}  // namespace platform
