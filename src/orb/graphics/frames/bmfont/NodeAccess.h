#pragma once

#include <string>

#include "orb/graphics/frames/bmfont/BMFontXml.h"

// Child elements of a description node, by name: the first direct child element with that
// name. The variants differ only in what a missing element does: `get` fails, `getSafe` says
// nothing, `getWarn` and `getError` report to the engine log; all but `get` then give null.
class NodeAccess : public rt::Object {
    RT_CLASS(NodeAccess);

public:
    using Report = BMFontXml::Report;

    // A missing element hands "<owner> is missing element <name>" to `report`, when given.
    static rt::Ref<rt::Xml> getHelper(const rt::Xml& node, const std::string& name, const Report& report = nullptr);
    static rt::Ref<rt::Xml> get(const rt::Xml& node, const std::string& name);
    static rt::Ref<rt::Xml> getSafe(const rt::Xml& node, const std::string& name) { return getHelper(node, name); }
    static rt::Ref<rt::Xml> getWarn(const rt::Xml& node, const std::string& name);
    static rt::Ref<rt::Xml> getError(const rt::Xml& node, const std::string& name);
};
