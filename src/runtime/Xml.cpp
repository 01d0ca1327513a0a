/*
 * Parses XML text with pugixml and hands the resulting tree to C++ callers and scripts as
 * reference-counted node objects. Parsing fills the document of a fresh value that stands for the
 * root, and lookups then pass pugixml handles through one wrapping step that makes further values.
 * These share ownership of the document, so a node found deep in the tree stays usable after the
 * root value is gone. The library's allocations are routed to the program's heap during static
 * initialization.
 */
#include "runtime/Xml.h"

#include <pugixml.hpp>

#include <sstream>

#include "runtime/Error.h"
#include "runtime/ProgramHeap.h"
#include "runtime/ScriptMemory.h"

namespace rt {

namespace {

// The library's memory, of the program's heap (a document a script parses lives on after its call,
// charged), refused past the scripts' bound so that the parse fails; set before the program's
// first document, so that every block the library frees went through here.
void* allocate(size_t size) { return ProgramHeap::allocateForLibrary(size); }
void deallocate(void* block) { ProgramHeap::deallocate(block); }

// The variable exists for its initializer: the comma expression makes the call and then yields
// true.
[[maybe_unused]] const bool libraryMemoryCharged = (pugi::set_memory_management_functions(allocate, deallocate), true);

}  // namespace

// A pugixml node is a light handle into the tree, so copying a Node copies no XML.
struct Xml::Node {
    pugi::xml_node node;
};

// Relies on document_ being declared before node_, as the handle is taken from the document just
// made.
Xml::Xml() : document_(std::make_shared<pugi::xml_document>()), node_(std::make_unique<Node>(Node{*document_})) {}
Xml::Xml(std::shared_ptr<pugi::xml_document> document, const Node& node)
    : document_(std::move(document)), node_(std::make_unique<Node>(node)) {}
// Defined here because destroying node_ needs the complete Node, which the header only declares.
Xml::~Xml() = default;

// The load copies the buffer, so the text need not outlive the call. The flags keep
// whitespace-only text just where it is an element's sole content: a lone space survives,
// indentation between child elements does not. Comments, doctypes, declarations and processing
// instructions are dropped too.
Ref<Xml> Xml::parse(const std::string& text) {
    auto xml = make<Xml>();
    const pugi::xml_parse_result result =
        xml->document_->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    // Out of memory for a script: past its bound.
    if (result.status == pugi::status_out_of_memory && ScriptMemory::charging()) throw Error(Value(ScriptMemory::message()));
    // Also reports running out of memory when no script is being charged.
    if (!result)
        throw Error(Value(std::string("Xml parse error: ") + result.description() + " at offset " +
                          std::to_string(result.offset)));
    return xml;
}

pugi::xml_node Xml::node() const { return node_->node; }

// An empty handle, pugixml's answer for "not found", becomes null here.
Ref<Xml> Xml::wrap(const Node& node) const {
    return node.node ? make<Xml>(document_, node) : nullptr;
}

Xml::Kind Xml::kind() const {
    switch (node_->node.type()) {
        case pugi::node_element: return Kind::Element;
        case pugi::node_cdata: return Kind::CData;
        case pugi::node_comment: return Kind::Comment;
        case pugi::node_doctype: return Kind::DocType;
        case pugi::node_pi:
        case pugi::node_declaration: return Kind::ProcessingInstruction;
        case pugi::node_document: return Kind::Document;
        // Plain text lands here, and so would an empty handle.
        default: return Kind::PCData;
    }
}

// Indexed by the enum's value, so the names must keep the order of Kind: CData is 2 and gives the
// third.
const char* Xml::kindName(Kind kind) {
    static const char* const names[] = {"Element", "PCData", "CData", "Comment", "DocType", "ProcessingInstruction",
                                        "Document"};
    return names[int(kind)];
}

std::string Xml::nodeName() const { return kind() == Kind::Element ? node_->node.name() : ""; }

Ref<Xml> Xml::firstElement() const {
    for (const pugi::xml_node& child : node_->node.children())
        if (child.type() == pugi::node_element) return wrap({child});
    return nullptr;
}

Ref<Xml> Xml::firstElementNamed(const std::string& name) const {
    // The type is checked as well because declarations and processing instructions also carry
    // names.
    for (const pugi::xml_node& child : node_->node.children(name.c_str()))
        if (child.type() == pugi::node_element) return wrap({child});
    return nullptr;
}

Ref<Xml> Xml::firstChild() const { return wrap({node_->node.first_child()}); }

std::vector<Ref<Xml>> Xml::elements() const {
    std::vector<Ref<Xml>> found;
    for (const pugi::xml_node& child : node_->node.children())
        if (child.type() == pugi::node_element) found.push_back(wrap({child}));
    return found;
}

std::vector<Ref<Xml>> Xml::elementsNamed(const std::string& name) const {
    std::vector<Ref<Xml>> found;
    for (const pugi::xml_node& child : node_->node.children(name.c_str()))
        if (child.type() == pugi::node_element) found.push_back(wrap({child}));
    return found;
}

// An attribute present but empty gives an empty string, not none, so `exists` is true for it.
std::optional<std::string> Xml::get(const std::string& attribute) const {
    if (kind() != Kind::Element) return std::nullopt;
    const pugi::xml_attribute found = node_->node.attribute(attribute.c_str());
    if (!found) return std::nullopt;
    return std::string(found.value());
}

bool Xml::exists(const std::string& attribute) const { return get(attribute).has_value(); }

// Asks the document rather than this node, so each node of one tree gives the same answer.
std::string Xml::firstElementName() const { return document_->document_element().name(); }

std::string Xml::toString() const {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks.
    node_->node.print(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

RT_REFLECT(Xml, "Xml", Object) {
    r.staticMethod("parse", &Xml::parse);
    r.property("nodeType", &Xml::nodeType);
    r.property("nodeName", &Xml::nodeName);
    r.method("firstElement", &Xml::firstElement);
    r.method("firstChild", &Xml::firstChild);
    r.method("elements", &Xml::elements);
    r.method("elementsNamed", &Xml::elementsNamed);
    r.method("get", &Xml::get);
    r.method("exists", &Xml::exists);
    r.method("toString", &Xml::toString);
}

}  // namespace rt
