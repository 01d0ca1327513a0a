/*
 * Turns a value of unknown kind into an XML document; both string routes end in `fromXmlString`,
 * an asset's after its text is read.
 */
#include "orb/system/OrbXmlAsset.h"

#include "platform/assets/Assets.h"
#include "runtime/Error.h"

rt::Ref<rt::Xml> OrbXmlAsset::getXml(const rt::Value& value) {
    if (value.isString()) {
        const std::string text = value.toString();
        // The asset test comes first, so a string that names an asset is never parsed itself.
        return platform::Assets::exists(text) ? fromPath(text) : fromXmlString(text);
    }
    if (value.isNull()) return nullptr;
    // Shares the caller's document, so changes to the result show there too.
    if (auto* xml = value.as<rt::Xml>()) return rt::Ref<rt::Xml>(xml);
    throw rt::Error(rt::Value("Invalid Cast"));
}

rt::Ref<rt::Xml> OrbXmlAsset::fromPath(const std::string& id) {
    return fromXmlString(platform::Assets::getText(id).toString());
}

rt::Ref<rt::Xml> OrbXmlAsset::fromXmlString(const std::string& text) { return rt::Xml::parse(text); }

RT_REFLECT(OrbXmlAsset, "orb.system._OrbAssets.OrbXmlAsset_Impl_", rt::Object) {
    r.staticMethod("getXml", &OrbXmlAsset::getXml);
    r.staticMethod("fromPath", &OrbXmlAsset::fromPath);
    r.staticMethod("fromXmlString", &OrbXmlAsset::fromXmlString);
}
