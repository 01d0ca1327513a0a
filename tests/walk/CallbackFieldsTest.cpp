// Every field and every property setter that holds a callback, found from the reflection
// (rt::Member::holdsFunction), of every class a script reaches by name, instance and static: a
// write by name (and a call of a setter's set_ method) of anything but a function or null is
// refused as a script error and leaves the callback as it was, so that what the game calls later
// is always callable; a function and null are taken. A setter that stores what it is given in a
// callback field of its object, or of an object the object holds, is marked so itself.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace {

class CallbackFieldsTest : public GeneratedGame {};

// What a script may write into a callback field by mistake.
std::vector<rt::Value> notFunctions() {
    return {rt::Value(5), rt::Value(0.5), rt::Value(true), rt::Value("trace"), rt::Value(rt::make<rt::Array>()),
            rt::Value(rt::make<rt::Record>())};
}

// A function a script writes.
rt::Value aFunction() {
    return rt::Value(rt::makeFunction("callback", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
}

// Writes every value into the callback of `target` (a field plainly, a setter through the
// property and its set_ method) and reads it back.
void expectOnlyFunctions(const rt::Value& target, const rt::Member& m, const std::string& where) {
    SCOPED_TRACE(where);
    const rt::Access access = m.plainWrite ? rt::Access::Plain : rt::Access::Property;
    const rt::Value before = rt::getMember(target, m.name, access);
    for (const rt::Value& wrong : notFunctions()) {
        EXPECT_THROW(rt::setMember(target, m.name, wrong, access), rt::Error) << where << " took " << wrong.toString();
        if (!m.plainWrite)
            EXPECT_THROW(rt::callMethod(target, "set_" + m.name.str(), std::vector<rt::Value>{wrong}), rt::Error)
                << where << "'s set_ took " << wrong.toString();
        EXPECT_EQ(rt::getMember(target, m.name, access), before) << where << " changed by " << wrong.toString();
    }
    const rt::Value function = aFunction();
    rt::setMember(target, m.name, function, access);
    EXPECT_TRUE(rt::getMember(target, m.name, access).asFunction()) << where;
    rt::setMember(target, m.name, rt::Value(), access);
    EXPECT_TRUE(rt::getMember(target, m.name, access).isNull()) << where;
    rt::setMember(target, m.name, before, access);
}

// Whether a callback field of `target`, or of an object one of its fields holds, holds `function`.
bool inACallbackField(const rt::Value& target, const rt::Value& function) {
    const rt::ClassInfo* c = rt::classOf(target);
    if (!c) return false;
    for (const rt::Member* m : walk::ClassWalk::membersOf(*c, false)) {
        if (!m->plainRead) continue;
        const rt::Value held = rt::getField(target, m->name);
        if (m->holdsFunction && held.rawObject() == function.rawObject()) return true;
        if (m->objectField != rt::Member::ObjectField::None && held.rawObject() && held.rawObject() != target.rawObject()) {
            const rt::ClassInfo* inner = rt::classOf(held);
            for (const rt::Member* f : inner ? walk::ClassWalk::membersOf(*inner, false) : std::vector<const rt::Member*>{})
                if (f->holdsFunction && f->plainRead && rt::getField(held, f->name).rawObject() == function.rawObject()) return true;
        }
    }
    return false;
}

// Each setter not marked as holding a callback that stores a function it is given in one.
void expectNoUnmarkedCallbackSetter(const rt::Value& target, const rt::ClassInfo& c) {
    for (const rt::Member* m : walk::ClassWalk::membersOf(c, false)) {
        if (m->holdsFunction || m->plainWrite || !m->propertyWrite) continue;
        const rt::Value function = aFunction();
        try {
            rt::setProperty(target, m->name, function);
        } catch (const rt::Error&) {
            continue;
        }
        EXPECT_FALSE(inACallbackField(target, function)) << c.name() << "." << m->name.str() << " stores a callback unmarked";
    }
}

// An instance of the class as a script makes it: without arguments, else empty, else with the
// first of a few plain argument lists that the class takes.
rt::Value made(const rt::ClassInfo& c, walk::ClassWalk& walker) {
    const rt::Value instance = walker.construct(c);
    if (instance.rawObject()) return instance;
    for (const rt::Value& shape : {rt::Value(0), rt::Value("a"), rt::Value(rt::make<rt::Array>())})
        for (size_t count = 1; count <= 5; ++count) try {
                return walker.adopt(c.construct(std::vector<rt::Value>(count, shape)));
            } catch (const rt::Error&) {
            }
    return rt::Value();
}

// The classes whose constructors take arguments of their own meaning, made as the game makes them.
rt::Value madeWithItsOwnArguments(const std::string& name) {
    const rt::ClassInfo& c = rt::deref(rt::ClassInfo::byName(name));
    if (name == "options.Option")
        return c.construct(std::vector<rt::Value>{rt::Value("Row"), rt::Value("A row"), rt::Value("downScroll")});
    if (name == "orb.system.debug.completion.CompletionList") return c.construct(std::vector<rt::Value>{rt::Value(3)});
    if (name == "orb.addons.transition.Transition")
        return c.construct(std::vector<rt::Value>{rt::deref(rt::ClassInfo::byName("orb.addons.transition.TransitionData")).construct({})});
    return rt::Value();
}

TEST_F(CallbackFieldsTest, TakeOnlyAFunctionOrNull) {
    std::vector<rt::ClassInfo*> classes = rt::ClassInfo::all();
    std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    std::set<const rt::Member*> found, checked;
    const auto holdsACallback = [](const rt::Member& m) { return m.holdsFunction && (m.plainWrite || m.propertyWrite); };
    // Each class's instance made as a script makes it (else an empty one), let go of after its class.
    walk::ClassWalk walker(0, 0);
    for (const rt::ClassInfo* c : classes) {
        if (c->isInterface()) continue;
        for (const rt::Member& m : c->ownInstanceMembers())
            if (holdsACallback(m)) found.insert(&m);
        for (const rt::Member& m : c->ownStaticMembers()) {
            if (!holdsACallback(m)) continue;
            found.insert(&m);
            expectOnlyFunctions(rt::Value(c), m, c->name() + "." + m.name.str());
            checked.insert(&m);
        }
        if (walk::excluded(c->name(), "*") || walk::excluded(c->name(), "new")) continue;
        rt::Value instance = walker.adopt(madeWithItsOwnArguments(c->name()));
        if (!instance.rawObject()) instance = made(*c, walker);
        if (!instance.rawObject()) continue;
        for (const rt::Member* m : walk::ClassWalk::membersOf(*c, false))
            if (holdsACallback(*m) && checked.insert(m).second) expectOnlyFunctions(instance, *m, c->name() + "." + m->name.str());
        expectNoUnmarkedCallbackSetter(instance, *c);
        walker.letGo();
    }
    walker.letGo();
    for (const std::string& failure : walker.failures) ADD_FAILURE() << failure;
    std::string unchecked;
    for (const rt::Member* m : found)
        if (!checked.count(m)) unchecked += " " + m->name.str();
    RecordProperty("unchecked", unchecked);
    for (const char* named : {"orb.OrbSubState.openCallback", "orb.OrbSubState.closeCallback", "objects.VideoSprite.finishCallback",
                              "objects.VideoSprite.onSkip", "orb.addons.transition.Transition.finishCallback", "options.Option.onChange",
                              "options.Option.getValue", "options.Option.setValue",
                              "orb.system.debug.completion.CompletionList.completed",
                              "orb.system.debug.completion.CompletionList.selectionChanged",
                              "orb.system.debug.completion.CompletionList.closed"}) {
        const std::string name = named;
        const size_t dot = name.rfind('.');
        const rt::ClassInfo* c = rt::ClassInfo::byName(name.substr(0, dot));
        ASSERT_TRUE(c) << named;
        EXPECT_TRUE(checked.count(c->findInstance(rt::Name(name.substr(dot + 1))))) << named;
    }
}

}  // namespace
