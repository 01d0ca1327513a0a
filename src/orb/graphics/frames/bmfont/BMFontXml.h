#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Xml.h"

// A view of one document or element node of an XML description. The view is the node itself:
// `check` admits it, and the child elements (NodeAccess) and attributes (AttribAccess) are read
// from the same node, without copying it.
class BMFontXml : public rt::Object {
    RT_CLASS(BMFontXml);

public:
    // What a lookup does with the message for a missing element or attribute.
    using Report = std::function<void(const std::string& message)>;
    // Raise the message as an error, or log it as a warning or as an error and carry on.
    static const Report fail, warn, error;

    // The node when it is a document or an element; else fails with "Invalid nodeType <kind>".
    static const rt::Ref<rt::Xml>& check(const rt::Ref<rt::Xml>& node);
    // "Document" for a document, the element's name for an element; any other kind fails.
    static std::string name(const rt::Xml& node);
    static std::vector<rt::Ref<rt::Xml>> elements(const rt::Xml& node) { return node.elements(); }
    // Whether the element carries the attribute; fails on a document.
    static bool has(const rt::Xml& node, const std::string& attribute);
    static bool hasNode(const rt::Xml& node, const std::string& element) { return bool(node.firstElementNamed(element)); }
    static std::vector<rt::Ref<rt::Xml>> nodes(const rt::Xml& node, const std::string& element) {
        return node.elementsNamed(element);
    }
};
