#include "runtime/Xml.h"

#include <pugixml.hpp>

#include <sstream>

#include "runtime/Error.h"

namespace rt {

Xml::Xml() : document_(std::make_unique<pugi::xml_document>()) {}
Xml::~Xml() = default;

Ref<Xml> Xml::parse(const std::string& text) {
    auto xml = make<Xml>();
    const pugi::xml_parse_result result =
        xml->document_->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!result)
        throw Error(Value(std::string("Xml parse error: ") + result.description() + " at offset " +
                          std::to_string(result.offset)));
    return xml;
}

std::string Xml::firstElementName() const { return document_->document_element().name(); }

std::string Xml::toString() const {
    std::ostringstream out;
    document_->save(out, "", pugi::format_raw | pugi::format_no_declaration);
    return out.str();
}

RT_REFLECT(Xml, "Xml", Object) {
    r.staticMethod("parse", &Xml::parse);
    r.method("toString", &Xml::toString);
}

}  // namespace rt
