/*
 * Each read goes down one path. A public variant picks a report and a backup, the typed helper for
 * flags, whole numbers or texts passes them on, and `read` gives the attribute's text or tells the
 * report that it is absent. The helper then converts the text or returns the backup. The
 * reflection block at the end offers the same variants to scripts, turning node references and
 * script callbacks into the forms the helpers take.
 */
#include "orb/graphics/frames/bmfont/AttribAccess.h"

#include "orb/graphics/frames/bmfont/BMFontUtil.h"
#include "runtime/Function.h"

using Text = AttribAccess::Text;

// Absence is told by the empty optional, so a null report leaves the caller with that alone. The
// report runs before the return, so one that raises ends the read here and the backup is not
// reached.
Text AttribAccess::read(const rt::Xml& node, const std::string& name, const Report& report) {
    // This test comes before `get`, so a document node is reported with its own message and its
    // attributes are not looked up.
    if (node.kind() == rt::Xml::Kind::Document) {
        if (report) report("Cannot access document attribute " + name);
        return std::nullopt;
    }
    Text value = node.get(name);
    if (!value && report) report(BMFontXml::name(node) + " is missing attribute " + name);
    return value;
}

// The backup stands in for an absent attribute only, not for a text that makes no sense as a flag.
bool AttribAccess::boolHelper(const rt::Xml& node, const std::string& name, const Report& report, bool backup) {
    const Text value = read(node, name, report);
    return value ? BMFontUtil::flag(*value) : backup;
}

// A present text wins over the backup even when it holds no number: with a backup of 7, "abc"
// gives 0, not 7.
int32_t AttribAccess::intHelper(const rt::Xml& node, const std::string& name, const Report& report, int32_t backup) {
    const Text value = read(node, name, report);
    return value ? BMFontUtil::wholeNumber(value) : backup;
}

// The backup may itself be empty, so callers of the text variants must be ready to get no value.
Text AttribAccess::stringHelper(const rt::Xml& node, const std::string& name, const Report& report, Text backup) {
    Text value = read(node, name, report);
    return value ? value : backup;
}

// The `false` only fills the parameter: `fail` raises on absence, before the helper can return a
// backup.
bool AttribAccess::bool_(const rt::Xml& node, const std::string& name) { return boolHelper(node, name, BMFontXml::fail, false); }
// A null report is what makes the Safe variants silent, since `read` tests it before each message.
bool AttribAccess::boolSafe(const rt::Xml& node, const std::string& name, bool backup) {
    return boolHelper(node, name, nullptr, backup);
}
bool AttribAccess::boolWarn(const rt::Xml& node, const std::string& name, bool backup) {
    return boolHelper(node, name, BMFontXml::warn, backup);
}
bool AttribAccess::boolError(const rt::Xml& node, const std::string& name, bool backup) {
    return boolHelper(node, name, BMFontXml::error, backup);
}

int32_t AttribAccess::int_(const rt::Xml& node, const std::string& name) { return intHelper(node, name, BMFontXml::fail, 0); }
int32_t AttribAccess::intSafe(const rt::Xml& node, const std::string& name, int32_t backup) {
    return intHelper(node, name, nullptr, backup);
}
int32_t AttribAccess::intWarn(const rt::Xml& node, const std::string& name, int32_t backup) {
    return intHelper(node, name, BMFontXml::warn, backup);
}
int32_t AttribAccess::intError(const rt::Xml& node, const std::string& name, int32_t backup) {
    return intHelper(node, name, BMFontXml::error, backup);
}

std::string AttribAccess::string_(const rt::Xml& node, const std::string& name) {
    // The optional is dereferenced untested. This holds because `fail` raises when the attribute
    // is absent; a report that returned here would leave nothing to dereference.
    return *stringHelper(node, name, BMFontXml::fail, std::nullopt);
}
Text AttribAccess::stringSafe(const rt::Xml& node, const std::string& name, Text backup) {
    return stringHelper(node, name, nullptr, std::move(backup));
}
Text AttribAccess::stringWarn(const rt::Xml& node, const std::string& name, Text backup) {
    return stringHelper(node, name, BMFontXml::warn, std::move(backup));
}
Text AttribAccess::stringError(const rt::Xml& node, const std::string& name, Text backup) {
    return stringHelper(node, name, BMFontXml::error, std::move(backup));
}

namespace {

// The script form of a report callback: none for null.
AttribAccess::Report scriptReport(const rt::Value& callback) {
    // Without a callback the Helper variants act like the Safe ones.
    if (callback.isNull()) return nullptr;
    // The callback is captured by value, so the report keeps its own handle on it for as long as
    // it exists.
    return [callback](const std::string& message) { rt::callValue(callback, message); };
}

const rt::Xml& node(const rt::Ref<rt::Xml>& xml) { return rt::deref(xml); }

}  // namespace

RT_REFLECT(AttribAccess, "orb.graphics.frames.bmfont._BMFontXml.AttribAccess_Impl_", rt::Object) {
    using X = const rt::Ref<rt::Xml>&;
    using N = const std::string&;
    // Script names drop the trailing underscore, which C++ needs because `bool` and `int` are
    // keywords.
    r.staticMethod("bool", [](X x, N n) { return AttribAccess::bool_(node(x), n); });
    r.staticMethod("boolSafe", [](X x, N n, bool b) { return AttribAccess::boolSafe(node(x), n, b); });
    r.staticMethod("boolWarn", [](X x, N n, bool b) { return AttribAccess::boolWarn(node(x), n, b); });
    r.staticMethod("boolError", [](X x, N n, bool b) { return AttribAccess::boolError(node(x), n, b); });
    // The callback arrives as a plain script value and is wrapped for this call; the int and
    // string helpers below do the same.
    r.staticMethod("boolHelper", [](X x, N n, const rt::Value& c, bool b) {
        return AttribAccess::boolHelper(node(x), n, scriptReport(c), b);
    });
    r.staticMethod("int", [](X x, N n) { return AttribAccess::int_(node(x), n); });
    r.staticMethod("intSafe", [](X x, N n, int32_t b) { return AttribAccess::intSafe(node(x), n, b); });
    r.staticMethod("intWarn", [](X x, N n, int32_t b) { return AttribAccess::intWarn(node(x), n, b); });
    r.staticMethod("intError", [](X x, N n, int32_t b) { return AttribAccess::intError(node(x), n, b); });
    r.staticMethod("intHelper", [](X x, N n, const rt::Value& c, int32_t b) {
        return AttribAccess::intHelper(node(x), n, scriptReport(c), b);
    });
    r.staticMethod("string", [](X x, N n) { return AttribAccess::string_(node(x), n); });
    r.staticMethod("stringSafe", [](X x, N n, Text b) { return AttribAccess::stringSafe(node(x), n, b); });
    r.staticMethod("stringWarn", [](X x, N n, Text b) { return AttribAccess::stringWarn(node(x), n, b); });
    r.staticMethod("stringError", [](X x, N n, Text b) { return AttribAccess::stringError(node(x), n, b); });
    r.staticMethod("stringHelper", [](X x, N n, const rt::Value& c, Text b) {
        return AttribAccess::stringHelper(node(x), n, scriptReport(c), b);
    });
}
