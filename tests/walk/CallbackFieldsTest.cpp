// Every field that holds a callback, found from the reflection (rt::Member::holdsFunction), of
// every class a script reaches by name, instance and static: a write by name of anything but a
// function or null is refused as a script error and leaves the field as it was, so that what the
// game calls later is always callable; a function and null are taken.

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

// Writes every value into the field of `target` and reads it back.
void expectOnlyFunctions(const rt::Value& target, const rt::Member& m, const std::string& where) {
    SCOPED_TRACE(where);
    const rt::Value before = rt::getField(target, m.name);
    for (const rt::Value& wrong : notFunctions()) {
        EXPECT_THROW(rt::setField(target, m.name, wrong), rt::Error) << where << " took " << wrong.toString();
        EXPECT_EQ(rt::getField(target, m.name), before) << where << " changed by " << wrong.toString();
    }
    const rt::Value function(rt::makeFunction("callback", 0, [](std::span<const rt::Value>) { return rt::Value(); }));
    rt::setField(target, m.name, function);
    EXPECT_TRUE(rt::getField(target, m.name).asFunction()) << where;
    rt::setField(target, m.name, rt::Value());
    EXPECT_TRUE(rt::getField(target, m.name).isNull()) << where;
    rt::setField(target, m.name, before);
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

TEST_F(CallbackFieldsTest, TakeOnlyAFunctionOrNull) {
    std::vector<rt::ClassInfo*> classes = rt::ClassInfo::all();
    std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    std::set<const rt::Member*> found, checked;
    // Each class's instance made as a script makes it (else an empty one), let go of after its class.
    walk::ClassWalk walker(0, 0);
    for (const rt::ClassInfo* c : classes) {
        if (c->isInterface()) continue;
        for (const rt::Member& m : c->ownInstanceMembers())
            if (m.holdsFunction && m.plainWrite) found.insert(&m);
        for (const rt::Member& m : c->ownStaticMembers()) {
            if (!m.holdsFunction || !m.plainWrite) continue;
            found.insert(&m);
            expectOnlyFunctions(rt::Value(c), m, c->name() + "." + m.name.str());
            checked.insert(&m);
        }
        if (walk::excluded(c->name(), "*") || walk::excluded(c->name(), "new")) continue;
        const rt::Value instance = made(*c, walker);
        if (!instance.rawObject()) continue;
        for (const rt::Member* m : walk::ClassWalk::membersOf(*c, false))
            if (m->holdsFunction && m->plainWrite && checked.insert(m).second)
                expectOnlyFunctions(instance, *m, c->name() + "." + m->name.str());
        walker.letGo();
    }
    walker.letGo();
    for (const std::string& failure : walker.failures) ADD_FAILURE() << failure;
    // A few classes take only arguments of their own meaning (an option's settings variable, a
    // completion list's rows on a stage): their callbacks are named, not checked here.
    std::string unchecked;
    for (const rt::Member* m : found)
        if (!checked.count(m)) unchecked += " " + m->name.str();
    RecordProperty("unchecked", unchecked);
    for (const char* named : {"orb.OrbSubState.openCallback", "orb.OrbSubState.closeCallback", "objects.VideoSprite.finishCallback",
                              "objects.VideoSprite.onSkip"}) {
        const std::string name = named;
        const size_t dot = name.rfind('.');
        const rt::ClassInfo* c = rt::ClassInfo::byName(name.substr(0, dot));
        ASSERT_TRUE(c) << named;
        EXPECT_TRUE(checked.count(c->findInstance(rt::Name(name.substr(dot + 1))))) << named;
    }
}

}  // namespace
