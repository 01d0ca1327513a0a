/*
 * Gives the font readers a checked view of XML nodes and three ways to report a problem. Only
 * documents and elements are accepted by check(), and the other helpers then work on the node
 * itself, without a wrapper object. Reporting through `fail` throws, while `warn` and `error` log
 * and return, so code that uses those two carries on and needs a value to go on with.
 */
#include "orb/graphics/frames/bmfont/BMFontXml.h"

#include "orb/OrbG.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "runtime/Error.h"

using Kind = rt::Xml::Kind;

const BMFontXml::Report BMFontXml::fail = [](const std::string& message) { throw rt::Error(rt::Value(message)); };
// The log is looked up when the report is called, not when this constant is set up.
const BMFontXml::Report BMFontXml::warn = [](const std::string& message) { OrbG::log->warn(rt::Value(message)); };
const BMFontXml::Report BMFontXml::error = [](const std::string& message) { OrbG::log->error(rt::Value(message)); };

// Hands back the very reference it was given, so the result lives no longer than the caller's
// handle.
const rt::Ref<rt::Xml>& BMFontXml::check(const rt::Ref<rt::Xml>& node) {
    const Kind kind = rt::deref(node).kind();
    if (kind != Kind::Document && kind != Kind::Element)
        throw rt::Error(rt::Value(std::string("Invalid nodeType ") + rt::Xml::kindName(kind)));
    return node;
}

std::string BMFontXml::name(const rt::Xml& node) {
    switch (node.kind()) {
        // A document has no tag name of its own, so it gets a fixed one.
        case Kind::Document: return "Document";
        case Kind::Element: return node.nodeName();
        default:
            throw rt::Error(rt::Value(std::string("Bad node type, expected Element but found ") +
                                      rt::Xml::kindName(node.kind())));
    }
}

bool BMFontXml::has(const rt::Xml& node, const std::string& attribute) {
    // Attributes belong to elements, so asking a document is an error rather than a plain false.
    if (node.kind() == Kind::Document) throw rt::Error(rt::Value("Cannot access document attribute " + attribute));
    return node.exists(attribute);
}

RT_REFLECT(BMFontXml, "orb.graphics.frames.bmfont._BMFontXml.BMFontXml_Impl_", rt::Object) {
    // The lambda returns by value, so the caller gets its own handle and not the reference from
    // check().
    r.staticMethod("fromXml", [](const rt::Ref<rt::Xml>& node) { return BMFontXml::check(node); });
    r.staticMethod("xml", [](const rt::Ref<rt::Xml>& node) { return node; });
    r.staticMethod("name", [](const rt::Ref<rt::Xml>& node) { return BMFontXml::name(rt::deref(node)); });
    r.staticMethod("elements", [](const rt::Ref<rt::Xml>& node) { return BMFontXml::elements(rt::deref(node)); });
    r.staticMethod("node", [](const rt::Ref<rt::Xml>& node) { return node; });
    r.staticMethod("att", [](const rt::Ref<rt::Xml>& node) { return node; });
    r.staticMethod("has", [](const rt::Ref<rt::Xml>& node, const std::string& attribute) {
        return BMFontXml::has(rt::deref(node), attribute);
    });
    r.staticMethod("hasNode", [](const rt::Ref<rt::Xml>& node, const std::string& element) {
        return BMFontXml::hasNode(rt::deref(node), element);
    });
    r.staticMethod("nodes", [](const rt::Ref<rt::Xml>& node, const std::string& element) {
        return BMFontXml::nodes(rt::deref(node), element);
    });
}
