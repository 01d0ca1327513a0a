#pragma once

// The game's objects as a script reaches them by name: from every static of every class (OrbG's
// parts among them), through fields and properties, map values and list entries, to a depth of
// three. Objects with lives of their own (states, tweens, timers, scripts) are left out, and so is
// what a script made, to the acts, as are the members the class walk leaves alone (ClassWalk.h).
//
// Two uses: the acts a script can make on each object reached (`acts`: write each member it can
// write, set each entry and add one, call each method without arguments and with the usual
// ones), each as a line of HScript or of Lua; and what the objects hold (`snapshot`: each place's value, objects by their
// kind and class), so that two games can be compared.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "../AllClassesBuilt.h"
#include "ClassWalk.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/system/GlobalChanges.h"
#include "orb/system/GlobalPlaces.h"
#include "orb/util/OrbPool.h"
#include "orb/util/OrbSharedObject.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace graph {

constexpr int32_t kDepth = 3;

// One step from a holder to what it holds, as a script names it.
struct Step {
    enum class Kind : uint8_t { Member, Index, Key };
    Kind kind;
    std::string name;  // a member's name, a map's text key
    int32_t index = 0;  // a list's index, a map's integer key
    bool intKey = false;
};

struct Path {
    std::string className;
    std::vector<Step> steps;

    Path then(Step step) const {
        Path next = *this;
        next.steps.push_back(std::move(step));
        return next;
    }
    std::string text() const {
        std::string out = className;
        for (const Step& s : steps) {
            if (s.kind == Step::Kind::Member) out += "." + s.name;
            else if (s.kind == Step::Kind::Index || s.intKey) out += "[" + std::to_string(s.index) + "]";
            else out += "['" + s.name + "']";
        }
        return out;
    }
};

// An argument of a call: a plain value, an object of the graph by its path, or a value the
// script makes of its own as each language writes it (an empty list, a map of one entry, an empty
// record, a function).
struct Argument {
    enum class Made : uint8_t { None, List, Map, Record, Function };
    rt::Value plain;
    std::optional<Path> object;
    Made made = Made::None;

    std::string text() const {
        static const char* madeTexts[] = {"", "[]", "['x' => 1]", "{}", "function() {}"};
        if (object) return object->text();
        if (made != Made::None) return madeTexts[static_cast<int>(made)];
        return plain.isString() ? "'" + plain.toString() + "'" : plain.toString();
    }
};

// What one line of a script does to a holder.
struct Act {
    enum class Kind : uint8_t { Write, SetEntry, AddEntry, Call };
    Kind kind;
    Path holder;
    // The member written or called, or the entry set (the last step of `holder` + `entry`).
    Step entry;
    // What the place holds now, a plain value as it is and an object by its kind only: the value
    // written is another of its kind.
    rt::ValueKind heldKind = rt::ValueKind::Null;
    rt::Value held;
    // The holder is a map, a list or a record.
    rt::ValueKind container = rt::ValueKind::Instance;
    // A call's arguments.
    std::vector<Argument> args;

    std::string name() const {
        static const char* kinds[] = {"write", "set", "add", "call"};
        std::string out = std::string(kinds[static_cast<int>(kind)]) + " " + holder.then(entry).text();
        if (kind != Kind::Call) return out;
        std::string list;
        for (const Argument& a : args) list += (list.empty() ? "" : ", ") + a.text();
        return out + "(" + list + ")";
    }
};

// A name that both languages write as it is.
inline bool plainName(const std::string& name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// An object a script reaches and may change: no plain value, class or function, none with a life of
// its own.
inline bool walked(const rt::Value& value) {
    switch (value.kind()) {
        case rt::ValueKind::Array:
        case rt::ValueKind::Record:
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap:
        case rt::ValueKind::Instance: return !ownLife(value);
        default: return false;
    }
}

inline rt::Value readMember(const rt::Value& holder, const rt::Member& m) {
    try {
        return rt::getProperty(holder, m.name);
    } catch (const rt::Error&) {
        return rt::Value();
    }
}

// Walks what a script reaches: `visit(path, value)` for each object, once, and `place(path,
// value)` for each place of each (members, entries), in a stable order.
class Walk {
public:
    // Objects whose places are not walked (none when null).
    std::function<bool(const rt::Value&)> skip;
    // Whether to walk what a script made too: the game may have made it during a script's call.
    bool scriptsOwn = false;
    std::function<void(const Path&, const rt::Value&)> object;
    std::function<void(const Path&, const rt::Member*, const rt::Value&)> member;
    std::function<void(const Path&, const Step&, const rt::Value&, rt::ValueKind)> entry;

    void run() {
        buildAllClasses();
        for (const rt::ClassInfo* c : walk::classesByName()) {
            if (walk::excluded(c->name(), "*")) continue;
            const Path path{c->name(), {}};
            const rt::Value holder(c);
            for (const rt::Member* m : walk::ClassWalk::membersOf(*c, true)) {
                if (left(*c, *m)) continue;
                const rt::Value value = m->kind == rt::Member::Kind::Method ? rt::Value() : readMember(holder, *m);
                if (member) member(path, m, value);
                if (m->kind != rt::Member::Kind::Method) reach(path.then({Step::Kind::Member, m->name.str()}), value, 1);
            }
        }
    }

private:
    std::unordered_set<const rt::Object*> seen_;

    // A member left alone: one the class walk leaves, one no script names as it is, and one whose
    // change is meant to outlast its script.
    static bool left(const rt::ClassInfo& c, const rt::Member& m) {
        const std::string& name = m.name.str();
        return walk::excluded(c.name(), name) || !plainName(name) || GlobalChanges::keeps(c.name(), name);
    }

    void reach(const Path& path, const rt::Value& value, int32_t depth) {
        if (!walked(value) || (!scriptsOwn && value.rawObject()->madeByScriptWork())) return;
        if (!seen_.insert(value.rawObject()).second || (skip && skip(value))) return;
        if (object) object(path, value);
        const bool further = depth < kDepth;
        if (const rt::Array* list = value.asArray()) {
            const std::vector<rt::Value> items = list->items;
            for (size_t i = 0; i < items.size(); ++i) {
                const Step step{Step::Kind::Index, {}, static_cast<int32_t>(i)};
                if (entry) entry(path, step, items[i], value.kind());
                if (further) reach(path.then(step), items[i], depth + 1);
            }
        } else if (const rt::Record* record = value.asRecord()) {
            const auto fields = record->fields();
            for (const auto& [name, field] : fields) {
                if (!plainName(name.str())) continue;
                const Step step{Step::Kind::Member, name.str()};
                if (entry) entry(path, step, field, value.kind());
                if (further) reach(path.then(step), field, depth + 1);
            }
        } else if (value.asStringMap() || value.asIntMap()) {
            for (const rt::Value& key : rt::mapKeys(value)) {
                if (key.isString() && !plainName(key.toString())) continue;
                const Step step{Step::Kind::Key, key.isString() ? key.toString() : "", key.toInt(), !key.isString()};
                const rt::Value held = rt::callBuiltin(value, rt::Name("get"), std::array{key});
                if (entry) entry(path, step, held, value.kind());
                if (further) reach(path.then(step), held, depth + 1);
            }
        } else if (const rt::ClassInfo* c = value.rawObject()->classInfo()) {
            if (walk::excluded(c->name(), "*")) return;
            for (const rt::Member* m : walk::ClassWalk::membersOf(*c, false)) {
                if (left(*c, *m)) continue;
                const rt::Value held = m->kind == rt::Member::Kind::Method ? rt::Value() : readMember(value, *m);
                if (member) member(path, m, held);
                if (further && m->kind != rt::Member::Kind::Method) reach(path.then({Step::Kind::Member, m->name.str()}), held, depth + 1);
            }
        }
    }
};

// A plain value as it is; an object as none, so that the acts hold none of the game's objects.
inline rt::Value plainOf(const rt::Value& value) { return value.isPlain() ? value : rt::Value(); }

// Whether a script can write the member by name.
inline bool writable(const rt::Member& m) {
    return m.kind != rt::Member::Kind::Method && (m.plainWrite || m.propertyWrite);
}

// The record of an open save.
inline bool saveRecord(const rt::Value& value) {
    if (!value.asRecord() || !OrbSharedObject::all) return false;
    for (const auto& [id, open] : OrbSharedObject::all->entries())
        if (const auto* save = open.as<OrbSharedObject>(); save && save->data.rawObject() == value.rawObject()) return true;
    return false;
}

// A plain value a script writes as it is in both languages: a truth value, a number of a few
// digits, a short text of letters and digits.
inline bool literal(const rt::Value& value) {
    switch (value.kind()) {
        case rt::ValueKind::Bool:
        case rt::ValueKind::Int: return true;
        case rt::ValueKind::Float: return std::isfinite(value.rawFloat()) && std::abs(value.rawFloat()) < 1e6;
        case rt::ValueKind::String: {
            const std::string text = value.toString();
            return !text.empty() && text.size() <= 24 &&
                   std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
        }
        default: return false;
    }
}

// What a holder offers the usual arguments of its methods: its plain fields' values (all, and its
// floating-point numbers and texts apart), a name of one of its members, and, for an object of
// any class, one it holds (a group's member).
struct Offer {
    std::vector<rt::Value> plains;
    std::vector<rt::Value> floats;
    std::vector<rt::Value> texts;
    std::string memberName;
    std::optional<Path> held;

    void add(const rt::Value& value) {
        if (!literal(value)) return;
        if (plains.size() < 4) plains.push_back(value);
        if (value.isFloat() && floats.size() < 4) floats.push_back(value);
        if (value.isString() && texts.size() < 4) texts.push_back(value);
    }
};

// The objects of the graph a method's object parameters are given: for each class, the first
// objects found of it or of a class derived from it, by their paths.
class ObjectsByClass {
public:
    void add(const rt::ClassInfo* c, const Path& path) {
        if (c) objects_.emplace_back(c, path);
    }
    // One of `wanted`'s objects other than the holder; none when the graph reaches none.
    std::optional<Path> of(const rt::ClassInfo* wanted, const std::string& holder) {
        auto& paths = found_[wanted];
        if (!paths) {
            paths.emplace();
            for (const auto& [c, path] : objects_)
                if (c->isSubclassOf(wanted) && paths->size() < 2) paths->push_back(path);
        }
        for (const Path& path : *paths)
            if (path.text() != holder) return path;
        return paths->empty() ? std::nullopt : std::optional<Path>(paths->front());
    }

private:
    std::vector<std::pair<const rt::ClassInfo*, Path>> objects_;
    std::map<const rt::ClassInfo*, std::optional<std::vector<Path>>> found_;
};

// The argument lists a modder usually passes a method, a value of the kind each parameter takes:
// a small integer; the holder's own floating-point number, else 1; true; a member's name for the
// first text, the holder's own texts for the next; an object of the graph of the parameter's
// class, or the holder's for any object; an empty list, a map, an empty record; a function of the
// script's own; the holder's plain values in turn for any value. A method whose last parameters
// have defaults is called as usual without them, and with every parameter given (the call
// without arguments is made already); a variadic one with two of any value.
inline std::vector<std::vector<Argument>> usualArguments(const rt::Member& m, const Offer& offer, const Path& holder,
                                                         ObjectsByClass& objects, const std::optional<Path>& anyObject) {
    using Kind = rt::Parameter::Kind;
    if (m.arity == 0) return {};
    const size_t count = m.arity < 0 ? 2 : static_cast<size_t>(m.arity);
    size_t floats = 0, texts = 0, plains = 0;
    const auto inTurn = [](const std::vector<rt::Value>& values, size_t& next, const rt::Value& none) {
        return values.empty() ? none : values[next++ % values.size()];
    };
    std::vector<Argument> all;
    for (size_t i = 0; i < count; ++i) {
        const Kind kind = m.parameters ? m.parameters[i].kind : Kind::Any;
        switch (kind) {
            case Kind::Bool: all.push_back({rt::Value(true)}); break;
            case Kind::Int: all.push_back({rt::Value(1)}); break;
            case Kind::Float: all.push_back({inTurn(offer.floats, floats, rt::Value(1))}); break;
            case Kind::Text: {
                const rt::Value name(offer.memberName.empty() ? std::string("x") : offer.memberName);
                all.push_back({texts++ == 0 || offer.texts.empty() ? name : offer.texts[(texts - 2) % offer.texts.size()]});
                break;
            }
            case Kind::Object: {
                const rt::ClassInfo* wanted = m.parameters[i].objectClass ? m.parameters[i].objectClass() : nullptr;
                all.push_back({{}, wanted ? objects.of(wanted, holder.text()) : anyObject});
                break;
            }
            case Kind::List: all.push_back({{}, {}, Argument::Made::List}); break;
            case Kind::Map: all.push_back({{}, {}, Argument::Made::Map}); break;
            case Kind::Record: all.push_back({{}, {}, Argument::Made::Record}); break;
            case Kind::Function: all.push_back({{}, {}, Argument::Made::Function}); break;
            case Kind::Any: all.push_back({inTurn(offer.plains, plains, rt::Value(1))}); break;
        }
    }
    const size_t required = m.arity < 0 ? count : count - std::min<size_t>(m.defaults, count);
    std::vector<std::vector<Argument>> lists;
    if (required > 0 && required < count) lists.emplace_back(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(required));
    lists.push_back(std::move(all));
    return lists;
}

// Every act a script can make on what it reaches, in a stable order.
inline std::vector<Act> acts() {
    std::vector<Act> found;
    // The calls with parameters, by their zero-argument act, with their member.
    std::vector<std::pair<size_t, const rt::Member*>> withParameters;
    std::map<std::string, Offer> offers;
    ObjectsByClass objects;
    std::optional<Path> firstObject;
    // A path both languages name: members and list entries, no map's key.
    const auto nameable = [](const Path& path) {
        return std::none_of(path.steps.begin(), path.steps.end(), [](const Step& s) { return s.kind == Step::Kind::Key; });
    };
    Walk walk;
    walk.member = [&](const Path& path, const rt::Member* m, const rt::Value& held) {
        const Step step{Step::Kind::Member, m->name.str()};
        Offer& offer = offers[path.text()];
        if (m->kind == rt::Member::Kind::Method) {
            if (m->arity != 0) withParameters.emplace_back(found.size(), m);
            found.push_back({Act::Kind::Call, path, step});
            return;
        }
        if (offer.memberName.empty()) offer.memberName = m->name.str();
        offer.add(held);
        if (writable(*m)) found.push_back({Act::Kind::Write, path, step, held.kind(), plainOf(held)});
    };
    walk.entry = [&](const Path& path, const Step& step, const rt::Value& held, rt::ValueKind container) {
        found.push_back({Act::Kind::SetEntry, path, step, held.kind(), plainOf(held), container});
    };
    walk.object = [&](const Path& path, const rt::Value& value) {
        if (value.kind() == rt::ValueKind::Instance && nameable(path)) {
            Path holder = path;
            holder.steps.pop_back();
            Offer& offer = offers[holder.text()];
            if (!offer.held) offer.held = path;
            if (!firstObject) firstObject = path;
            objects.add(value.rawObject()->classInfo(), path);
        }
        // A field a script adds to a save's record is its own: a mod saves its data so.
        if (value.kind() == rt::ValueKind::Instance || saveRecord(value)) return;
        const bool intKeys = value.asIntMap() != nullptr;
        const Step added = value.asArray() ? Step{Step::Kind::Index, {}, -1}
                                           : Step{intKeys ? Step::Kind::Key : Step::Kind::Member, "addedByScript", 424242, intKeys};
        found.push_back({Act::Kind::AddEntry, path, added, rt::ValueKind::Null, {}, value.kind()});
    };
    walk.run();
    if (!firstObject) return found;
    // Each call with parameters follows its call without arguments.
    std::vector<Act> all;
    all.reserve(found.size() + withParameters.size() * 2);
    auto next = withParameters.begin();
    for (size_t i = 0; i < found.size(); ++i) {
        all.push_back(found[i]);
        if (next == withParameters.end() || next->first != i) continue;
        const Offer& offer = offers[found[i].holder.text()];
        for (std::vector<Argument>& args : usualArguments(*next->second, offer, found[i].holder, objects, offer.held ? offer.held : firstObject)) {
            Act call = found[i];
            call.args = std::move(args);
            all.push_back(std::move(call));
        }
        ++next;
    }
    return all;
}

// A value's form for a comparison: plain values as they are, objects by their kind and class.
inline std::string formOf(const rt::Value& value) {
    switch (value.kind()) {
        case rt::ValueKind::Instance: {
            const rt::ClassInfo* c = value.rawObject()->classInfo();
            return "<" + (c ? c->name() : std::string("object")) + ">";
        }
        case rt::ValueKind::Array: return "<list of " + std::to_string(value.asArray()->length()) + ">";
        case rt::ValueKind::Record: return "<record of " + std::to_string(value.asRecord()->size()) + ">";
        case rt::ValueKind::StringMap:
        case rt::ValueKind::IntMap:
        case rt::ValueKind::ObjectMap: return "<map of " + std::to_string(rt::mapKeys(value).size()) + ">";
        case rt::ValueKind::Function: return "<function>";
        case rt::ValueKind::Float:
            if (std::isnan(value.rawFloat())) return "NaN";
            [[fallthrough]];
        default: return std::string(rt::kindName(value.kind())) + " " + value.toString();
    }
}

// Each place reached, by its path, with the form of its value. What pools and the cameras' stores
// of drawing items hold is what their last use left, whoever used them: they are seen by their
// form only.
inline std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> places;
    Walk walk;
    walk.skip = [](const rt::Value& value) { return value.as<OrbPool>() || value.as<OrbDrawBaseItem>(); };
    walk.scriptsOwn = true;
    walk.member = [&](const Path& path, const rt::Member* m, const rt::Value& held) {
        if (m->kind != rt::Member::Kind::Method) places.emplace(path.text() + "." + m->name.str(), formOf(held));
    };
    walk.entry = [&](const Path& path, const Step& step, const rt::Value& held, rt::ValueKind) {
        places.emplace(path.then(step).text(), formOf(held));
    };
    walk.run();
    return places;
}

}  // namespace graph
