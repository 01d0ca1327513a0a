#include <gtest/gtest.h>

#include "ErrorOf.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/MadeOnUse.h"
#include "runtime/MemberSite.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace rt::test {

enum class Mood { Calm, Angry };
RT_DECLARE_ENUM(Mood);
RT_ENUM(Mood, "test.Mood", "Calm", "Angry");

class Critter : public Object {
    RT_CLASS(Critter);

public:
    explicit Critter(NoInit) {}
    Critter(double x, std::string name) : x(x), name(std::move(name)), constructed(true) {}

    double x = 0;
    int32_t hp = 10;
    std::string name = "critter";
    Mood mood = Mood::Calm;
    Ref<Critter> friendOf;
    double alpha = 1;
    bool constructed = false;
    int32_t setterCalls = 0;

    double get_alpha() const { return alpha; }
    double set_alpha(double v) {
        ++setterCalls;
        return alpha = std::clamp(v, 0.0, 1.0);
    }
    double get_width() const { return x * 2; }
    double set_width(double w) {
        x = w / 2;
        return w;
    }
    double move(double dx, double dy) { return x += dx + dy; }
    int32_t count(Args a) const { return static_cast<int32_t>(a.size()); }
    std::string toString() const { return "Critter(" + name + ")"; }

    static int32_t population;
    static int32_t get_doubled() { return population * 2; }
    static std::string greet(const std::string& who) { return "hi " + who; }
};
int32_t Critter::population = 3;

RT_REFLECT(Critter, "test.Critter", Object) {
    r.construct([](Args a) { return make<Critter>(a.num(0), a.str(1, "anon")); });
    r.field("x", &Critter::x);
    r.field("hp", &Critter::hp);
    r.field("name", &Critter::name);
    r.field("mood", &Critter::mood);
    r.field("friendOf", &Critter::friendOf);
    r.property("alpha", &Critter::alpha, &Critter::get_alpha, &Critter::set_alpha);
    r.property("width", &Critter::get_width, &Critter::set_width);
    r.method("move", &Critter::move, {5.0});
    r.method("count", &Critter::count);
    r.method("nudge", [](Critter* c, double dx, double times) { return c->x += dx * times; }, {2.0});
    r.method("toString", &Critter::toString);
    r.staticField("population", &Critter::population);
    r.staticProperty("doubled", &Critter::get_doubled);
    r.staticMethod("greet", &Critter::greet, {"you"});
}

class Dragon : public Critter {
    RT_CLASS(Dragon);

public:
    using Critter::Critter;
    double fire = 3;
};

RT_REFLECT(Dragon, "test.Dragon", Critter) { r.field("fire", &Dragon::fire); }

// Accessors as receiver-first lambdas, the form by-name adapters take.
class Tagged : public Object {
    RT_CLASS(Tagged);

public:
    std::string tag;
    Ref<Tagged> parent;
};

RT_REFLECT(Tagged, "test.Tagged", Object) {
    r.property("tag", &Tagged::tag, [](Tagged* t) { return "<" + t->tag + ">"; },
               [](Tagged* t, std::string v) { t->tag = v + "!"; });
    r.property("parent", &Tagged::parent, nullptr, [](Tagged* t, Ref<Tagged> p) { t->parent = p; });
}

// No empty construction: neither NoInit nor a default constructor.
class Egg : public Object {
    RT_CLASS(Egg);

public:
    explicit Egg(int) {}
};

RT_REFLECT(Egg, "test.Egg", Object) {}

// Used by no other test, so that their first lookups happen in the member tests below.
class Larva : public Object {
    RT_CLASS(Larva);

public:
    double size = 1;
    double grow(double by) { return size += by; }
};

RT_REFLECT(Larva, "test.Larva", Object) {
    r.field("size", &Larva::size);
    r.method("grow", &Larva::grow);
}

class Moth : public Larva {
    RT_CLASS(Moth);

public:
    double wings = 2;
};

RT_REFLECT(Moth, "test.Moth", Larva) {
    r.field("wings", &Moth::wings);
    r.field("size", &Moth::size);  // redeclared: listed as the moth's own
}

// A member list that cannot be made: more defaults than the method has parameters.
class Husk : public Object {
    RT_CLASS(Husk);

public:
    double shed(double) { return 0; }
};

RT_REFLECT(Husk, "test.Husk", Object) { r.method("shed", &Husk::shed, {1.0, 2.0}); }

// Fields filled on first use: a list made when first used, and a number the class owes until
// it settles it.
class Cocoon : public Object {
    RT_CLASS(Cocoon);

public:
    MadeOnUse<Array> threads;
    double silk = 0;
    bool silkOwed = true;
    int32_t settled = 0;
    void settleSilk() {
        ++settled;
        if (silkOwed) silk = 7;
        silkOwed = false;
    }
};

RT_REFLECT(Cocoon, "test.Cocoon", Object) {
    r.field("threads", &Cocoon::threads);
    r.field("silk", &Cocoon::silk, &Cocoon::settleSilk);
}

// Built in steps that each take references to the object itself, then failing when asked: a
// used made-on-use field, the object as its own link (a note that is its own previous note), a
// part that holds its owner, and `this` handed to a reference that goes again at once.
class Brittle : public Object {
    RT_CLASS(Brittle);

public:
    struct Part : Object {
        explicit Part(Ref<Brittle> owner) : owner(std::move(owner)) {}
        Ref<Brittle> owner;
    };
    explicit Brittle(int32_t failAt) {
        if (failAt == 0) throw Error(Value("at the start"));
        threads->push(Value(1));
        self = this;
        if (failAt == 1) throw Error(Value("after linking itself"));
        part = make<Part>(Ref<Brittle>(this));
        { const Ref<Object> passing(this); }
        if (failAt == 2) throw Error(Value("at the end"));
    }
    MadeOnUse<Array> threads;
    Ref<Brittle> self;
    Ref<Part> part;
};

RT_REFLECT(Brittle, "test.Brittle", Object) {
    r.construct([](Args a) { return make<Brittle>(a.integer(0)); });
}

// Prints what it holds, through a printer of its own.
class Frame : public Object {
    RT_CLASS(Frame);

public:
    Value content;
    std::string toString() const { return "Frame(" + content.toString() + ")"; }
};

RT_REFLECT(Frame, "test.Frame", Object) { r.method("toString", &Frame::toString); }

namespace {

TEST(Reflection, Registry) {
    const ClassInfo* critter = ClassInfo::byName("test.Critter");
    const ClassInfo* dragon = ClassInfo::byName("test.Dragon");
    ASSERT_NE(critter, nullptr);
    EXPECT_EQ(critter, Critter::staticClass());
    EXPECT_EQ(dragon->super(), critter);
    EXPECT_EQ(critter->super(), nullptr);
    EXPECT_TRUE(dragon->isSubclassOf(critter));
    EXPECT_FALSE(critter->isSubclassOf(dragon));
    EXPECT_EQ(ClassInfo::byName("test.Nothing"), nullptr);
    auto all = ClassInfo::all();
    EXPECT_NE(std::find(all.begin(), all.end(), dragon), all.end());

    auto d = make<Dragon>(1, "d");
    const Value c = make<Critter>(1, "c");
    EXPECT_EQ(classOf(Value(d)), dragon);
    EXPECT_EQ(className(Value(d)), "test.Dragon");
    EXPECT_TRUE(isInstanceOf(Value(d), critter));
    EXPECT_FALSE(isInstanceOf(c, dragon));
    EXPECT_FALSE(isInstanceOf(Value(5), critter));
    EXPECT_EQ(classOf(Value(make<Record>())), nullptr);
    EXPECT_EQ(className(Value("s")), "");
    EXPECT_EQ(Value(dragon).kind(), ValueKind::Class);
    EXPECT_EQ(Value(dragon).toString(), "test.Dragon");
    EXPECT_EQ(Value(d).toString(), "Critter(d)");  // inherited toString method
    EXPECT_EQ(Value(make<Egg>(1)).toString(), "test.Egg");
}

// An instance whose toString leads back to itself, or down a chain longer than the depth
// budget, prints "..." there instead of overflowing the stack.
TEST(Reflection, InstancesPrintingThemselvesStop) {
    auto self = make<Frame>();
    self->content = Value(self);
    auto inList = make<Frame>();
    inList->content = Value(make<Array>(std::initializer_list<Value>{Value(inList), Value(1)}));
    auto a = make<Frame>(), b = make<Frame>();
    a->content = Value(b);
    b->content = Value(a);
    Ref<Frame> chain = make<Frame>();
    for (int i = 0; i < 100000; ++i) {
        auto outer = make<Frame>();
        outer->content = Value(chain);
        chain = outer;
    }
    const struct {
        std::string got;
        std::string want;
    } cases[] = {
        {Value(self).toString(), "Frame(...)"},
        {self->toString(), "Frame(Frame(...))"},
        {Value(inList).toString(), "Frame([...,1])"},
        {Value(a).toString(), "Frame(Frame(...))"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    const std::string deep = Value(chain).toString();
    EXPECT_EQ(deep.find("Frame(null)"), std::string::npos);
    EXPECT_NE(deep.find("..."), std::string::npos);
    for (Frame* f : {self.get(), inList.get(), a.get()}) f->content = Value();
    // Let go of the chain link by link, not by a recursion as deep as the chain.
    while (chain) {
        Ref<Frame> next(chain->content.as<Frame>());
        chain->content = Value();
        chain = next;
    }
}

// Plain access sees stored fields only; property access runs the accessors.
TEST(Reflection, PlainAndPropertyAccess) {
    const struct {
        const char* field;
        Access access;
        Value write;
        double x, alpha;  // state after the write
        int32_t setterCalls;
        const char* readBack;
        const char* error;  // "" when the write is accepted
    } cases[] = {
        {"alpha", Access::Plain, 5.0, 1, 5, 0, "5", ""},
        {"alpha", Access::Property, 5.0, 1, 1, 1, "1", ""},
        {"width", Access::Plain, 10.0, 1, 1, 0, "null", "Invalid field:width"},  // no storage
        {"width", Access::Property, 10.0, 5, 1, 0, "10", ""},
        {"x", Access::Property, 4, 4, 1, 0, "4", ""},
        {"nothing", Access::Plain, 4, 1, 1, 0, "null", "Invalid field:nothing"},
        {"nothing", Access::Property, 4, 1, 1, 0, "null", "Invalid field:nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + (c.access == Access::Plain ? " plain" : " property"));
        auto obj = make<Critter>(1, "c");
        const Value v(obj);
        EXPECT_EQ(errorOf([&] { setMember(v, c.field, c.write, c.access); }), c.error);
        EXPECT_EQ(obj->x, c.x);
        EXPECT_EQ(obj->alpha, c.alpha);
        EXPECT_EQ(obj->setterCalls, c.setterCalls);
        EXPECT_EQ(getMember(v, c.field, c.access).toString(), c.readBack);
    }
}

// A by-name site remembers the member it reached for the instance's class: instances of a class
// and of its subclass in turn each find their own, a read of storage needs no accessor (a getter,
// a property without storage or a method is left to the ordinary read), and a write through the
// site runs the setter as setMember does.
TEST(Reflection, MemberSitesFollowTheInstancesClass) {
    const Value critter(make<Critter>(1.5, "c"));
    const Value dragon(make<Dragon>(2.5, "d"));
    MemberSite x, hp, alpha, width, move, fire, nothing;
    for (const Value& v : {critter, dragon, critter, dragon}) {
        Value out;
        EXPECT_TRUE(readStoredMember(v, "x", x, out));
        EXPECT_EQ(out.toString(), getProperty(v, "x").toString());
        EXPECT_TRUE(readStoredMember(v, "hp", hp, out));
        EXPECT_EQ(out.toString(), "10");
        EXPECT_FALSE(readStoredMember(v, "alpha", alpha, out));
        EXPECT_FALSE(readStoredMember(v, "width", width, out));
        EXPECT_FALSE(readStoredMember(v, "move", move, out));
        EXPECT_TRUE(readStoredMember(v, "fire", fire, out));
        EXPECT_EQ(out.toString(), v.rawObject() == dragon.rawObject() ? "3" : "null");
        EXPECT_TRUE(readStoredMember(v, "nothing", nothing, out));
        EXPECT_TRUE(out.isNull());
        EXPECT_EQ(x.owner, classOf(v));
    }
    setInstanceMember(critter, "alpha", 5.0, Access::Property, alpha);
    setInstanceMember(dragon, "alpha", 0.25, Access::Property, alpha);
    setInstanceMember(critter, "width", 10.0, Access::Property, width);
    EXPECT_EQ(critter.as<Critter>()->alpha, 1);
    EXPECT_EQ(critter.as<Critter>()->setterCalls, 1);
    EXPECT_EQ(dragon.as<Dragon>()->alpha, 0.25);
    EXPECT_EQ(critter.as<Critter>()->x, 5);
    EXPECT_EQ(errorOf([&] { setInstanceMember(critter, "width", 4.0, Access::Plain, width); }), "Invalid field:width");
    EXPECT_EQ(errorOf([&] { setInstanceMember(dragon, "nothing", 4.0, Access::Property, nothing); }), "Invalid field:nothing");
    EXPECT_EQ(errorOf([&] { setInstanceMember(critter, "move", 4.0, Access::Property, move); }), "Invalid field:move");
}

TEST(Reflection, WritesConvertToTheFieldType) {
    auto obj = make<Critter>(0, "c");
    auto other = make<Dragon>(0, "d");
    const Value v(obj);
    const struct {
        const char* field;
        Value write;
        const char* readBack;
    } cases[] = {
        {"hp", 3.9, "3"},
        {"hp", Value(), "0"},
        {"x", 7, "7"},
        {"x", Value(), "0"},
        {"name", 5, "5"},
        {"name", Value(), ""},
        {"friendOf", Value(other), "Critter(d)"},
        {"friendOf", Value(make<Array>()), "null"},
        {"mood", Value(EnumInfo::byName("test.Mood")->value(1)), "Angry"},
        {"mood", Value(), "Calm"},
    };
    for (const auto& c : cases) {
        setField(v, c.field, c.write);
        EXPECT_EQ(getField(v, c.field).toString(), c.readBack) << c.field << " <- " << c.write.toString();
    }
    EXPECT_EQ(getField(v, "mood").kind(), ValueKind::EnumValue);
}

TEST(Reflection, MethodsAndDefaults) {
    auto obj = make<Critter>(0, "c");
    const Value v(obj);
    const Value one = 1, null;
    EXPECT_EQ(callMethod(v, "move", std::vector<Value>{1, 2}).toFloat(), 3);
    EXPECT_EQ(callMethod(v, "move", std::vector<Value>{1}).toFloat(), 9);         // dy defaults to 5
    EXPECT_EQ(callMethod(v, "move", std::vector<Value>{1, null}).toFloat(), 15);  // null takes it too
    EXPECT_EQ(callMethod(v, "move", {}).toFloat(), 20);                           // dx missing: 0
    EXPECT_EQ(callMethod(v, "count", std::vector<Value>{1, 2, 3}).toInt(), 3);

    const Value bound = getProperty(v, "move");
    ASSERT_NE(bound.asFunction(), nullptr);
    EXPECT_EQ(bound.asFunction()->arity(), 2);
    EXPECT_EQ(getField(v, "count").asFunction()->arity(), -1);
    obj = nullptr;  // the bound method keeps its receiver
    EXPECT_EQ(callValue(bound, 1, 1).toFloat(), 22);

    auto c = make<Critter>(3, "c");
    EXPECT_EQ(callMethod(Value(c), "get_width", {}).toFloat(), 6);
    callMethod(Value(c), "set_alpha", std::vector<Value>{0.5});
    EXPECT_EQ(c->alpha, 0.5);
    EXPECT_EQ(getField(Value(c), "set_width").asFunction()->arity(), 1);
    EXPECT_EQ(errorOf([&] { callMethod(Value(c), "fly", {}); }), "Null Function Pointer");
    EXPECT_EQ(errorOf([&] { callMethod(Value(c), "name", {}); }), "Invalid Cast");
}

TEST(Reflection, ReceiverFirstMethods) {
    auto c = make<Critter>(1, "c");
    const Value v(c);
    EXPECT_EQ(callMethod(v, "nudge", std::vector<Value>{3}).toFloat(), 7);  // times defaults to 2
    EXPECT_EQ(callMethod(v, "nudge", std::vector<Value>{1, 4}).toFloat(), 11);
    EXPECT_EQ(getField(v, "nudge").asFunction()->arity(), 2);
    EXPECT_EQ(callMethod(Value(make<Dragon>(0, "d")), "nudge", std::vector<Value>{1, 1}).toFloat(), 1);
}

// A by-name write through a receiver-first setter hands it the value, converted to the type of
// the parameter after the receiver.
TEST(Reflection, ReceiverFirstAccessors) {
    auto t = make<Tagged>();
    auto other = make<Tagged>();
    const Value v(t);
    setProperty(v, "tag", 5);
    EXPECT_EQ(t->tag, "5!");
    EXPECT_EQ(getProperty(v, "tag").toString(), "<5!>");
    EXPECT_EQ(getField(v, "tag").toString(), "5!");
    setProperty(v, "parent", Value(other));
    EXPECT_EQ(t->parent.get(), other.get());
    callMethod(v, "set_tag", std::vector<Value>{"x"});
    EXPECT_EQ(t->tag, "x!");
}

TEST(Reflection, ConstructionAndEmptyInstances) {
    const ClassInfo* critter = Critter::staticClass();
    const Value made = critter->construct({});
    auto* c = made.as<Critter>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->constructed);
    EXPECT_EQ(c->x, 0);
    EXPECT_EQ(c->name, "anon");
    EXPECT_EQ(critter->construct(std::vector<Value>{2.5, "bob"}).as<Critter>()->name, "bob");
    EXPECT_TRUE(Dragon::staticClass()->construct({}).isNull());  // no constructor registered

    for (const ClassInfo* cls : {critter, Dragon::staticClass()}) {
        const Value empty = cls->createEmpty();
        ASSERT_EQ(classOf(empty), cls);
        EXPECT_FALSE(empty.as<Critter>()->constructed);
        EXPECT_EQ(empty.as<Critter>()->name, "critter");
    }
    EXPECT_TRUE(Egg::staticClass()->createEmpty().isNull());
}

TEST(Reflection, FieldListsAndStatics) {
    auto d = make<Dragon>(0, "d");
    // The stored fields of an instance, and the declared list, which also names storage-less
    // properties such as `width`; a class's own fields come before its base's.
    const std::vector<std::string> stored{"fire", "x", "hp", "name", "mood", "friendOf", "alpha"};
    EXPECT_EQ(fieldNames(Value(d)), stored);
    std::vector<std::string> declared;
    for (const Member* m : Dragon::staticClass()->instanceFields()) declared.push_back(m->name.str());
    EXPECT_EQ(declared, (std::vector<std::string>{"fire", "x", "hp", "name", "mood", "friendOf", "alpha", "width"}));
    ASSERT_EQ(Critter::staticClass()->staticFields().size(), 2u);  // population and doubled
    EXPECT_TRUE(Dragon::staticClass()->staticFields().empty());

    const Value cls(Critter::staticClass());
    Critter::population = 3;
    EXPECT_EQ(getField(cls, "population").toInt(), 3);
    setField(cls, "population", 8);
    EXPECT_EQ(Critter::population, 8);
    EXPECT_EQ(getProperty(cls, "doubled").toInt(), 16);
    EXPECT_TRUE(getField(cls, "doubled").isNull());
    EXPECT_EQ(callMethod(cls, "get_doubled", {}).toInt(), 16);
    EXPECT_EQ(callMethod(cls, "greet", {}).toString(), "hi you");
    EXPECT_EQ(callValue(getField(cls, "greet"), "me").toString(), "hi me");
    EXPECT_TRUE(getField(Value(Dragon::staticClass()), "population").isNull());  // statics are not inherited
}

TEST(Reflection, NullAndOtherTargets) {
    for (auto op : {+[] { getField(Value(), "x"); }, +[] { setProperty(Value(), "x", 1); },
                    +[] { callMethod(Value(), "x", {}); }})
        EXPECT_EQ(errorOf(op), "Null Object Reference");
    EXPECT_FALSE(hasField(Value(), "x"));

    auto rec = make<Record>();
    setProperty(Value(rec), "a", 1);
    EXPECT_EQ(getField(Value(rec), "a").toInt(), 1);
    EXPECT_TRUE(hasField(Value(rec), "a"));
    rec->set("f", makeFunction("f", 0, [](std::span<const Value>) { return Value(7); }));
    EXPECT_EQ(callMethod(Value(rec), "f", {}).toInt(), 7);
    EXPECT_TRUE(getField(Value(5), "x").isNull());

    const Value mood(EnumInfo::byName("test.Mood"));
    EXPECT_EQ(getField(mood, "Angry").toString(), "Angry");
    EXPECT_TRUE(hasField(mood, "Calm"));
}

// Members are listed on first use: threads asking at once for a subclass's members, before
// anything asked for its base's, all find the same whole set.
TEST(Reflection, MembersOnFirstUseFromManyThreads) {
    std::vector<std::thread> threads;
    std::vector<std::vector<const Member*>> seen(8);
    for (auto& found : seen)
        threads.emplace_back([&found] {
            const ClassInfo* moth = ClassInfo::byName("test.Moth");
            found = {moth->findInstance("wings"), moth->findInstance("size"), moth->findInstance("grow")};
        });
    for (std::thread& t : threads) t.join();
    for (const auto& found : seen) {
        EXPECT_EQ(found, seen[0]);
        for (const Member* m : found) EXPECT_NE(m, nullptr);
    }
    const ClassInfo* moth = Moth::staticClass();
    std::vector<std::string> fields;
    for (const Member* m : moth->instanceFields()) fields.push_back(m->name.str());
    EXPECT_EQ(fields, (std::vector<std::string>{"wings", "size"}));
    EXPECT_EQ(moth->findInstance("size")->name, Name("size"));
    EXPECT_NE(moth->findInstance("size"), Larva::staticClass()->findInstance("size"));
    auto m = make<Moth>();
    EXPECT_EQ(callMethod(Value(m), "grow", std::vector<Value>{Value(2.0)}).toFloat(), 3.0);
}

// A class whose members cannot be listed stays registered by name; each use raises the error.
TEST(Reflection, BrokenMemberListRaisesOnEachUse) {
    const ClassInfo* husk = ClassInfo::byName("test.Husk");
    ASSERT_NE(husk, nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_EQ(errorOf([&] { husk->findInstance("shed"); }), "test.Husk.shed: more defaults than parameters");
        EXPECT_EQ(errorOf([&] { getField(Value(make<Husk>()), "shed"); }),
                  "test.Husk.shed: more defaults than parameters");
    }
}

TEST(Reflection, FieldsMadeOnFirstUse) {
    for (const Access access : {Access::Plain, Access::Property}) {
        SCOPED_TRACE(access == Access::Plain ? "plain" : "property");
        auto cocoon = make<Cocoon>();
        const Value v(cocoon);
        EXPECT_FALSE(cocoon->threads.peek());
        EXPECT_TRUE(cocoon->threads.unused());
        // Read by name, the list is there, and stays the same list.
        const Value first = getMember(v, "threads", access);
        ASSERT_TRUE(first.as<Array>());
        EXPECT_FALSE(cocoon->threads.unused());
        EXPECT_EQ(cocoon->threads.peek(), first.as<Array>());
        EXPECT_EQ(getMember(v, "threads", access).rawObject(), first.rawObject());
        // A null stored stays null; unused again, the next use makes a new list.
        setMember(v, "threads", Value(), access);
        EXPECT_TRUE(getMember(v, "threads", access).isNull());
        EXPECT_FALSE(cocoon->threads.unused());
        cocoon->threads.makeWhenUsed();
        cocoon->threads->push(1);
        EXPECT_NE(getMember(v, "threads", access).rawObject(), first.rawObject());
        EXPECT_EQ(getMember(v, "threads", access).as<Array>()->length(), 1);

        // The owed number is settled before a read and before a write, which then stands.
        EXPECT_EQ(getMember(v, "silk", access).toFloat(), 7);
        auto written = make<Cocoon>();
        setMember(Value(written), "silk", 2.0, access);
        EXPECT_EQ(written->silk, 2);
        EXPECT_EQ(getMember(Value(written), "silk", access).toFloat(), 2);
        EXPECT_EQ(written->settled, 2);
    }
    // A list written before any use is the one kept.
    auto cocoon = make<Cocoon>();
    const auto mine = make<Array>();
    setField(Value(cocoon), "threads", Value(mine));
    EXPECT_EQ(cocoon->threads.get(), mine.get());
    // A field copied from one never used holds the very list the source then holds.
    auto source = make<Cocoon>(), copy = make<Cocoon>();
    copy->threads = source->threads;
    ASSERT_TRUE(copy->threads.peek());
    EXPECT_EQ(copy->threads.get(), source->threads.peek());
}

// The field keeps whether it was used in the same word as its reference: each way of handing it
// on leaves both sides never used, used holding null, or holding the object they should, and
// holds each object once (released when the field lets it go).
TEST(Reflection, FieldMadeOnUseHandedOn) {
    enum class Held { Unused, Null, Mine, Made };
    enum class Op { CopyMade, MoveMade, CopyOnto, MoveOnto, MakeWhenUsed };
    struct Case {
        Held from;
        Op op;
        Held target, source;
    };
    const Case cases[] = {
        {Held::Unused, Op::CopyMade, Held::Made, Held::Made},    {Held::Null, Op::CopyMade, Held::Null, Held::Null},
        {Held::Mine, Op::CopyMade, Held::Mine, Held::Mine},      {Held::Unused, Op::MoveMade, Held::Unused, Held::Unused},
        {Held::Null, Op::MoveMade, Held::Null, Held::Null},      {Held::Mine, Op::MoveMade, Held::Mine, Held::Null},
        {Held::Unused, Op::CopyOnto, Held::Made, Held::Made},    {Held::Mine, Op::CopyOnto, Held::Mine, Held::Mine},
        {Held::Unused, Op::MoveOnto, Held::Unused, Held::Unused}, {Held::Null, Op::MoveOnto, Held::Null, Held::Null},
        {Held::Mine, Op::MoveOnto, Held::Mine, Held::Null},      {Held::Null, Op::MakeWhenUsed, Held::Unused, Held::Unused},
        {Held::Mine, Op::MakeWhenUsed, Held::Unused, Held::Unused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << int(c.from) << ", op " << int(c.op));
        const auto mine = make<Array>(), before = make<Array>();
        std::optional<MadeOnUse<Array>> source, target;
        if (c.from == Held::Unused) source.emplace();
        else if (c.from == Held::Null) source.emplace(nullptr);
        else source.emplace(mine);
        switch (c.op) {
            case Op::CopyMade: target.emplace(*source); break;
            case Op::MoveMade: target.emplace(std::move(*source)); break;
            case Op::CopyOnto: target.emplace(before) = *source; break;
            case Op::MoveOnto: target.emplace(before) = std::move(*source); break;
            case Op::MakeWhenUsed:
                source->makeWhenUsed();
                target.emplace(std::move(*source));
                break;
        }
        const auto heldBy = [&](const MadeOnUse<Array>& f) {
            if (f.unused()) return Held::Unused;
            if (!f.peek()) return Held::Null;
            return f.peek() == mine.get() ? Held::Mine : Held::Made;
        };
        EXPECT_EQ(heldBy(*target), c.target);
        EXPECT_EQ(heldBy(*source), c.source);
        if (c.target == Held::Made) {
            EXPECT_EQ(target->peek(), source->peek());
        }
        EXPECT_EQ(mine->refCount(), 1 + (c.target == Held::Mine) + (c.source == Held::Mine));
        EXPECT_EQ(before->refCount(), 1);
        // Let go, each releases its object once; a field never used makes one when next reached.
        source.reset();
        EXPECT_EQ(mine->refCount(), 1 + (c.target == Held::Mine));
        if (c.target == Held::Unused) {
            EXPECT_EQ((*target)->length(), 0);
        }
        target.reset();
        EXPECT_EQ(mine->refCount(), 1);
    }
}

// A constructor that raises part-way, made by name as a script would, leaves nothing behind and
// nothing destroyed twice; one that completes is deleted when its last outside reference and its
// own links go.
TEST(Reflection, AFailedConstructionUnwindsOnce) {
    const ClassInfo* brittle = ClassInfo::byName("test.Brittle");
    ASSERT_NE(brittle, nullptr);
    const int64_t before = Object::liveCount();
    for (const auto& [failAt, message] : std::vector<std::pair<int32_t, const char*>>{
             {0, "at the start"}, {1, "after linking itself"}, {2, "at the end"}}) {
        EXPECT_EQ(errorOf([&] { brittle->construct(std::vector<Value>{failAt}); }), message);
        EXPECT_EQ(Object::liveCount(), before) << message;
    }
    Value made = brittle->construct(std::vector<Value>{3});
    Brittle* built = made.as<Brittle>();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->refCount(), 3) << "the value, its own link and its part";
    built->self = nullptr;
    built->part = nullptr;
    made = Value();
    EXPECT_EQ(Object::liveCount(), before);
}

}  // namespace
}  // namespace rt::test
