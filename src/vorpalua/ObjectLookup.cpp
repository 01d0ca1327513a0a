/*
 * Finds the object behind a name a script gives, either straight from the script-variables map or
 * through the lookups of LuaUtils. The combined lookups try the tag first and let the caller's
 * test decide whether it will do.
 */
#include "vorpalua/ObjectLookup.h"

#include "runtime/Maps.h"
#include "states/PlayState.h"
#include "vorpalua/LuaUtils.h"

rt::Value ObjectLookup::direct(const std::string& name) { return LuaUtils::getObjectDirectly(name); }

rt::Value ObjectLookup::path(const std::string& name) { return LuaUtils::tweenPrepare(rt::Value(), name); }

rt::Value ObjectLookup::tag(const std::string& name) {
    if (!PlayState::instance) return rt::Value();
    const rt::StringMap* variables = PlayState::instance->variables.get();
    return variables ? variables->get(name) : rt::Value();
}

rt::Value ObjectLookup::tagFirst(const std::string& name, const Wanted& wanted) {
    const rt::Value tagged = tag(name);
    // The test also receives null when the tag is missing, so it must cope with that; the path is
    // resolved only after it refuses.
    return wanted(tagged) ? tagged : path(name);
}

rt::Value ObjectLookup::tagOrField(const std::string& name, const Wanted& wanted) {
    const rt::Value tagged = tag(name);
    return wanted(tagged) ? tagged : rt::getProperty(LuaUtils::getTargetInstance(), name);
}

bool ObjectLookup::isScriptSprite(const rt::Value& value) {
    for (const char* name : {"vorpalua.ModchartSprite", "vorpalua.ModchartAnimateSprite"})
        if (const rt::ClassInfo* owner = rt::ClassInfo::byName(name); owner && rt::isInstanceOf(value, owner)) return true;
    return false;
}
