/*
 * Looks up a child element by name for each way of treating a missing one. The public variants
 * differ in the reporter they pass to `getHelper`, which does the search, and the reflection block
 * offers the same calls to scripts.
 */
#include "orb/graphics/frames/bmfont/NodeAccess.h"

#include "runtime/Function.h"

rt::Ref<rt::Xml> NodeAccess::getHelper(const rt::Xml& node, const std::string& name, const Report& report) {
    rt::Ref<rt::Xml> found = node.firstElementNamed(name);
    // The message is built only on a miss with a reporter set, so a silent lookup never calls
    // `BMFontXml::name`, which fails on some node kinds. With `fail` the report does not return.
    if (!found && report) report(BMFontXml::name(node) + " is missing element " + name);
    return found;
}

rt::Ref<rt::Xml> NodeAccess::get(const rt::Xml& node, const std::string& name) {
    return getHelper(node, name, BMFontXml::fail);
}

rt::Ref<rt::Xml> NodeAccess::getWarn(const rt::Xml& node, const std::string& name) {
    return getHelper(node, name, BMFontXml::warn);
}

rt::Ref<rt::Xml> NodeAccess::getError(const rt::Xml& node, const std::string& name) {
    return getHelper(node, name, BMFontXml::error);
}

RT_REFLECT(NodeAccess, "orb.graphics.frames.bmfont._BMFontXml.NodeAccess_Impl_", rt::Object) {
    r.staticMethod("getHelper", [](const rt::Ref<rt::Xml>& node, const std::string& name, const rt::Value& callback) {
        NodeAccess::Report report;
        // A null callback leaves `report` empty, which makes the lookup silent. The lambda may
        // capture `callback` by reference because `report` is used only during this call.
        if (!callback.isNull()) report = [&](const std::string& message) { rt::callValue(callback, message); };
        return NodeAccess::getHelper(rt::deref(node), name, report);
    });
    r.staticMethod("get", [](const rt::Ref<rt::Xml>& node, const std::string& name) {
        return NodeAccess::get(rt::deref(node), name);
    });
    r.staticMethod("getSafe", [](const rt::Ref<rt::Xml>& node, const std::string& name) {
        return NodeAccess::getSafe(rt::deref(node), name);
    });
    r.staticMethod("getWarn", [](const rt::Ref<rt::Xml>& node, const std::string& name) {
        return NodeAccess::getWarn(rt::deref(node), name);
    });
    r.staticMethod("getError", [](const rt::Ref<rt::Xml>& node, const std::string& name) {
        return NodeAccess::getError(rt::deref(node), name);
    });
}
