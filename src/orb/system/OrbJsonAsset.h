#pragma once

#include <string>

#include "runtime/Reflect.h"

// A JSON document given as an asset id, as the JSON text itself, or as data already parsed.
class OrbJsonAsset : public rt::Object {
    RT_CLASS(OrbJsonAsset);

public:
    // Text naming an existing asset is read from it; other text is parsed itself; anything else
    // is returned unchanged. Malformed JSON raises the parser's error.
    static rt::Value getData(const rt::Value& value);
    static rt::Value fromPath(const std::string& id);
    static rt::Value fromDataString(const std::string& text);
};
