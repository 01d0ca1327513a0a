#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/Reflect.h"

namespace pugi {
class xml_document;
}

namespace rt {

// A parsed XML document (pugixml underneath). Only what the engine needs so far: parsing, the
// root element's name and the text form.
class Xml : public Object {
    RT_CLASS(Xml);

public:
    Xml();
    ~Xml() override;

    // Raises an rt::Error naming the fault and its offset when the text is not well-formed.
    static Ref<Xml> parse(const std::string& text);

    // The name of the first element; empty when there is none.
    std::string firstElementName() const;
    std::string toString() const;

    const pugi::xml_document& document() const { return *document_; }

private:
    std::unique_ptr<pugi::xml_document> document_;
};

}  // namespace rt
