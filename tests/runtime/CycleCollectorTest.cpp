#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../MemoryLimit.h"
#include "runtime/Array.h"
#include "runtime/BoundMethod.h"
#include "runtime/BuiltinMembers.h"
#include "runtime/CycleCollector.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptBudget.h"
#include "runtime/Weak.h"

namespace {

// An object that owns what scripts write into its fields: a dynamic value, a list, a list of
// objects, and a value that two members are bound to; a weak link and a computed list it does not own.
class Keeper : public rt::Object {
    RT_CLASS(Keeper);

public:
    rt::Value value;
    rt::Ref<rt::Array> list;
    std::vector<rt::Ref<rt::Object>> objects;
    rt::Value shared;
    rt::Weak<rt::Array> weak;
    rt::Value get_copy() const { return rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{value})); }
};

RT_REFLECT(Keeper, "test.Keeper", rt::Object) {
    r.field("value", &Keeper::value);
    r.field("list", &Keeper::list);
    r.field("objects", &Keeper::objects);
    r.field("shared", &Keeper::shared);
    r.property("sharedToo", &Keeper::shared, nullptr, nullptr);
    r.field("weak", &Keeper::weak);
    r.property("copy", &Keeper::get_copy);
}

// A list that a keeper holds in `field`, holding the keeper (directly, through a second keeper's
// `value`, or through a method of the keeper read as a value), with nothing else holding either:
// the collection frees both.
enum class Through { Nothing, ASecondKeeper, ABoundMethod };
TEST(CycleCollector, FreesAListHeldOnlyThroughFieldsOfObjectsItHolds) {
    for (const char* field : {"value", "list", "objects", "shared", "sharedToo"})
        for (const Through through : {Through::Nothing, Through::ASecondKeeper, Through::ABoundMethod}) {
            rt::Weak<Keeper> kept;
            rt::Weak<rt::Array> written;
            rt::CycleCollector collector;
            {
                const rt::CycleCollector::Scope scope(collector);
                const auto keeper = rt::make<Keeper>();
                const auto second = rt::make<Keeper>();
                second->value = rt::Value(keeper);
                const rt::Value held = through == Through::Nothing         ? rt::Value(keeper)
                                       : through == Through::ASecondKeeper ? rt::Value(second)
                                                                           : rt::getProperty(rt::Value(keeper), rt::Name("get_copy"));
                const auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{held});
                if (std::string_view(field) == "objects") keeper->objects.push_back(list);
                else rt::setProperty(rt::Value(keeper), rt::Name(field), rt::Value(list));
                kept = keeper.get();
                written = list.get();
            }
            ASSERT_TRUE(written.get()) << field;
            collector.collect();
            EXPECT_FALSE(written.get()) << field << " through " << static_cast<int>(through);
            EXPECT_FALSE(kept.get()) << field << " through " << static_cast<int>(through);
        }
}

// A keeper holding its own method read as a value, in each field that owns a value, with no list
// in the cycle: the collection starts from the method, which gives up the keeper. A method that
// gave up its receiver raises a script error when called.
TEST(CycleCollector, FreesAnObjectHoldingItsOwnMethod) {
    for (const char* field : {"value", "shared", "sharedToo"}) {
        rt::Weak<Keeper> kept;
        rt::CycleCollector collector;
        {
            const rt::CycleCollector::Scope scope(collector);
            const auto keeper = rt::make<Keeper>();
            rt::setProperty(rt::Value(keeper), rt::Name(field), rt::getProperty(rt::Value(keeper), rt::Name("get_copy")));
            kept = keeper.get();
        }
        collector.collect();
        EXPECT_FALSE(kept.get()) << field;
    }
    const auto keeper = rt::make<Keeper>();
    const auto method = rt::make<rt::BoundMethod>(keeper, keeper->classInfo()->findInstance(rt::Name("get_copy")));
    std::vector<rt::Value> dropped;
    method->giveUpOwned(dropped);
    EXPECT_THROW(method->call({}), rt::Error);
}

// A container of each kind holding one of its own built-in methods read as a value: directly,
// through a keeper's field (the container holding the keeper), or as the iterator it gave (an
// array's walks it live, a map's a copy of its values, which holds the map once the map holds
// itself). Nothing else holds any of it; the container was made under the collector or, but for
// the iterator, before (then only the method, read under it, is known to the collection). The
// collection frees the container, the method giving it up; a method that gave up its container
// raises a script error when called.
TEST(CycleCollector, FreesAContainerHoldingItsOwnBuiltInMethod) {
    const std::pair<const char*, rt::Value (*)()> containers[] = {
        {"array", [] { return rt::Value(rt::make<rt::Array>()); }},
        {"string map", [] { return rt::Value(rt::make<rt::StringMap>()); }},
        {"int map", [] { return rt::Value(rt::make<rt::IntMap>()); }},
        {"object map", [] { return rt::Value(rt::make<rt::ObjectMap>()); }},
    };
    // Stores `v` in the container: at its end, or at a key of the map's kind.
    const auto put = [](const rt::Value& container, const rt::Value& v) {
        if (container.asArray()) return void(rt::callBuiltin(container, rt::Name("push"), std::array{v}));
        const rt::Value key = container.asStringMap() ? rt::Value("k" + std::to_string(rt::mapKeys(container).size()))
                              : container.asIntMap()  ? rt::Value(static_cast<int32_t>(rt::mapKeys(container).size()))
                                                      : rt::Value(rt::make<Keeper>());
        rt::callBuiltin(container, rt::Name("set"), std::array{key, v});
    };
    enum class Through { Itself, AKeeper, ItsIterator };
    for (const auto& [kind, makeContainer] : containers)
        for (const rt::Name name : rt::builtinMethodNames(makeContainer()))
            for (const Through through : {Through::Itself, Through::AKeeper, Through::ItsIterator})
                for (const bool madeUnderTheCollector : {true, false}) {
                    if (through == Through::ItsIterator && (name.str() != "iterator" || !madeUnderTheCollector)) continue;
                    SCOPED_TRACE(std::string(kind) + "." + name.str() + " through " + std::to_string(static_cast<int>(through)) +
                                 (madeUnderTheCollector ? "" : ", made before"));
                    rt::Weak<rt::Object> kept;
                    rt::CycleCollector collector;
                    {
                        std::optional<rt::Value> container;
                        if (!madeUnderTheCollector) container = makeContainer();
                        const rt::CycleCollector::Scope scope(collector);
                        if (!container) container = makeContainer();
                        kept = container->rawObject();
                        if (through == Through::ItsIterator) {
                            if (!container->asArray()) put(*container, *container);
                            put(*container, rt::callBuiltin(*container, name, {}));
                        } else if (through == Through::Itself) {
                            put(*container, rt::getProperty(*container, name));
                        } else {
                            const auto keeper = rt::make<Keeper>();
                            keeper->value = rt::getProperty(*container, name);
                            put(*container, rt::Value(keeper));
                        }
                    }
                    collector.collect();
                    EXPECT_FALSE(kept.get());
                }
    const rt::Value list(rt::make<rt::Array>());
    const rt::Value push = rt::getProperty(list, rt::Name("push"));
    std::vector<rt::Value> dropped;
    push.asFunction()->giveUpOwned(dropped);
    EXPECT_THROW(rt::callValue(push, rt::Value(1)), rt::Error);
    EXPECT_EQ(list.asArray()->length(), 0);
}

// What is held from outside keeps all it reaches: a keeper, a list, or an object between them that
// something else holds; a keeper that no reference deletes (a local); a list that the keeper holds
// only weakly or that only a second member bound to the same field names once more.
TEST(CycleCollector, KeepsWhatAListInAFieldReachesWhileAnythingElseHoldsAPart) {
    enum class Held { Keeper, List, Between, WeakLinkOnly, TwoMembersOneField };
    for (const Held held : {Held::Keeper, Held::List, Held::Between, Held::WeakLinkOnly, Held::TwoMembersOneField}) {
        rt::Ref<rt::Object> outside;
        rt::Weak<rt::Array> written;
        rt::CycleCollector collector;
        {
            const rt::CycleCollector::Scope scope(collector);
            const auto keeper = rt::make<Keeper>();
            const auto between = rt::make<Keeper>();
            between->value = rt::Value(keeper);
            const auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(between)});
            if (held == Held::WeakLinkOnly) keeper->weak = list.get();
            else if (held == Held::TwoMembersOneField) keeper->shared = rt::Value(list);
            else keeper->value = rt::Value(list);
            if (held == Held::Keeper) outside = keeper;
            else if (held == Held::Between) outside = between;
            else outside = list;
            written = list.get();
        }
        collector.collect();
        ASSERT_TRUE(written.get()) << static_cast<int>(held);
        EXPECT_EQ(written->length(), 1) << static_cast<int>(held);
        written->items.clear();
    }
    // A keeper that is a local: its list is held by what holds the keeper, which no count shows.
    Keeper local;
    rt::CycleCollector collector;
    rt::Ref<rt::Array> list;
    {
        const rt::CycleCollector::Scope scope(collector);
        list = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(&local)});
        local.value = rt::Value(list);
    }
    const rt::Array* const written = list.get();
    list = nullptr;
    collector.collect();
    EXPECT_EQ(written->length(), 1);
    local.value = rt::Value();
}

// Lists holding themselves that nothing else holds are collected as the scripts' memory they hold
// grows, not only after a count of containers: a script call that keeps none of them stays far
// under the bound, though it made many times the bound in all.
TEST(CycleCollector, CollectsWhenTheScriptsMemoryGrows) {
    const MemoryLimit limit(64);
    rt::CycleCollector collector;
    const rt::CycleCollector::Scope scope(collector);
    const rt::ScriptHost::Life noScript;
    const rt::ScriptBudget::Call call(noScript, nullptr);
    const size_t before = rt::ScriptMemory::held();
    size_t most = before;
    for (int i = 0; i < 400; ++i) {
        auto list = rt::make<rt::Array>();
        list->set(100000, rt::Value(list));
        most = std::max(most, rt::ScriptMemory::held());
    }
    EXPECT_LT(most - before, rt::ScriptMemory::limit / 4);
}

// A map keyed by a list that something else holds leaves the list as it is, however few entries
// the map has (a small map holds each key once, a large one once more in its index), and a map
// keyed by itself that nothing else holds is freed.
TEST(CycleCollector, MapKeysAreHeldFromOutsideOnceForEachHolderThereIs) {
    for (const int entries : {1, 15, 16, 40}) {
        const int64_t before = rt::Object::liveCount();
        rt::Ref<rt::Array> key;
        {
            rt::CycleCollector collector;
            {
                const rt::CycleCollector::Scope scope(collector);
                key = rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2});
                auto map = rt::make<rt::ObjectMap>();
                map->set(rt::Ref<rt::Object>(key.get()), rt::Value(1));
                for (int i = 1; i < entries; ++i) map->set(rt::make<rt::Array>(), rt::Value(i));
                map->set(rt::Ref<rt::Object>(map.get()), rt::Value(map));
            }
            collector.collect();
            EXPECT_EQ(key->length(), 2) << entries << " entries";
        }
        EXPECT_EQ(rt::Object::liveCount(), before + 1) << entries << " entries";
    }
}

// Cycles whatever else the containers in them hold: a list holding itself after a thousand plain
// values, a list that held only plain values at one collection and closes a cycle before the
// next, a pair of lists holding a list of plain values and a keeper that owns nothing, a list
// held only by a keeper made before the collector that the list holds, and ten thousand pairs of
// which every other one is held from outside. Each collection frees every cycle and all that
// only they held, and keeps the held pairs whole.
TEST(CycleCollector, FreesEveryCycleWhateverElseItsContainersHold) {
    enum class Shape { SelfAfterPlainValues, ClosedAfterACollection, PairHoldingLeaves, ThroughAnOlderKeeper, ManyPairsHalfHeld };
    for (const Shape shape : {Shape::SelfAfterPlainValues, Shape::ClosedAfterACollection, Shape::PairHoldingLeaves,
                              Shape::ThroughAnOlderKeeper, Shape::ManyPairsHalfHeld}) {
        const int64_t before = rt::Object::liveCount();
        std::vector<rt::Ref<rt::Array>> held;
        {
            rt::Ref<Keeper> older = rt::make<Keeper>();
            rt::CycleCollector collector;
            {
                const rt::CycleCollector::Scope scope(collector);
                const auto list = rt::make<rt::Array>();
                switch (shape) {
                    case Shape::SelfAfterPlainValues:
                        for (int i = 0; i < 1000; ++i) list->push(rt::Value(i));
                        list->push(rt::Value("text"));
                        list->push(rt::Value(list));
                        break;
                    case Shape::ClosedAfterACollection:
                        list->push(rt::Value(1));
                        collector.collect();
                        list->push(rt::Value(list));
                        break;
                    case Shape::PairHoldingLeaves: {
                        const auto other = rt::make<rt::Array>(std::initializer_list<rt::Value>{
                            rt::Value(list), rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{1, 2})),
                            rt::Value(rt::make<Keeper>())});
                        list->push(rt::Value(other));
                        break;
                    }
                    case Shape::ThroughAnOlderKeeper:
                        older->list = list;
                        older->objects.push_back(rt::make<rt::Array>(std::initializer_list<rt::Value>{3}));
                        list->push(rt::Value(older));
                        older = nullptr;
                        break;
                    case Shape::ManyPairsHalfHeld:
                        for (int i = 0; i < 10000; ++i) {
                            const auto a = rt::make<rt::Array>(std::initializer_list<rt::Value>{i});
                            const auto b = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(a), rt::Value(i)});
                            a->push(rt::Value(b));
                            if (i % 2 == 0) held.push_back(a);
                        }
                        break;
                }
            }
            collector.collect();
            for (size_t i = 0; i < held.size(); ++i) {
                ASSERT_EQ(held[i]->length(), 2) << "pair " << i;
                const auto* other = static_cast<const rt::Array*>(held[i]->get(1).rawObject());
                ASSERT_EQ(other->length(), 2) << "pair " << i;
                EXPECT_EQ(other->get(0).rawObject(), held[i].get()) << "pair " << i;
            }
            const int64_t live = before + (shape == Shape::ThroughAnOlderKeeper ? 0 : 1) + 2 * static_cast<int64_t>(held.size());
            EXPECT_EQ(rt::Object::liveCount(), live) << static_cast<int>(shape);
            for (const auto& a : held) a->items.clear();
        }
        held.clear();
        EXPECT_EQ(rt::Object::liveCount(), before) << static_cast<int>(shape);
    }
}

// An object that, as it goes, has another collector collect: a collection that freeing starts.
class CollectsAsItGoes : public rt::Object {
public:
    explicit CollectsAsItGoes(rt::CycleCollector& other) : other_(other) {}
    ~CollectsAsItGoes() override { other_.collect(); }

private:
    rt::CycleCollector& other_;
};

// A cycle whose freeing frees an object that has a second collector collect, itself at a
// cycle, on the same thread and then on another: both cycles are freed, and the first collector's
// next collection finds what it holds as before.
TEST(CycleCollector, ACollectionThatFreeingStartsFreesItsOwnCycles) {
    for (const bool elsewhereFirst : {false, true}) {
        if (elsewhereFirst) {
            // Another thread's collections keep lists of their own.
            std::thread([] {
                rt::CycleCollector collector;
                const rt::CycleCollector::Scope scope(collector);
                const auto list = rt::make<rt::Array>();
                list->push(rt::Value(list));
            }).join();
        }
        rt::CycleCollector first;
        rt::CycleCollector second;
        rt::Weak<rt::Array> outer, inner;
        rt::Ref<rt::Array> kept;
        {
            const rt::CycleCollector::Scope scope(second);
            const auto list = rt::make<rt::Array>();
            list->push(rt::Value(list));
            inner = list.get();
        }
        {
            const rt::CycleCollector::Scope scope(first);
            const auto list = rt::make<rt::Array>(std::initializer_list<rt::Value>{rt::Value(rt::make<CollectsAsItGoes>(second))});
            list->push(rt::Value(list));
            outer = list.get();
            kept = rt::make<rt::Array>();
            kept->push(rt::Value(kept));
        }
        first.collect();
        EXPECT_FALSE(outer.get());
        EXPECT_FALSE(inner.get());
        first.collect();
        ASSERT_EQ(kept->length(), 1);
        EXPECT_EQ(kept->get(0).rawObject(), kept.get());
        kept->items.clear();
    }
}

}  // namespace
