#pragma once

#include <string>

#include "runtime/Array.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// The phrase table of the chosen language: user-visible texts by translation key, with a
// default text and numbered placeholders "{1}", "{2}"..., and language variants of asset
// files by asset path. Filled from "data/<language>.lang" merged across the shared assets and
// the mod folders; empty until then, so every lookup answers with its fallback.
struct lua_State;

class Language final : public rt::Object {
    RT_CLASS(Language);

public:
    Language() = delete;

    static std::string defaultLangName;
    static rt::Ref<rt::StringMap> phrases;

    static void reloadPhrases();
    static std::string getPhrase(const std::string& key, const rt::Value& defaultPhrase = {},
                                 const rt::Ref<rt::Array>& values = nullptr);
    static std::string getFileTranslation(const std::string& key);
    // Spaces to "_", the punctuation ~&\/;:<>#.,'"%?! removed, lower case, trimmed.
    static std::string formatKey(const std::string& key);
    // Registers the Lua functions of the phrase table on a Lua state.
    static void addLuaCallbacks(lua_State* lua);
};
