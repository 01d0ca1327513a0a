#include "vorpalua/ReflectionFunctions.h"

#include <algorithm>
#include <array>

#include "runtime/Array.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"

namespace {

// The object that holds the last segment of a path: the target instance for one segment, else
// the direct lookup of the first followed by the segments between.
rt::Value holderOf(const std::vector<std::string>& segments) {
    return segments.size() == 1 ? LuaUtils::getTargetInstance() : LuaUtils::getPropertyLoop(segments);
}

// The group or list of a group path: a plain field of the target instance, or a dotted walk.
rt::Value groupOf(const std::string& path) {
    if (path.find('.') == std::string::npos) return rt::getProperty(LuaUtils::getTargetInstance(), path);
    return LuaUtils::getPropertyLoop(LuaUtils::split(path, '.'), false);
}

// The element of a group or list, and whether the container is a list.
rt::Value elementOf(const rt::Value& container, int32_t index, bool& isList) {
    isList = container.asArray() != nullptr;
    if (isList) return container.asArray()->get(index);
    const rt::Value members = rt::getProperty(container, "members");
    if (members.isNull()) rt::throwNullReference();
    return members.asArray() ? members.asArray()->get(index) : rt::Value();
}

rt::Value walkFromClass(const rt::ClassInfo& owner, const std::vector<std::string>& segments, bool useMaps) {
    rt::Value current(&owner);
    for (size_t i = 0; i + 1 < segments.size(); ++i) current = LuaUtils::getVarInArray(current, segments[i], useMaps);
    return current;
}

}  // namespace

const rt::ClassInfo* ReflectionFunctions::scriptClass(const std::string& name) {
    static constexpr std::array<std::string_view, 3> kWithheld = {"Main", "ApplicationMain", "backend.DiscordPresence"};
    if (std::find(kWithheld.begin(), kWithheld.end(), name) != kWithheld.end()) return nullptr;
    return rt::ClassInfo::byName(name);
}

void ReflectionFunctions::implement(GroobaLua& script) {
    script.addCallback("getProperty", [](const LuaArgs& a) {
        const std::vector<std::string> segments = LuaUtils::split(a.text(0, "null"), '.');
        return LuaUtils::getVarInArray(holderOf(segments), segments.back(), a.boolean(1));
    });
    script.addCallback("setProperty", [](const LuaArgs& a) {
        const std::vector<std::string> segments = LuaUtils::split(a.text(0, "null"), '.');
        LuaUtils::setVarInArray(holderOf(segments), segments.back(), a.any(1), a.boolean(2));
        return a.any(1);
    });
    script.addCallback("getPropertyFromClass", [](const LuaArgs& a) {
        const std::string name = a.text(0, "null");
        const rt::ClassInfo* owner = scriptClass(name);
        if (!owner) {
            GroobaLua::luaTrace("getPropertyFromClass: Class " + name + " not found", false, false, GroobaLua::kRed);
            return rt::Value();
        }
        const std::vector<std::string> segments = LuaUtils::split(a.text(1, "null"), '.');
        return LuaUtils::getVarInArray(walkFromClass(*owner, segments, a.boolean(2)), segments.back(), a.boolean(2));
    });
    script.addCallback("setPropertyFromClass", [](const LuaArgs& a) {
        const std::string name = a.text(0, "null");
        const rt::ClassInfo* owner = scriptClass(name);
        if (!owner) {
            GroobaLua::luaTrace("setPropertyFromClass: Class " + name + " not found", false, false, GroobaLua::kRed);
            return rt::Value();
        }
        const std::vector<std::string> segments = LuaUtils::split(a.text(1, "null"), '.');
        LuaUtils::setVarInArray(walkFromClass(*owner, segments, a.boolean(3)), segments.back(), a.any(2), a.boolean(3));
        return a.any(2);
    });
    script.addCallback("getPropertyFromGroup", [](const LuaArgs& a) {
        const std::string path = a.text(0, "null");
        const int32_t index = a.integer(1);
        const rt::Value container = groupOf(path);
        if (container.isNull()) {
            GroobaLua::luaTrace("getPropertyFromGroup: Group/Array " + path + " doesn't exist!", false, false,
                                GroobaLua::kRed);
            return rt::Value();
        }
        bool isList = false;
        const rt::Value element = elementOf(container, index, isList);
        if (isList && element.isNull()) {
            GroobaLua::luaTrace("getPropertyFromGroup: Object #" + std::to_string(index) + " from group: " + path +
                                    " doesn't exist!",
                                false, false, GroobaLua::kRed);
            return rt::Value();
        }
        const rt::Value& field = a.any(2);
        if (isList && field.isNumber()) return rt::deref(element.asArray()).get(LuaArgs::integerOf(field));
        return LuaUtils::getGroupStuff(element, field.toString(), a.boolean(3));
    });
    script.addCallback("setPropertyFromGroup", [](const LuaArgs& a) {
        const std::string path = a.text(0, "null");
        const rt::Value container = groupOf(path);
        if (container.isNull()) {
            GroobaLua::luaTrace("setPropertyFromGroup: Group/Array " + path + " doesn't exist!", false, false,
                                GroobaLua::kRed);
            return a.any(3);
        }
        bool isList = false;
        const rt::Value element = elementOf(container, a.integer(1), isList);
        if (isList && element.isNull()) return a.any(3);
        const rt::Value& field = a.any(2);
        if (isList && field.isNumber()) rt::deref(element.asArray()).set(LuaArgs::integerOf(field), a.any(3));
        else LuaUtils::setGroupStuff(element, field.toString(), a.any(3), a.boolean(4));
        return a.any(3);
    });
}
