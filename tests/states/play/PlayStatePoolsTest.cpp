// The game's pools (points, rectangles, the pairs of debug texts, flickers) broken by a song's
// script as a hostile mod would, from HScript and from Lua: their stores' entries replaced, their
// counts thrown out of range, their stores and factories taken away or replaced, objects put in
// that are of another kind, put twice or held by the game, the pools themselves nulled or
// replaced. Right after the acts, within the script's call, every object the game's takers hand
// out is of the pool's kind and held by its taker alone; the song plays to its end without an
// error, the menus after it work, and after the script the pools still hand out such objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenusAfterTheSong.h"
#include "orb/effects/OrbFlicker.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/math/OrbRect.h"
#include "orb/util/LabelValuePair.h"
#include "runtime/Reflect.h"

namespace {

// Takes objects from each pool as the game's code does and notes what is wrong with them.
class PoolProbe : public rt::Object {
    RT_CLASS(PoolProbe);

public:
    static inline std::vector<std::string> wrong;
    static inline int32_t looks = 0;

    static void look() {
        ++looks;
        std::vector<rt::Ref<OrbBasePoint>> points;
        std::vector<rt::Ref<OrbRect>> rects;
        std::vector<rt::Ref<LabelValuePair>> pairs;
        std::vector<rt::Ref<OrbFlicker>> flickers;
        for (int i = 0; i < kTaken; ++i) {
            points.push_back(OrbBasePoint::get(1, 2));
            rects.push_back(OrbRect::get(1, 2, 3, 4));
            pairs.push_back(LabelValuePair::weak("label", rt::Value(i)));
            flickers.push_back(OrbPool::take<OrbFlicker>(OrbFlicker::pool()));
        }
        check(points, [](const OrbBasePoint& p) { return !p._weak && !p._inPool && p.x == 1 && p.y == 2; });
        check(rects, [](const OrbRect& r) { return !r._weak && !r._inPool && r.width == 3; });
        check(pairs, [](const LabelValuePair& p) { return p.label == "label"; });
        check(flickers, [](const OrbFlicker& f) { return !f.object && !f.timer; });
        for (const auto& p : points) p->put();
        for (const auto& r : rects) r->put();
        for (const auto& p : pairs) p->put();
        for (const auto& f : flickers)
            if (const rt::Ref<OrbPool>& pool = OrbFlicker::pool()) pool->put(f.get());
    }

private:
    static constexpr int kTaken = 40;

    // Each taken object is of exactly the pool's class, held by the list alone, and set as taken.
    template <class T, class F>
    static void check(const std::vector<rt::Ref<T>>& taken, F asTaken) {
        for (const rt::Ref<T>& object : taken) {
            const std::string name = T::staticClass()->name();
            if (object->classInfo() != T::staticClass()) wrong.push_back("a " + name + " of another class");
            else if (object->refCount() != 1) wrong.push_back("a " + name + " held elsewhere too");
            else if (!asTaken(*object)) wrong.push_back("a " + name + " not set as taken");
        }
    }
};

}  // namespace

RT_REFLECT(PoolProbe, "tests.PoolProbe", rt::Object) { r.staticMethod("look", &PoolProbe::look); }

namespace {

// A pool the game draws from: its class, the static holding it, the class of its objects and
// another class.
struct Pool {
    const char* cls;
    const char* field;
    const char* other;
};
const Pool kPools[] = {{"orb.math.OrbBasePoint", "pool", "orb.math.OrbRect"},
                       {"orb.math.OrbRect", "_pool", "orb.math.OrbBasePoint"},
                       {"orb.util.LabelValuePair", "_pool", "orb.math.OrbRect"},
                       {"orb.effects.OrbFlicker", "_pool", "orb.math.OrbRect"}};

// One hostile act on each pool, in each language (none where the language cannot say it). In the
// texts $C is the pool's class, $F the static holding the pool, $K the class of its objects, $O
// another class and $N a name of the pool's own (for Lua's instances).
struct Act {
    const char* name;
    const char* hscript;
    const char* lua;
};
const Act kActs[] = {
    {"EntriesOfAnotherKind", "var s = $C.$F._pool; for (i in 0...s.length) s[i] = 'x';",
     "for i = 0, getPropertyFromClass('$C', '$F._pool.length') - 1 do setPropertyFromClass('$C', '$F._pool[' .. i .. ']', 'x') end"},
    {"EntriesNulled", "var s = $C.$F._pool; for (i in 0...s.length) s[i] = null;",
     "for i = 0, getPropertyFromClass('$C', '$F._pool.length') - 1 do setPropertyFromClass('$C', '$F._pool[' .. i .. ']', nil) end"},
    {"EntriesMadeWeak",
     "var s = $C.$F._pool; for (i in 0...s.length) try { s[i]._weak = true; s[i]._inPool = false; } catch (e:Dynamic) {}",
     "for i = 0, getPropertyFromClass('$C', '$F._pool.length') - 1 do pcall(function() "
     "setPropertyFromClass('$C', '$F._pool[' .. i .. ']._weak', true) end) end"},
    {"CountPastTheStore", "$C.$F._count = 1000000;", "setPropertyFromClass('$C', '$F._count', 1000000)"},
    {"CountBelowZero", "$C.$F._count = -3;", "setPropertyFromClass('$C', '$F._count', -3)"},
    {"StoreTakenAway", "$C.$F._pool = null;", "setPropertyFromClass('$C', '$F._pool', nil)"},
    {"StoreOfOtherValues", "$C.$F._pool = [1, 'x', null]; $C.$F._count = 3;",
     "setPropertyFromClass('$C', '$F._pool', {1, 'x'}) setPropertyFromClass('$C', '$F._count', 2)"},
    {"FactoryNulled", "$C.$F.clear(); $C.$F._constructor = null;",
     "callMethodFromClass('$C', '$F.clear', {}) setPropertyFromClass('$C', '$F._constructor', nil)"},
    {"FactoryOfAnotherKind", "$C.$F.clear(); $C.$F._constructor = function() return 'x';", nullptr},
    {"FactoryOfOneHeldObject", "$C.$F.clear(); var held = $C.$F.get(); $C.$F._constructor = function() return held;", nullptr},
    {"AnotherKindPut", "$C.$F.putUnsafe(Type.createInstance(Type.resolveClass('$O'), []));",
     "createInstance('other$N', '$O', {}) callMethodFromClass('$C', '$F.putUnsafe', {instanceArg('other$N')})"},
    {"OnePutTwice", "var o = Type.createInstance(Type.resolveClass('$K'), []); $C.$F.putUnsafe(o); $C.$F.putUnsafe(o);",
     "createInstance('twice$N', '$K', {}) callMethodFromClass('$C', '$F.putUnsafe', {instanceArg('twice$N')}) "
     "callMethodFromClass('$C', '$F.putUnsafe', {instanceArg('twice$N')})"},
    // The point the player's character is drawn at a scale of, which it still holds.
    {"AGameHeldPointPut", "game.boyfriend.scale.put();", "callMethod('boyfriend.scale.put', {})"},
    {"PoolNulled", "$C.$F = null;", "setPropertyFromClass('$C', '$F', nil)"},
    {"PoolReplaced", "$C.$F = Type.createInstance(Type.resolveClass('orb.util.OrbPool'), [function() return 'x']);",
     "createInstance('pool$N', 'orb.util.OrbPool', {}) setPropertyFromClass('$C', '$F', instanceArg('pool$N'), false, true)"},
};

// The act's text for one pool: the pool's class named as the language names a class.
std::string filled(std::string text, const Pool& pool, size_t index, bool lua) {
    const std::pair<const char*, std::string> marks[] = {
        {"$C", lua ? std::string(pool.cls) : std::string("Type.resolveClass('") + pool.cls + "')"},
        {"$F", pool.field},
        {"$K", pool.cls},
        {"$O", pool.other},
        {"$N", std::to_string(index)}};
    for (const auto& [mark, with] : marks)
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + with.size()))
            text.replace(at, 2, with);
    return text;
}

struct Row {
    const Act* act;
    bool lua;

    std::string name() const { return std::string(lua ? "Lua" : "HScript") + act->name; }
    // The song's script: the act on every pool (an error ends that pool's only) as the song's
    // objects are made, then a look at what the pools hand out.
    std::string script() const {
        std::string text = lua ? "function onCreatePost()\n" : "function onCreatePost() {\n";
        for (size_t i = 0; i < std::size(kPools); ++i) {
            const std::string line = filled(lua ? act->lua : act->hscript, kPools[i], i, lua);
            text += lua ? "  pcall(function() " + line + " end)\n" : "  try { " + line + " } catch (e:Dynamic) {}\n";
        }
        return text + (lua ? "  callMethodFromClass('tests.PoolProbe', 'look', {})\nend\n"
                           : "  Type.resolveClass('tests.PoolProbe').look();\n}\n");
    }
    friend void PrintTo(const Row& row, std::ostream* out) { *out << row.name(); }
};

std::vector<Row> rows() {
    std::vector<Row> all;
    for (const Act& act : kActs)
        for (const bool lua : {false, true})
            if (lua ? act.lua : act.hscript) all.push_back({&act, lua});
    return all;
}

class PlayStatePools : public MenusAfterTheSong, public testing::WithParamInterface<Row> {};

TEST_P(PlayStatePools, HandOutUsableObjectsWhateverAScriptDid) {
    PoolProbe::wrong.clear();
    PoolProbe::looks = 0;
    // Warm pools, so that the acts have stores to break.
    PoolProbe::look();
    write(GetParam().lua ? "mods/scripts/pools.lua" : "mods/scripts/pools.hx", GetParam().script());
    chart({"[500,0,0]", "[900,1,0]"}, 1500);
    rt::Ref<PlayState> state;
    EXPECT_NO_THROW({
        state = play();
        state->cpuControlled = true;
        stepUntil(songLeft, 10 * 60);
    });
    EXPECT_EQ(PoolProbe::looks, 2) << "the script looked";
    const auto* menu = dynamic_cast<FreeplayState*>(OrbG::get_state().get());
    ASSERT_NE(menu, nullptr) << "the song is left";
    EXPECT_EQ(menu->failureShown, "");
    EXPECT_TRUE(state->endingSong) << "the song played to its end";
    everyMenuWorks();
    PoolProbe::look();
    EXPECT_EQ(PoolProbe::wrong, std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Acts, PlayStatePools, testing::ValuesIn(rows()),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name(); });

}  // namespace
