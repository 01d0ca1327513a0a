// The reflection records the kind of each parameter of a bound method, as its C++ type declares
// it, and how many of the last ones have defaults: methods, receiver-first callables, statics,
// shared operations and the accessors a property registers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

namespace rt::test {

enum class Gait { Walk, Run };
RT_DECLARE_ENUM(Gait);
RT_ENUM(Gait, "test.Gait", "Walk", "Run");

class Walker : public Object {
    RT_CLASS(Walker);

public:
    double speed = 0;

    void plain(bool, int32_t, int64_t, uint8_t, float, double, const std::string&, Gait) {}
    void objects(Ref<Walker>, Walker*, const Weak<Walker>&, Ref<Object>, std::optional<double>) {}
    void containers(Ref<Array>, const std::vector<int32_t>&, Ref<Record>, Ref<StringMap>, Ref<IntMap>, Ref<ObjectMap>,
                    Ref<Function>, const Value&) {}
    void none() {}
    int32_t any(Args a) { return static_cast<int32_t>(a.size()); }
    double get_pace() const { return speed; }
    double set_pace(double v) { return speed = v; }
    static void alone(const std::string&, int32_t) {}
};

RT_REFLECT(Walker, "test.Walker", Object) {
    r.method("plain", &Walker::plain, {Value(0), Value(1)});
    r.method("objects", &Walker::objects);
    r.method("containers", &Walker::containers, {Value()});
    r.method("none", &Walker::none);
    r.method("any", &Walker::any);
    r.method("towards", [](Walker*, Ref<Walker>, double) {}, {Value(1.0)});
    r.property("pace", &Walker::get_pace, &Walker::set_pace);
    r.staticMethod("alone", &Walker::alone);
    r.sharedMethod("shared", [](bool) {});
}

// Each kind by a letter: any, bool, int, float, text, object, list, map, record, function; an
// object of Walker's class as W.
std::string kindsOf(const Member& m) {
    std::string out;
    for (int32_t i = 0; m.parameters && i < m.arity; ++i) {
        const Parameter& p = m.parameters[i];
        if (p.kind == Parameter::Kind::Object && p.objectClass && p.objectClass() == Walker::staticClass()) out += 'W';
        else out += "abifxolmrF"[static_cast<int>(p.kind)];
    }
    return out;
}

TEST(ParameterKinds, AreRecordedFromEachMethodsSignature) {
    struct Case {
        const char* member;
        bool isStatic;
        const char* kinds;
        int32_t defaults;
    };
    const Case cases[] = {
        {"plain", false, "biiiffxi", 2},  {"objects", false, "WWWof", 0}, {"containers", false, "llrmmmFa", 1},
        {"none", false, "", 0},           {"any", false, "", 0},          {"towards", false, "Wf", 1},
        {"set_pace", false, "f", 0},      {"get_pace", false, "", 0},     {"alone", true, "xi", 0},
        {"shared", false, "b", 0},        {"shared", true, "b", 0},
    };
    const ClassInfo& c = *Walker::staticClass();
    for (const Case& k : cases) {
        const Member* m = k.isStatic ? c.findStatic(Name(k.member)) : c.findInstance(Name(k.member));
        ASSERT_NE(m, nullptr) << k.member;
        EXPECT_EQ(kindsOf(*m), k.kinds) << k.member;
        EXPECT_EQ(m->defaults, k.defaults) << k.member;
    }
    EXPECT_EQ(c.findInstance(Name("any"))->arity, -1);
    EXPECT_EQ(c.findInstance(Name("any"))->parameters, nullptr);
}

}  // namespace rt::test
