/*
 * Builds, narrows and copies text formats, and exposes them to scripts by name. Starting from of()
 * on one style and calling keepCommon() with further styles leaves set just the fields on which
 * they all agree. The same fields are spelled out in of(), keepCommon(), clone() and the
 * reflection block, so a new field has to be added to each of them.
 */
#include "platform/text/TextFormat.h"

#include "platform/text/TextStyle.h"

namespace platform {

namespace {

// Narrowing goes one way: a field that is already unset stays unset. With sizes 12, 14 and 12 in
// turn, the 14 clears the field and the last 12 does not bring it back, so the order of the styles
// after the first does not matter.
template <class T, class U>
void keepIfEqual(std::optional<T>& field, const U& value) {
    if (field && !(*field == value)) field.reset();
}

}  // namespace

TextFormat::TextFormat(std::optional<std::string> font, std::optional<double> size, std::optional<uint32_t> color)
    : font(std::move(font)), size(size), color(color) {}

rt::Ref<TextFormat> TextFormat::of(const TextStyle& s) {
    auto f = rt::make<TextFormat>();
    // A font left unset here also stays unset through later keepCommon() calls, whatever font
    // those styles name.
    if (!s.font.empty()) f->font = s.font;
    f->size = s.size, f->color = s.color;
    f->bold = s.bold, f->italic = s.italic, f->underline = s.underline;
    f->url = s.url, f->target = s.target;
    f->align = s.align;
    f->leftMargin = s.leftMargin, f->rightMargin = s.rightMargin, f->indent = s.indent;
    f->leading = s.leading, f->letterSpacing = s.letterSpacing;
    return f;
}

void TextFormat::keepCommon(const TextStyle& s) {
    if (font && *font != s.font) font.reset();
    keepIfEqual(size, s.size);
    keepIfEqual(color, s.color);
    keepIfEqual(bold, s.bold);
    keepIfEqual(italic, s.italic);
    keepIfEqual(underline, s.underline);
    keepIfEqual(url, s.url);
    keepIfEqual(target, s.target);
    keepIfEqual(align, s.align);
    keepIfEqual(leftMargin, s.leftMargin);
    keepIfEqual(rightMargin, s.rightMargin);
    keepIfEqual(indent, s.indent);
    keepIfEqual(leading, s.leading);
    keepIfEqual(letterSpacing, s.letterSpacing);
}

rt::Ref<TextFormat> TextFormat::clone() const {
    // The constructor takes just these three fields; the others start unset and are copied one by
    // one below.
    auto f = rt::make<TextFormat>(font, size, color);
    f->bold = bold, f->italic = italic, f->underline = underline;
    f->url = url, f->target = target;
    f->align = align;
    f->leftMargin = leftMargin, f->rightMargin = rightMargin, f->indent = indent;
    f->leading = leading, f->letterSpacing = letterSpacing;
    return f;
}

// An unset alignment reads as an empty value rather than as some default alignment.
rt::Value TextFormat::alignValue() const { return align ? rt::Convert<TextFormatAlign>::toValue(*align) : rt::Value(); }

// A value that is neither an alignment nor the name of one clears the field instead of keeping the
// old alignment.
void TextFormat::setAlignValue(const rt::Value& value) { align = textFormatAlignFromValue(value); }


// By name the arguments follow the platform's order: font, size, color, bold, italic, underline,
// url, target, align, leftMargin, rightMargin, indent, leading.
RT_REFLECT(TextFormat, "openfl.text.TextFormat", rt::Object) {
    // Arguments are read by position, so these indices are part of what scripts rely on. Letter
    // spacing has no position: it starts unset and is set through its field.
    r.construct([](rt::Args a) {
        using rt::Convert;
        auto f = rt::make<TextFormat>(Convert<std::optional<std::string>>::fromValue(a.value(0)),
                                      Convert<std::optional<double>>::fromValue(a.value(1)),
                                      Convert<std::optional<uint32_t>>::fromValue(a.value(2)));
        f->bold = Convert<std::optional<bool>>::fromValue(a.value(3));
        f->italic = Convert<std::optional<bool>>::fromValue(a.value(4));
        f->underline = Convert<std::optional<bool>>::fromValue(a.value(5));
        f->url = Convert<std::optional<std::string>>::fromValue(a.value(6));
        f->target = Convert<std::optional<std::string>>::fromValue(a.value(7));
        // Goes through the same conversion as setAlignValue(), so a name such as "center" works
        // here too.
        f->align = textFormatAlignFromValue(a.value(8));
        f->leftMargin = Convert<std::optional<double>>::fromValue(a.value(9));
        f->rightMargin = Convert<std::optional<double>>::fromValue(a.value(10));
        f->indent = Convert<std::optional<double>>::fromValue(a.value(11));
        f->leading = Convert<std::optional<double>>::fromValue(a.value(12));
        return f;
    });
    r.field("font", &TextFormat::font);
    r.field("size", &TextFormat::size);
    r.field("color", &TextFormat::color);
    r.field("bold", &TextFormat::bold);
    r.field("italic", &TextFormat::italic);
    r.field("underline", &TextFormat::underline);
    r.field("url", &TextFormat::url);
    r.field("target", &TextFormat::target);
    // Uses the accessor pair so that scripts can assign a name as well as an enum value.
    r.property("align", &TextFormat::align, &TextFormat::alignValue, &TextFormat::setAlignValue);
    r.field("leftMargin", &TextFormat::leftMargin);
    r.field("rightMargin", &TextFormat::rightMargin);
    r.field("indent", &TextFormat::indent);
    r.field("leading", &TextFormat::leading);
    r.field("letterSpacing", &TextFormat::letterSpacing);
}

}  // namespace platform
