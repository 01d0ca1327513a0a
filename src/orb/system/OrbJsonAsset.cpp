/*
 * Turns an asset id, JSON text or parsed data into data, with both kinds of text ending in the
 * same parser.
 */
#include "orb/system/OrbJsonAsset.h"

#include "platform/assets/Assets.h"
#include "runtime/Json.h"

rt::Value OrbJsonAsset::getData(const rt::Value& value) {
    if (!value.isString()) return value;
    const std::string text = value.toString();
    // The asset lookup comes first, so text that is both an asset id and valid JSON is read as the
    // asset.
    return platform::Assets::exists(text) ? fromPath(text) : fromDataString(text);
}

rt::Value OrbJsonAsset::fromPath(const std::string& id) { return fromDataString(platform::Assets::getText(id).toString()); }

rt::Value OrbJsonAsset::fromDataString(const std::string& text) { return rt::Json::parse(text); }

RT_REFLECT(OrbJsonAsset, "orb.system._OrbAssets.OrbJsonAsset_Impl_", rt::Object) {
    r.staticMethod("getData", &OrbJsonAsset::getData);
    r.staticMethod("fromPath", &OrbJsonAsset::fromPath);
    r.staticMethod("fromDataString", &OrbJsonAsset::fromDataString);
}
