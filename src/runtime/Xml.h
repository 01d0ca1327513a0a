#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Reflect.h"

namespace pugi {
class xml_document;
class xml_node;
}

namespace rt {

// One node of a parsed XML document (pugixml underneath): `parse` gives the document node, and
// the element and child lookups give further nodes of the same document, which each keeps alive.
class Xml : public Object {
    RT_CLASS(Xml);

public:
    // The node kinds, named in messages as `kindName` gives them.
    enum class Kind { Element, PCData, CData, Comment, DocType, ProcessingInstruction, Document };

    Xml();
    ~Xml() override;
    // The pugixml node, kept out of this header.
    struct Node;
    // A node of a document that the new value keeps alive too.
    Xml(std::shared_ptr<pugi::xml_document> document, const Node& node);

    // Raises an rt::Error naming the fault and its offset when the text is not well-formed.
    static Ref<Xml> parse(const std::string& text);

    Kind kind() const;
    static const char* kindName(Kind kind);
    std::string nodeType() const { return kindName(kind()); }
    // The element's name; empty for other kinds.
    std::string nodeName() const;
    // The first child element, all of them or the first with the name (null when there is none),
    // the first child of any kind, and the child elements in document order, all of them or those
    // with the name.
    Ref<Xml> firstElement() const;
    Ref<Xml> firstElementNamed(const std::string& name) const;
    Ref<Xml> firstChild() const;
    std::vector<Ref<Xml>> elements() const;
    std::vector<Ref<Xml>> elementsNamed(const std::string& name) const;
    // The element's attribute; none when absent or on another kind of node.
    std::optional<std::string> get(const std::string& attribute) const;
    bool exists(const std::string& attribute) const;

    // The name of the document's first element; empty when there is none.
    std::string firstElementName() const;
    std::string toString() const;

    const pugi::xml_document& document() const { return *document_; }
    // This node itself, for readers that walk the pugixml tree.
    pugi::xml_node node() const;

private:
    Ref<Xml> wrap(const Node& node) const;

    std::shared_ptr<pugi::xml_document> document_;
    std::unique_ptr<Node> node_;
};

}  // namespace rt
