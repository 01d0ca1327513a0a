// The XML reader: any text is a document or an error.

#include "FuzzTarget.h"
#include "runtime/Error.h"
#include "runtime/Xml.h"

FUZZ_TARGET(xml) {
    try {
        const rt::Ref<rt::Xml> xml = rt::Xml::parse(std::string(input));
        xml->firstElementName();
        xml->toString();
    } catch (const rt::Error&) {
    }
}
