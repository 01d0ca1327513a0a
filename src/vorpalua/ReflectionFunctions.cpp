/*
 * Registers the script functions that read, write and call by dotted path. A property callback
 * splits its path, walks to the object holding the last segment, then reads or writes that segment
 * through LuaUtils; a method call walks the whole path to a function value and invokes it.
 * Instance markers in arguments are swapped for live objects by parseInstances: in the setters
 * when the script asks for it, in calls and constructions without asking. Class names go through
 * scriptClass, so a withheld class looks to a script like an unknown one. createInstance stores
 * objects in the MusicBeatState variables map, where addInstance and callMethod find them.
 */
#include "vorpalua/ReflectionFunctions.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "backend/MusicBeatState.h"
#include "backend/TextUtil.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "orb/OrbSprite.h"
#include "states/PlayState.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/SpriteFunctions.h"

namespace {

// The object that holds the last segment of a path: the target instance for one segment, else
// the direct lookup of the first followed by the segments between.
rt::Value holderOf(const std::vector<std::string>& segments) {
    // The last segment is left to the caller: for "a.b.c" this gives the object reached by a and
    // b, and the caller then reads or writes c on it.
    return segments.size() == 1 ? LuaUtils::getTargetInstance() : LuaUtils::getPropertyLoop(segments);
}

// The group or list of a group path: a plain field of the target instance, or a dotted walk.
rt::Value groupOf(const std::string& path) {
    // Here the path names the container itself, so its last segment is walked too, whereas
    // holderOf leaves that one to its caller.
    if (path.find('.') == std::string::npos) return rt::getProperty(LuaUtils::getTargetInstance(), path);
    return LuaUtils::getPropertyLoop(LuaUtils::split(path, '.'), false);
}

// The element of a group or list, and whether the container is a list.
rt::Value elementOf(const rt::Value& container, int32_t index, bool& isList) {
    // Callers need isList because a numeric field and a missing element are treated differently
    // for lists than for groups.
    isList = container.asArray() != nullptr;
    if (isList) return container.asArray()->get(index);
    // A group keeps its elements in "members". A container without that field counts as a null
    // reference, while a "members" that is no list gives a null element.
    const rt::Value members = rt::getProperty(container, "members");
    if (members.isNull()) rt::throwNullReference();
    return members.asArray() ? members.asArray()->get(index) : rt::Value();
}

// Walks every segment but the last, starting at the class's statics: "a.b.c" gives the holder of
// c, and a single segment gives the class itself. useMaps applies to each step.
rt::Value walkFromClass(const rt::ClassInfo& owner, const std::vector<std::string>& segments, bool useMaps) {
    rt::Value current(&owner);
    for (size_t i = 0; i + 1 < segments.size(); ++i) current = LuaUtils::getVarInArray(current, segments[i], useMaps);
    return current;
}

}  // namespace

// instanceArg writes this marker and parseSingleInstance looks for it; both read it from here, so
// the two stay in step if it changes.
std::string ReflectionFunctions::instanceStr = "##VORPALUA_STRINGTOOBJ";

namespace {

// Instance arguments resolved through lists and records, each container once: a container met
// again gives what it gave the first time (itself while it is being resolved, so that one holding
// itself ends), so that a table built of the same table many times over costs its size, not its
// paths. A container with nothing to resolve is itself.
class InstanceResolver {
public:
    rt::Value resolve(const rt::Value& value) {
        if (!value.asArray() && !value.asRecord()) return ReflectionFunctions::parseSingleInstance(value);
        // The container is entered as its own result before its contents are visited. A list that
        // contains itself therefore finds this entry on the way down and stops there.
        const auto [at, first] = resolved_.try_emplace(value.rawObject(), value);
        if (!first) return at->second;
        rt::Value result = value.asArray() ? list(*value.asArray(), value) : record(*value.asRecord(), value);
        // The entry is looked up again instead of written through the iterator, because resolving
        // the contents can add entries and a rehash would invalidate it.
        resolved_[value.rawObject()] = result;
        return result;
    }

private:
    rt::Value list(const rt::Array& items, const rt::Value& original) {
        std::vector<rt::Value> out;
        out.reserve(items.items.size());
        bool changed = false;
        // Works on a copy of the items, since resolving one can read properties of the game and
        // the loop must not depend on the list staying as it was.
        for (const rt::Value& item : std::vector<rt::Value>(items.items)) {
            out.push_back(resolve(item));
            // One replaced item is enough for a new list: {1, marker, 3} becomes a new list of
            // three, while {1, 2, 3} is handed on as the very same object, so the receiver shares
            // it with the script.
            changed = changed || !identical(out.back(), item);
        }
        return changed ? rt::Value(rt::make<rt::Array>(std::move(out))) : original;
    }

    rt::Value record(const rt::Record& fields, const rt::Value& original) {
        auto out = rt::make<rt::Record>();
        bool changed = false;
        for (const auto& [name, field] : std::vector<std::pair<rt::Name, rt::Value>>(fields.fields())) {
            rt::Value resolved = resolve(field);
            // The comparison has to come before the move on the next step, which empties the
            // resolved value.
            changed = changed || !identical(resolved, field);
            out->set(name, std::move(resolved));
        }
        return changed ? rt::Value(out) : original;
    }

    // Values that refer to an object are the same only if it is the same object; contents are not
    // compared. Values without one are compared by value.
    static bool identical(const rt::Value& a, const rt::Value& b) {
        return a.kind() == b.kind() && a.rawObject() == b.rawObject() && (a.rawObject() || a == b);
    }

    // Keyed by the address of the container as it came in, not of its replacement.
    std::unordered_map<const rt::Object*, rt::Value> resolved_;
};

}  // namespace

// A fresh resolver for each call, so results are remembered only within it and a container edited
// between two calls is resolved anew.
rt::Value ReflectionFunctions::parseInstances(const rt::Value& value) { return InstanceResolver().resolve(value); }

rt::Value ReflectionFunctions::parseSingleInstance(const rt::Value& value) {
    if (value.isNull()) return value;
    const std::string text = value.toString();
    const std::string prefix = instanceStr + "::";
    // The bare marker with "::" and no path behind it is also returned unchanged, because the
    // length must exceed the prefix.
    if (text.size() <= prefix.size() || text.compare(0, prefix.size(), prefix) != 0) return value;
    const std::string rest = text.substr(prefix.size());
    // The last "::" separates the class: "a.b::pkg.Cls" reads a, then b, from the statics of
    // pkg.Cls, and plain "a.b" reads them from the play state.
    const size_t classAt = rest.rfind("::");
    rt::Value current(static_cast<const rt::Object*>(PlayState::instance));
    std::string path = rest;
    if (classAt != std::string::npos) {
        const rt::ClassInfo* owner = scriptClass(rest.substr(classAt + 2));
        // An unknown or withheld class leaves null as the starting point; the play state is not
        // used in its place.
        current = owner ? rt::Value(owner) : rt::Value();
        path = rest.substr(0, classAt);
    }
    // Segments are trimmed, so "a . b" names the same object as "a.b".
    for (const std::string& segment : LuaUtils::split(path, '.'))
        current = LuaUtils::getVarInArray(current, TextUtil::trim(segment));
    return current;
}

rt::Value ReflectionFunctions::callMethodFromObject(const rt::Value& object, const std::string& methodPath,
                                                    const rt::Value& args) {
    if (object.isNull()) return rt::Value();
    rt::Value current = object;
    // Unlike the property functions, this walk includes the last segment, since the function
    // itself is read as a property. callValue gets no receiver, so the value read must already
    // carry its object.
    for (const std::string& segment : LuaUtils::split(methodPath, '.'))
        current = LuaUtils::getVarInArray(current, TextUtil::trim(segment));
    if (current.isNull()) return rt::Value();
    // Arguments that are not a list count as none.
    const rt::Array* list = args.asArray();
    return rt::callValue(current, list ? std::span<const rt::Value>(list->items) : std::span<const rt::Value>());
}

const rt::ClassInfo* ReflectionFunctions::scriptClass(const std::string& name) {
    // The whole name is compared, case included, so an entry must be spelled as the full dotted
    // name a script would pass.
    static constexpr std::array<std::string_view, 3> kWithheld = {"Main", "ApplicationMain", "backend.DiscordPresence"};
    if (std::find(kWithheld.begin(), kWithheld.end(), name) != kWithheld.end()) return nullptr;
    return rt::ClassInfo::byName(name);
}

namespace {

// Arguments of a call: the instance-resolved list, or none when the value is no list.
rt::Value callArguments(const rt::Value& args) {
    // A lone value is dropped, not wrapped: a script that passes 5 instead of {5} makes a call
    // without arguments.
    const rt::Value resolved = ReflectionFunctions::parseInstances(args);
    return resolved.asArray() ? resolved : rt::Value();
}

void implementCalls(GroobaLua& script) {
    script.addCallback("callMethod", [](const LuaArgs& a) {
        std::vector<std::string> segments = LuaUtils::split(a.text(0, "null"), '.');
        rt::Value parent(static_cast<const rt::Object*>(PlayState::instance));
        std::string path = a.text(0, "null");
        // Script variables win over fields of the play state. With a variable "box", the path
        // "box.move" becomes parent box and path "move"; without one, the whole path is walked
        // from the play state.
        const rt::Value stored = rt::deref(MusicBeatState::getVariables()).get(TextUtil::trim(segments[0]));
        if (!stored.isNull()) {
            segments.erase(segments.begin());
            path.clear();
            for (const std::string& segment : segments) path += (path.empty() ? "" : ".") + segment;
            path = TextUtil::trim(path);
            parent = stored;
        }
        const rt::Value args = callArguments(a.any(1));
        // When the variable's name was the whole path, nothing is left to walk and the variable
        // itself is called as a function.
        if (!path.empty()) return ReflectionFunctions::callMethodFromObject(parent, path, args);
        const rt::Array* list = args.asArray();
        return rt::callValue(parent, list ? std::span<const rt::Value>(list->items) : std::span<const rt::Value>());
    });
    script.addCallback("callMethodFromClass", [](const LuaArgs& a) {
        const rt::ClassInfo* owner = ReflectionFunctions::scriptClass(a.text(0, "null"));
        // An unknown class becomes a null object, for which callMethodFromObject returns null, so
        // this call logs nothing where the class property functions do.
        return ReflectionFunctions::callMethodFromObject(owner ? rt::Value(owner) : rt::Value(), a.text(1, "null"),
                                                         callArguments(a.any(2)));
    });
    script.addCallback("createInstance", [](const LuaArgs& a) {
        std::string name;
        // Dots are left out because paths are split at them: "my.box" is stored as "mybox", a name
        // that callMethod can find as one segment.
        for (char c : TextUtil::trim(a.text(0, "null")))
            if (c != '.') name.push_back(c);
        const std::string className = a.text(1, "null");
        const rt::Ref<rt::StringMap> variables = MusicBeatState::getVariables();
        // A name in use is refused before the class is looked up or anything is constructed, so
        // the object already stored stays as it is.
        if (!rt::deref(variables).get(name).isNull()) {
            GroobaLua::luaTrace("createInstance: Variable " + name + " is already being used and cannot be replaced!",
                                false, false, GroobaLua::kRed);
            return rt::Value(false);
        }
        const rt::ClassInfo* owner = ReflectionFunctions::scriptClass(className);
        if (!owner) {
            GroobaLua::luaTrace("createInstance: Class " + className + " not found", false, false, GroobaLua::kRed);
            return rt::Value(false);
        }
        const rt::Value resolved = ReflectionFunctions::parseInstances(a.any(2));
        const rt::Array* list = resolved.asArray();
        const rt::Value made = owner->construct(list ? std::span<const rt::Value>(list->items) : std::span<const rt::Value>());
        if (made.isNull()) {
            GroobaLua::luaTrace("createInstance: Failed to create " + name + ", arguments are possibly wrong.", false,
                                false, GroobaLua::kRed);
            return rt::Value(false);
        }
        // Stored only once construction has succeeded. The object is not in the scene yet;
        // addInstance puts it there.
        variables->set(name, made);
        return rt::Value(true);
    });
    script.addCallback("addInstance", [](const LuaArgs& a) {
        // The name is looked up exactly as given, without the trimming and dot removal that
        // createInstance does.
        const std::string name = a.text(0, "null");
        const rt::Value object = rt::deref(MusicBeatState::getVariables()).get(name);
        if (object.isNull())
            GroobaLua::luaTrace("addInstance: Can't add what doesn't exist~ (" + name + ")", false, false, GroobaLua::kRed);
        else SpriteFunctions::addToScene(object, a.boolean(1));
        return rt::Value();
    });
    script.addCallback("instanceArg", [](const LuaArgs& a) {
        // Only text is built here: "a.b" with class "pkg.Cls" gives the marker, then
        // "::a.b::pkg.Cls". The object is looked up when the text is used, so it is the one
        // reachable at that moment.
        std::string text = ReflectionFunctions::instanceStr + "::" + a.text(0, "null");
        if (a.has(1)) text += "::" + a.text(1, "null");
        return rt::Value(text);
    });
}

}  // namespace

void ReflectionFunctions::implement(GroobaLua& script) {
    script.addCallback("getProperty", [](const LuaArgs& a) {
        const std::vector<std::string> segments = LuaUtils::split(a.text(0, "null"), '.');
        // The maps flag reaches only the last segment, as holderOf takes no such flag; the class
        // functions pass it to every step.
        return LuaUtils::getVarInArray(holderOf(segments), segments.back(), a.boolean(1));
    });
    script.addCallback("setProperty", [](const LuaArgs& a) {
        const std::vector<std::string> segments = LuaUtils::split(a.text(0, "null"), '.');
        const rt::Value value = a.boolean(3) ? parseInstances(a.any(1)) : a.any(1);
        LuaUtils::setVarInArray(holderOf(segments), segments.back(), value, a.boolean(2));
        // The script gets back the value it passed, not the object a marker was resolved to.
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
        // The walk stops at the holder and the last segment is read from it, so a path of one
        // segment reads a static of the class directly.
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
        // The arguments run class, path, value, maps flag, instance flag. Without the last flag a
        // marker is written as plain text.
        const rt::Value value = a.boolean(4) ? parseInstances(a.any(2)) : a.any(2);
        LuaUtils::setVarInArray(walkFromClass(*owner, segments, a.boolean(3)), segments.back(), value, a.boolean(3));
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
        // Only lists are checked for a missing element here; a group's null member goes on to
        // getGroupStuff.
        if (isList && element.isNull()) {
            GroobaLua::luaTrace("getPropertyFromGroup: Object #" + std::to_string(index) + " from group: " + path +
                                    " doesn't exist!",
                                false, false, GroobaLua::kRed);
            return rt::Value();
        }
        const rt::Value& field = a.any(2);
        // A number as field serves lists of lists: index 2 and field 1 read container[2][1]. For a
        // group the number is turned into text and used as a name.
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
        // A missing list element ends the call without the log line that the getter writes.
        // Whichever way the call ends, the script gets its own value back.
        if (isList && element.isNull()) return a.any(3);
        const rt::Value& field = a.any(2);
        const rt::Value value = a.boolean(5) ? parseInstances(a.any(3)) : a.any(3);
        if (isList && field.isNumber()) rt::deref(element.asArray()).set(LuaArgs::integerOf(field), value);
        else LuaUtils::setGroupStuff(element, field.toString(), value, a.boolean(4));
        return a.any(3);
    });
    script.addCallback("addToGroup", [](const LuaArgs& a) {
        const std::string group = a.text(0, "null");
        const std::string tag = a.text(1, "null");
        // Without an index it is -1, which means append; 0 and above insert at that position.
        const int32_t index = a.integer(2, -1);
        const rt::Value sprite = LuaUtils::getObjectDirectly(tag);
        if (!sprite.as<OrbSprite>()) {
            GroobaLua::luaTrace("addToGroup: Object " + tag + " is not valid!", false, false, GroobaLua::kRed);
            return rt::Value();
        }
        // The group must be a plain field of the target instance here, as dotted paths are not
        // walked as they are in groupOf.
        const rt::Value container = rt::getProperty(LuaUtils::getTargetInstance(), group);
        if (container.isNull()) {
            GroobaLua::luaTrace("addToGroup: Group/Array " + group + " is not valid!", false, false, GroobaLua::kRed);
            return rt::Value();
        }
        if (index < 0) rt::callMethod(container, container.asArray() ? "push" : "add", std::array{sprite});
        else rt::callMethod(container, "insert", std::array{rt::Value(index), sprite});
        return rt::Value();
    });
    script.addCallback("removeFromGroup", [](const LuaArgs& a) {
        const std::string group = a.text(0, "null");
        const int32_t index = a.integer(1, -1);
        const bool destroyAfter = a.boolean(3, true);
        rt::Value sprite;
        // A tag takes precedence: when one is given, the index is not used.
        if (a.has(2)) {
            const std::string tag = a.text(2, "null");
            sprite = LuaUtils::getObjectDirectly(tag);
            if (!sprite.as<OrbSprite>()) {
                GroobaLua::luaTrace("removeFromGroup: Object " + tag + " is not valid!", false, false, GroobaLua::kRed);
                return rt::Value();
            }
        }
        const rt::Value container = rt::getProperty(LuaUtils::getTargetInstance(), group);
        if (container.isNull()) {
            GroobaLua::luaTrace("removeFromGroup: Group/Array " + group + " is not valid!", false, false,
                                GroobaLua::kRed);
            return rt::Value();
        }
        if (const rt::Array* list = container.asArray()) {
            // An element removed by its index is the list's own and is never destroyed.
            if (sprite.isNull()) {
                // The list's "remove" is given the element rather than its position, so the
                // element is fetched by index first.
                rt::callMethod(container, "remove", std::array{list->get(index)});
                return rt::Value();
            }
            rt::callMethod(container, "remove", std::array{sprite});
        } else {
            if (sprite.isNull()) sprite = rt::deref(rt::getProperty(container, "members").asArray()).get(index);
            rt::callMethod(container, "remove", std::array{sprite, rt::Value(true)});
        }
        // Destroyed only after removal, so the container has let go of the sprite by then. Lists
        // get here only when a tag was given.
        if (destroyAfter) rt::callMethod(sprite, "destroy", std::span<const rt::Value>());
        return rt::Value();
    });
    implementCalls(script);
}
