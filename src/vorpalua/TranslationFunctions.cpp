/*
 * Registers two lookups in Language as global functions on a bare Lua state, so they need no
 * GroobaLua script object.
 */
#include "vorpalua/TranslationFunctions.h"

#include "backend/Language.h"
#include "runtime/Array.h"
#include "vorpalua/GroobaLua.h"

void TranslationFunctions::implement(lua_State* lua) {
    // (key, defaultPhrase, values): the placeholders are filled only from a list.
    GroobaLua::addGlobalCallback(lua, "getTranslationPhrase", [](const LuaArgs& a) {
        // A third argument that is not a list is passed on as a null list, not as an error.
        const rt::Value& values = a.any(2);
        return rt::Value(Language::getPhrase(a.text(0, "null"), a.any(1),
                                             rt::Ref<rt::Array>(values.asArray() ? values.asArray() : nullptr)));
    });
    GroobaLua::addGlobalCallback(lua, "getFileTranslation",
                       [](const LuaArgs& a) { return rt::Value(Language::getFileTranslation(a.text(0, "null"))); });
}
