#pragma once

#include <string>

#include "runtime/Xml.h"

// An XML document given as an asset id, as the XML text itself, or as a parsed document.
class OrbXmlAsset : public rt::Object {
    RT_CLASS(OrbXmlAsset);

public:
    // Text naming an existing asset is read from it; other text is parsed itself; a document is
    // returned as it is and null stays null. Any other value raises "Invalid Cast"; malformed
    // XML raises the parser's error.
    static rt::Ref<rt::Xml> getXml(const rt::Value& value);
    static rt::Ref<rt::Xml> fromPath(const std::string& id);
    static rt::Ref<rt::Xml> fromXmlString(const std::string& text);
};
