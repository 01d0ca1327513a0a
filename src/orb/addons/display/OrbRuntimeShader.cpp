#include "orb/addons/display/OrbRuntimeShader.h"

#include <cctype>
#include <string_view>

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/ScriptMemory.h"

namespace {

// `text` with every `what` replaced by `with`, left to right, what was put in never searched again.
// Its length is known from the count before it is built: a script's text that would take the
// scripts past their memory bound is refused before any of it is made.
std::string replacedAll(const std::string& text, std::string_view what, const std::string& with) {
    // Counts matches that don't overlap, stepping over each one just as the building loop below
    // does, so both loops see the same matches. `what` must not be empty: an empty needle matches
    // without moving `at` on, and the loop would not end.
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    if (count == 0) return text;
    // A replacement shorter than the pattern counts as no growth, so `size` is then an upper
    // bound; otherwise it is exact. With a 12-character pattern, a 500-character replacement and 2
    // matches in 100 characters, growth is 488, added 976 and size 1076.
    const size_t growth = with.size() > what.size() ? with.size() - what.size() : 0;
    // Both sums stick at SIZE_MAX instead of wrapping round, since a wrapped, small size would
    // pass the memory check below.
    const size_t added = growth && count > SIZE_MAX / growth ? SIZE_MAX : count * growth;
    const size_t size = added > SIZE_MAX - text.size() ? SIZE_MAX : text.size() + added;
    rt::ScriptMemory::checkItems(size, 1);
    std::string out;
    out.reserve(size);
    size_t from = 0;
    // `from` marks the end of the last match in the source text. Searching there, and not in
    // `out`, is what keeps inserted text from being expanded again.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from).append(with);
        from = at + what.size();
    }
    return out.append(text, from);
}

// The pragma lines replaced by the stage's header and body, in that order.
std::string expanded(const std::string& text, const std::string& header, const std::string& body) {
    return replacedAll(replacedAll(text, "#pragma header", header), "#pragma body", body);
}

std::string fragmentText(const std::optional<std::string>& given) {
    return expanded(given && !given->empty() ? *given : OrbRuntimeShader::BASE_FRAGMENT_SOURCE,
                    OrbRuntimeShader::BASE_FRAGMENT_HEADER, OrbRuntimeShader::BASE_FRAGMENT_BODY);
}

std::string vertexText(const std::optional<std::string>& given) {
    return expanded(given && !given->empty() ? *given : OrbRuntimeShader::BASE_VERTEX_SOURCE,
                    OrbRuntimeShader::BASE_VERTEX_HEADER, OrbRuntimeShader::BASE_VERTEX_BODY);
}

// Uses `OrbG::log` directly, so the log must exist before a lookup can miss.
void warnMissing(const char* what, const std::string& name) {
    OrbG::log->warn(rt::Value(std::string("Shader ") + what + " property \"" + name + "\" not found."));
}

// Letters and digits, and "_" where `underscore`.
size_t wordEnd(const std::string& text, size_t at, bool underscore) {
    // The cast matters: std::isalnum is undefined for negative values, which a plain char can hold
    // for bytes above 127. If no word starts at `at`, the result is `at` itself, which the caller
    // reads as an empty word.
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || (underscore && text[at] == '_')))
        ++at;
    return at;
}

// The first element, as a script's list holds it now.
double first(platform::ShaderParameter& parameter) {
    // The sync must come before the read, or a change made through the script's list would be
    // missed. A parameter with no values gives 0, which getBool() turns into false.
    parameter.syncValues();
    return parameter.value.empty() ? 0 : parameter.value[0];
}

}  // namespace

// The varyings here are declared again in BASE_FRAGMENT_HEADER. GLSL links the two stages only if
// their types agree, so change both together.
std::string OrbRuntimeShader::BASE_VERTEX_HEADER =
    "attribute float openfl_Alpha;\n"
    "\t\tattribute vec4 openfl_ColorMultiplier;\n"
    "\t\tattribute vec4 openfl_ColorOffset;\n"
    "\t\tattribute vec4 openfl_Position;\n"
    "\t\tattribute vec2 openfl_TextureCoord;\n"
    "\n"
    "\t\tvarying float openfl_Alphav;\n"
    "\t\tvarying vec4 openfl_ColorMultiplierv;\n"
    "\t\tvarying vec4 openfl_ColorOffsetv;\n"
    "\t\tvarying vec2 openfl_TextureCoordv;\n"
    "\n"
    "\t\tuniform mat4 openfl_Matrix;\n"
    "\t\tuniform bool openfl_HasColorTransform;\n"
    "\t\tuniform vec2 openfl_TextureSize;";

// Offsets arrive on a 0..255 scale and are divided down to the 0..1 range of shader colours, so 51
// becomes 0.2. The colour varyings are written only when openfl_HasColorTransform is set, and the
// standard fragment body reads them under the same flag.
std::string OrbRuntimeShader::BASE_VERTEX_BODY =
    "openfl_Alphav = openfl_Alpha;\n"
    "\t\topenfl_TextureCoordv = openfl_TextureCoord;\n"
    "\n"
    "\t\tif (openfl_HasColorTransform)\n"
    "\t\t{\n"
    "\t\t\topenfl_ColorMultiplierv = openfl_ColorMultiplier;\n"
    "\t\t\topenfl_ColorOffsetv = openfl_ColorOffset / 255.0;\n"
    "\t\t}\n"
    "\n"
    "\t\tgl_Position = openfl_Matrix * openfl_Position;";

std::string OrbRuntimeShader::BASE_VERTEX_SOURCE =
    "#pragma header\n"
    "\n"
    "\t\tattribute float alpha;\n"
    "\t\tattribute vec4 colorMultiplier;\n"
    "\t\tattribute vec4 colorOffset;\n"
    "\t\tuniform bool hasColorTransform;\n"
    "\n"
    "\t\tvoid main(void)\n"
    "\t\t{\n"
    "\t\t\t#pragma body\n"
    "\n"
    "\t\t\topenfl_Alphav = openfl_Alpha * alpha;\n"
    "\n"
    "\t\t\tif (hasColorTransform)\n"
    "\t\t\t{\n"
    "\t\t\t\topenfl_ColorOffsetv = colorOffset / 255.0;\n"
    "\t\t\t\topenfl_ColorMultiplierv = colorMultiplier;\n"
    "\t\t\t}\n"
    "\t\t}";

// orb_texture2D() returns the bare texel while hasTransform is false, ignoring even openfl_Alphav.
// Texels carry colour already multiplied by alpha, so it divides alpha out before the transform
// and multiplies it back afterwards. A texel with red 0.25 and alpha 0.5 is straight red 0.5; an
// offset of 0.25 makes it 0.75, written out as 0.375. The early return at alpha 0 also prevents a
// division by zero.
std::string OrbRuntimeShader::BASE_FRAGMENT_HEADER =
    "varying float openfl_Alphav;\n"
    "\t\tvarying vec4 openfl_ColorMultiplierv;\n"
    "\t\tvarying vec4 openfl_ColorOffsetv;\n"
    "\t\tvarying vec2 openfl_TextureCoordv;\n"
    "\n"
    "\t\tuniform bool openfl_HasColorTransform;\n"
    "\t\tuniform vec2 openfl_TextureSize;\n"
    "\t\tuniform sampler2D bitmap;\n"
    "\n"
    "\t\tuniform bool hasTransform;\n"
    "\t\tuniform bool hasColorTransform;\n"
    "\n"
    "\t\tvec4 orb_texture2D(sampler2D bitmap, vec2 coord)\n"
    "\t\t{\n"
    "\t\t\tvec4 color = texture2D(bitmap, coord);\n"
    "\n"
    "\t\t\tif (!hasTransform)\n"
    "\t\t\t{\n"
    "\t\t\t\treturn color;\n"
    "\t\t\t}\n"
    "\n"
    "\t\t\tif (color.a == 0.0)\n"
    "\t\t\t{\n"
    "\t\t\t\treturn vec4(0.0, 0.0, 0.0, 0.0);\n"
    "\t\t\t}\n"
    "\n"
    "\t\t\tif (!hasColorTransform)\n"
    "\t\t\t{\n"
    "\t\t\t\treturn color * openfl_Alphav;\n"
    "\t\t\t}\n"
    "\n"
    "\t\t\tcolor = vec4(color.rgb / color.a, color.a);\n"
    "\n"
    "\t\t\tmat4 colorMultiplier = mat4(0);\n"
    "\t\t\tcolorMultiplier[0][0] = openfl_ColorMultiplierv.x;\n"
    "\t\t\tcolorMultiplier[1][1] = openfl_ColorMultiplierv.y;\n"
    "\t\t\tcolorMultiplier[2][2] = openfl_ColorMultiplierv.z;\n"
    "\t\t\tcolorMultiplier[3][3] = openfl_ColorMultiplierv.w;\n"
    "\n"
    "\t\t\tcolor = clamp(openfl_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);\n"
    "\n"
    "\t\t\tif (color.a > 0.0)\n"
    "\t\t\t{\n"
    "\t\t\t\treturn vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);\n"
    "\t\t\t}\n"
    "\n"
    "\t\t\treturn vec4(0.0, 0.0, 0.0, 0.0);\n"
    "\t\t}";

// Differs from orb_texture2D() in two ways: it tests openfl_HasColorTransform rather than
// hasTransform and hasColorTransform, and it holds the alpha multiplier at 1.0, so a transform's
// alpha factor has no effect here.
std::string OrbRuntimeShader::BASE_FRAGMENT_BODY =
    "vec4 color = texture2D(bitmap, openfl_TextureCoordv);\n"
    "\n"
    "\t\tif (color.a == 0.0)\n"
    "\t\t{\n"
    "\t\t\tgl_FragColor = vec4 (0.0, 0.0, 0.0, 0.0);\n"
    "\t\t}\n"
    "\t\telse if (openfl_HasColorTransform)\n"
    "\t\t{\n"
    "\t\t\tcolor = vec4 (color.rgb / color.a, color.a);\n"
    "\n"
    "\t\t\tmat4 colorMultiplier = mat4 (0);\n"
    "\t\t\tcolorMultiplier[0][0] = openfl_ColorMultiplierv.x;\n"
    "\t\t\tcolorMultiplier[1][1] = openfl_ColorMultiplierv.y;\n"
    "\t\t\tcolorMultiplier[2][2] = openfl_ColorMultiplierv.z;\n"
    "\t\t\tcolorMultiplier[3][3] = 1.0; // openfl_ColorMultiplierv.w;\n"
    "\n"
    "\t\t\tcolor = clamp (openfl_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);\n"
    "\n"
    "\t\t\tif (color.a > 0.0)\n"
    "\t\t\t{\n"
    "\t\t\t\tgl_FragColor = vec4 (color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);\n"
    "\t\t\t}\n"
    "\t\t\telse\n"
    "\t\t\t{\n"
    "\t\t\t\tgl_FragColor = vec4 (0.0, 0.0, 0.0, 0.0);\n"
    "\t\t\t}\n"
    "\t\t}\n"
    "\t\telse\n"
    "\t\t{\n"
    "\t\t\tgl_FragColor = color * openfl_Alphav;\n"
    "\t\t}";

std::string OrbRuntimeShader::BASE_FRAGMENT_SOURCE =
    "#pragma header\n"
    "\n"
    "\t\tvoid main(void)\n"
    "\t\t{\n"
    "\t\t\tgl_FragColor = orb_texture2D(bitmap, openfl_TextureCoordv);\n"
    "\t\t}";
// During base construction a virtual call reaches the base's version, never this class's
// processGLData(), which is why the scan is repeated here once the object is of this class.
OrbRuntimeShader::OrbRuntimeShader(std::optional<std::string> fragmentSource, std::optional<std::string> vertexSource)
    : OrbGraphicsShader(fragmentText(fragmentSource), vertexText(vertexSource)) {
    // The base classes scanned with their own reading of the declarations.
    scan();
    // Must follow the scan, which declares the inputs to be bound.
    bindStandardInputs();
}

// "<storage> <type> <name>" with single spaces, the type of letters and digits and the name also
// of "_", wherever it stands (comments included); a precision word stands where the type does.
// Names starting "gl_" are the language's own.
void OrbRuntimeShader::processGLData(const std::string& source, const std::string& storage) {
    // A storage word other than "uniform" is treated as "attribute".
    const bool uniform = storage == "uniform";
    const std::string lead = (uniform ? std::string("uniform") : std::string("attribute")) + " ";
    // For "uniform float uTime;" the type spans 8 to 13 and the name 14 to 19, so "float" and
    // "uTime" are declared. In "uniform float a, b;" only `a` is found, and in "uniform float
    // k[3];" the name is `k`, without its size.
    for (size_t at = source.find(lead); at != std::string::npos;) {
        const size_t typeStart = at + lead.size();
        const size_t typeEnd = wordEnd(source, typeStart, false);
        const size_t nameStart = typeEnd + 1;
        // An empty type, or one not followed by a space, gives 0, which the next test rejects. The
        // bounds check comes before source[typeEnd], because a text may end right after the type.
        const size_t nameEnd =
            typeEnd > typeStart && typeEnd < source.size() && source[typeEnd] == ' ' ? wordEnd(source, nameStart, true) : 0;
        if (nameEnd <= nameStart) {
            // Moves on by one character only, so a declaration that begins inside the rejected
            // stretch is still found.
            at = source.find(lead, at + 1);
            continue;
        }
        const std::string_view type(source.data() + typeStart, typeEnd - typeStart);
        const std::string_view name(source.data() + nameStart, nameEnd - nameStart);
        if (!name.starts_with("gl_")) declare(type, name, uniform);
        at = source.find(lead, nameEnd);
    }
}

std::string OrbRuntimeShader::set_glFragmentSource(const std::string& source) {
    setGlFragmentSource(expanded(source, BASE_FRAGMENT_HEADER, BASE_FRAGMENT_BODY));
    bindStandardInputs();
    return glFragmentSource();
}

std::string OrbRuntimeShader::set_glVertexSource(const std::string& source) {
    setGlVertexSource(expanded(source, BASE_VERTEX_HEADER, BASE_VERTEX_BODY));
    // Comes after the store, since a changed text has its declarations scanned again.
    bindStandardInputs();
    return glVertexSource();
}

// A parameter of another kind is reported just like a missing one: setInt() on a float named
// "uTime" logs that the int property "uTime" was not found. `what` only words the warning, so
// "float" and "float[]" look up the same kind.
platform::ShaderParameter* OrbRuntimeShader::typed(const std::string& name, platform::ShaderParameter::Kind kind,
                                                   const char* what) {
    platform::ShaderParameter* found = parameter(name);
    if (found && found->kind() == kind) return found;
    warnMissing(what, name);
    return nullptr;
}

// Samplers are looked up among the inputs, not the parameters that typed() searches.
platform::ShaderInput* OrbRuntimeShader::sampler(const std::string& name) {
    platform::ShaderInput* found = input(name);
    if (!found) warnMissing("sampler2D", name);
    return found;
}

using Kind = platform::ShaderParameter::Kind;

void OrbRuntimeShader::setFloat(const std::string& name, double value) {
    if (auto* p = typed(name, Kind::Float, "float")) p->setValue(value);
}

// Null means that no float has this name; a float without a value gives 0 instead.
std::optional<double> OrbRuntimeShader::getFloat(const std::string& name) {
    if (auto* p = typed(name, Kind::Float, "float")) return first(*p);
    return std::nullopt;
}

void OrbRuntimeShader::setFloatArray(const std::string& name, const rt::Ref<rt::Array>& values) {
    if (auto* p = typed(name, Kind::Float, "float[]")) p->setValueArray(values);
}

rt::Ref<rt::Array> OrbRuntimeShader::getFloatArray(const std::string& name) {
    if (auto* p = typed(name, Kind::Float, "float[]")) return p->valueArray();
    return nullptr;
}

void OrbRuntimeShader::setInt(const std::string& name, int32_t value) {
    if (auto* p = typed(name, Kind::Int, "int")) p->setValue(value);
}

std::optional<int32_t> OrbRuntimeShader::getInt(const std::string& name) {
    // The conversion cuts the fraction towards zero, so a stored 2.9 reads as 2.
    if (auto* p = typed(name, Kind::Int, "int")) return int32_t(first(*p));
    return std::nullopt;
}

void OrbRuntimeShader::setIntArray(const std::string& name, const rt::Ref<rt::Array>& values) {
    if (auto* p = typed(name, Kind::Int, "int[]")) p->setValueArray(values);
}

rt::Ref<rt::Array> OrbRuntimeShader::getIntArray(const std::string& name) {
    if (auto* p = typed(name, Kind::Int, "int[]")) return p->valueArray();
    return nullptr;
}

void OrbRuntimeShader::setBool(const std::string& name, bool value) {
    // Booleans are stored as the numbers 1 and 0; getBool() takes any nonzero first element as
    // true.
    if (auto* p = typed(name, Kind::Bool, "bool")) p->setValue(value ? 1.0 : 0.0);
}

std::optional<bool> OrbRuntimeShader::getBool(const std::string& name) {
    if (auto* p = typed(name, Kind::Bool, "bool")) return first(*p) != 0;
    return std::nullopt;
}

void OrbRuntimeShader::setBoolArray(const std::string& name, const rt::Ref<rt::Array>& values) {
    if (auto* p = typed(name, Kind::Bool, "bool[]")) p->setValueArray(values);
}

rt::Ref<rt::Array> OrbRuntimeShader::getBoolArray(const std::string& name) {
    if (auto* p = typed(name, Kind::Bool, "bool[]")) return p->valueArray();
    return nullptr;
}

void OrbRuntimeShader::setSampler2D(const std::string& name, const rt::Ref<platform::BitmapData>& bitmap) {
    // A null bitmap is stored like any other and empties the input.
    if (auto* in = sampler(name)) in->input = bitmap;
}

rt::Ref<platform::BitmapData> OrbRuntimeShader::getSampler2D(const std::string& name) {
    // Null can mean an unknown name or a sampler with no bitmap; only the unknown name logs a
    // warning.
    auto* in = sampler(name);
    return in ? in->input : nullptr;
}

RT_REFLECT(OrbRuntimeShader, "orb.addons.display.OrbRuntimeShader", OrbGraphicsShader) {
    r.construct([](rt::Args a) {
        // An argument left out becomes nullopt, which selects the stage's default text.
        const auto text = [&](size_t i) { return a.has(i) ? std::optional<std::string>(a.str(i)) : std::nullopt; };
        return rt::make<OrbRuntimeShader>(text(0), text(1));
    });
    r.property("glFragmentSource", &OrbRuntimeShader::glFragmentSource, &OrbRuntimeShader::set_glFragmentSource);
    r.property("glVertexSource", &OrbRuntimeShader::glVertexSource, &OrbRuntimeShader::set_glVertexSource);
    r.method("setFloat", &OrbRuntimeShader::setFloat);
    r.method("getFloat", &OrbRuntimeShader::getFloat);
    r.method("setFloatArray", &OrbRuntimeShader::setFloatArray);
    r.method("getFloatArray", &OrbRuntimeShader::getFloatArray);
    r.method("setInt", &OrbRuntimeShader::setInt);
    r.method("getInt", &OrbRuntimeShader::getInt);
    r.method("setIntArray", &OrbRuntimeShader::setIntArray);
    r.method("getIntArray", &OrbRuntimeShader::getIntArray);
    r.method("setBool", &OrbRuntimeShader::setBool);
    r.method("getBool", &OrbRuntimeShader::getBool);
    r.method("setBoolArray", &OrbRuntimeShader::setBoolArray);
    r.method("getBoolArray", &OrbRuntimeShader::getBoolArray);
    r.method("setSampler2D", &OrbRuntimeShader::setSampler2D);
    r.method("getSampler2D", &OrbRuntimeShader::getSampler2D);
    r.method("__processGLData", [](OrbRuntimeShader* s, std::string source, std::string storage) {
        s->processGLData(source, storage);
    });
    r.method("set_glFragmentSource", &OrbRuntimeShader::set_glFragmentSource);
    r.method("set_glVertexSource", &OrbRuntimeShader::set_glVertexSource);
    // Bound by address, so a script that assigns one of these changes the text used by shaders
    // made afterwards.
    r.staticField("BASE_VERTEX_HEADER", &OrbRuntimeShader::BASE_VERTEX_HEADER);
    r.staticField("BASE_VERTEX_BODY", &OrbRuntimeShader::BASE_VERTEX_BODY);
    r.staticField("BASE_VERTEX_SOURCE", &OrbRuntimeShader::BASE_VERTEX_SOURCE);
    r.staticField("BASE_FRAGMENT_HEADER", &OrbRuntimeShader::BASE_FRAGMENT_HEADER);
    r.staticField("BASE_FRAGMENT_BODY", &OrbRuntimeShader::BASE_FRAGMENT_BODY);
    r.staticField("BASE_FRAGMENT_SOURCE", &OrbRuntimeShader::BASE_FRAGMENT_SOURCE);
}
