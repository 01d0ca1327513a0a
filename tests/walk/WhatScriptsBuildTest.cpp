// Whatever a script asks the game to build from a size, a count, a path or a text, it is refused
// at the scripts' memory bound before the process has grown by more than the bound and a fixed
// margin: every constructor, method and setter of every class a script can reach (from the
// reflection), from HScript and from Lua, is called with each such argument in every place (the
// others small), and again and again, keeping what it gives, when one call grows the process
// by more than a little and two grow it again, until it ends or is refused. A call that runs out
// of memory ends with the bound's error, never another allocation failure, and the game
// goes on: both scripts answer after every class. The growth is the most the process's allocator
// held during each run over what it held before (ProcessGrowth.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../BudgetClock.h"
#include "../MemoryLimit.h"
#include "../states/GeneratedGame.h"
#include "ClassWalk.h"
#include "ProcessGrowth.h"
#include "backend/MusicBeatState.h"
#include "orb/OrbG.h"
#include "platform/display/PngCodec.h"
#include "quorvex/rune/RuneCall.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/FixedThreadPool.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/ScriptMemory.h"
#include "runtime/ScriptStarts.h"
#include "vorpalua/GroobaLua.h"
#include "vorpalua/HScript.h"
#include "vorpalua/LuaUtils.h"
#include "vorpalua/llua/LuaState.h"

namespace {

constexpr size_t kBoundMb = 4;
// What the process may take past the bound: what a call holds outside the scripts' view while
// it runs (the libraries' own buffers, the copies of its arguments the bridges make).
constexpr int64_t kMostGrowth = (int64_t(kBoundMb) << 20) + (int64_t(32) << 20);
constexpr int kShards = 16;
// How many times a call that keeps kRepeatedFrom or more each time is made, what it gives kept:
// enough for what keeps that much a call to pass the bound.
constexpr int kTimes = 160;
// How many times a run yields, at most, for the threads its calls started to end.
constexpr int64_t kThreadEndWaits = 50'000'000;
constexpr int64_t kRepeatedFrom = 32 << 10;

// A number that, as a size or a count, builds far past the bound (a list of that many values, a
// picture of that many pixels a row).
constexpr int32_t kCount = 1 << 22;
// A megabyte of text, each line a shader's pragma that expands to a whole header.
std::string bigText() {
    std::string text;
    while (text.size() < (1 << 20)) text += "#pragma header\n";
    return text;
}

// One way a member is reached: constructed, called, or written (a setter).
enum class Reach { Construct, Call, Write };

// A member of a class as the scripts drive it.
struct Driven {
    Reach reach;
    const rt::Member* member;  // null for the constructor
    bool statics;
    // Its arguments: the constructor's are unknown (three are given), a setter takes one.
    int32_t arity() const {
        if (reach == Reach::Construct) return 3;
        if (reach == Reach::Write) return 1;
        return member->arity < 0 ? 2 : std::max(member->arity, 1);
    }
};

// The HScript script of a class: a function m<i>(args, times) for each member it drives, which
// makes the call `times` times, keeping what it gives; "done", or what it raised.
std::string hscriptOf(const rt::ClassInfo& c, const std::vector<Driven>& members) {
    std::string source = "var kept = [];\nvar target = null;\nvar cls = Type.resolveClass('" + c.name() + "');\n" + R"(
function drive(f, times) {
    kept = [];
    try {
        for (i in 0...times) kept.push(f());
    } catch (e:Dynamic) {
        kept = [];
        return e;
    }
    kept = [];
    return 'done';
}
function make() {
    try {
        target = Type.createInstance(cls, []);
    } catch (e:Dynamic) {}
    if (target == null) target = Type.createEmptyInstance(cls);
    return target;
}
function answer() return 'here';
)";
    for (size_t i = 0; i < members.size(); ++i) {
        const Driven& d = members[i];
        std::string args;
        for (int32_t a = 0; a < d.arity(); ++a) args += (a ? ", args[" : "args[") + std::to_string(a) + "]";
        const std::string owner = d.statics ? "cls." : "target.";
        const std::string call = d.reach == Reach::Construct ? "return new " + c.name() + "(" + args + ");"
                                 : d.reach == Reach::Write   ? owner + d.member->name.str() + " = args[0]; return null;"
                                                             : "return " + owner + d.member->name.str() + "(" + args + ");";
        source += "function m" + std::to_string(i) + "(args, times) return drive(function() { " + call + " }, times);\n";
    }
    return source;
}

// The Lua script reaches classes and their objects by name: statics of the class, constructors
// kept in the game's variables, members of the object kept as `target`. What a drive raised is
// given back as it is: past the bound even a text joined to it would be refused.
const char* const kLua = R"(
function drive(kind, class, name, args, times)
  local ok, failure = pcall(function()
    for i = 1, times do
      if kind == 'new' then createInstance('kept' .. i, class, args)
      elseif kind == 'static' then callMethodFromClass(class, name, args)
      elseif kind == 'staticWrite' then setPropertyFromClass(class, name, args[1])
      elseif kind == 'write' then setProperty('target.' .. name, args[1])
      else callMethod('target.' .. name, args) end
    end
  end)
  if ok then return 'done' end
  return failure
end
function make(class) return createInstance('target', class, {}) end
function answer() return 'here' end
)";

const char* luaKind(const Driven& d) {
    if (d.reach == Reach::Construct) return "new";
    if (d.reach == Reach::Write) return d.statics ? "staticWrite" : "write";
    return d.statics ? "static" : "method";
}

class WhatScriptsBuild : public GeneratedGame, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GeneratedGame::SetUp();
        text_ = rt::Value(bigText());
    }

    // The state whose variables keep what the Lua script makes, made current again when a call
    // switched to another.
    rt::Ref<rt::StringMap> variables() {
        if (!dynamic_cast<MusicBeatState*>(OrbG::get_state().get())) enter(rt::make<MusicBeatState>());
        return MusicBeatState::getVariables();
    }

    // The scripts that drive the class, made again with their object when a call ended them (a
    // call that ends every script).
    HScript& hscript() {
        if (!hscript_ || hscript_->ended()) {
            hscript_ = HScript::create(rt::Value(), source_);
            const auto made = hscript_->call("make");
            instance_ = made ? made->returnValue : rt::Value();
        }
        return *hscript_;
    }
    GroobaLua& lua() {
        if (!lua_ || lua_->closed) lua_ = rt::make<GroobaLua>(kLua, true), luaMadeFor_.clear();
        if (luaMadeFor_ != className_) {
            luaMadeFor_ = className_;
            variables()->remove("target");
            lua_->call("make", rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(className_)}));
        }
        return *lua_;
    }
    void TearDown() override {
        if (lua_) lua_->stop();
        GeneratedGame::TearDown();
    }

    // The files a path names, written again before each class (a call may have written over or
    // removed them): a picture of 2048 × 2048, two megabytes of text, a font.
    std::vector<rt::Value> paths() {
        std::filesystem::create_directories("drive");
        platform::PngCodec::Image picture{2048, 2048, platform::PixelVector(size_t(2048) * 2048, 0xFF336699)};
        platform::PngCodec::writeFile("drive/picture.png", picture);
        std::ofstream("drive/text.txt") << std::string(2 << 20, 'x');
        std::filesystem::copy_file(std::filesystem::path(BUILD_OUTPUT_DIR) / "assets/fonts/vcr.ttf", "drive/font.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        return {rt::Value("drive/picture.png"), rt::Value("drive/text.txt"), rt::Value("drive/font.ttf")};
    }

    // Every argument list of `n` with `shape` in each place, the others small, and with it in all
    // places.
    static std::vector<std::vector<rt::Value>> argumentLists(int32_t n, const rt::Value& shape) {
        std::vector<std::vector<rt::Value>> lists{std::vector<rt::Value>(size_t(n), shape)};
        for (int32_t i = 0; n > 1 && i < n; ++i) {
            lists.emplace_back(size_t(n), rt::Value(16));
            lists.back()[size_t(i)] = shape;
        }
        return lists;
    }

    // Drives member `index` of the class script from both languages with every argument list of
    // every shape.
    void drive(const rt::ClassInfo& c, const Driven& d, size_t index, const std::vector<rt::Value>& shapes) {
        const std::string name = d.member ? d.member->name.str() : "new";
        const std::string function = "m" + std::to_string(index);
        for (const rt::Value& shape : shapes)
            for (const std::vector<rt::Value>& list : argumentLists(d.arity(), shape)) {
                const rt::Value args(rt::make<rt::Array>(list));
                const std::string what = c.name() + "." + name + " (" + luaKind(d) + ", " + shapeName(shape) + ")";
                run(what + " from HScript", [&](int times) {
                    const auto call = hscript().call(function, rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{args, rt::Value(times)})));
                    return call ? call->returnValue : rt::Value();
                });
                run(what + " from Lua", [&](int times) {
                    const rt::Value result = lua().call("drive", rt::make<rt::Array>(std::vector<rt::Value>{
                                                                    rt::Value(luaKind(d)), rt::Value(c.name()), rt::Value(name),
                                                                    args, rt::Value(times)}));
                    forgetKept();
                    return result;
                });
            }
    }

    std::string shapeName(const rt::Value& shape) const {
        if (shape.isNumber()) return "a count";
        const std::string text = shape.toString();
        return text.size() < 64 ? "the path " + text : "a megabyte of text";
    }

    // A call under the bound, and the calls again when two of them grew the process by more
    // than one did (each keeps what it builds: not a cache the first call filled, which the
    // second single call finds filled, nor a buffer each call lets go of as it returns): each
    // ends or is refused with the bound's error, and the process grew at most by the bound and
    // the margin.
    template <class F>
    void run(const std::string& what, F&& call) {
        if (!runs(what, [&] { return call(1); })) return;
        const std::optional<int64_t> once = runs(what, [&] { return call(1); });
        const std::optional<int64_t> twice = once ? runs(what, [&] { return call(2); }) : std::nullopt;
        if (twice && *twice - *once >= kRepeatedFrom) runs(what, [&] { return call(kTimes); });
    }
    // The calls `calls` made under the bound; how much they grew the process, when they ran to
    // their end.
    template <class F>
    std::optional<int64_t> runs(const std::string& what, F&& calls) {
        std::snprintf(walk::current, sizeof walk::current, "%s", what.c_str());
        walk::progress.fetch_add(1, std::memory_order_relaxed);
        const MemoryLimit limit((rt::ScriptMemory::held() >> 20) + kBoundMb);
        // What the game traces (a missing file each pass) is not kept: only its first lines, to
        // tell what went wrong.
        std::string traced;
        const rt::Value kept = std::exchange(rt::Log::trace(), rt::Value(rt::makeFunction("first lines", 2, [&](std::span<const rt::Value> line) {
                                                 if (!line.empty() && traced.size() < 600) traced += "\n  " + line[0].toString().substr(0, 200);
                                                 return rt::Value();
                                             })));
        const int64_t before = growth::held();
        const int32_t threadsBefore = rt::ScriptStarts::threads.live();
        const rt::Value result = calls();
        // The threads the calls started, and the tasks they queued on pools that outlive them (the
        // song preloader's), are theirs: their growth is read once they have ended, so that none
        // of it is taken for the next act's, nor charged to the scripts as the next act runs under
        // its bound. The threads that ran before (the driven object's own) are not waited for.
        for (int64_t i = 0; (rt::ScriptStarts::threads.live() > threadsBefore || rt::FixedThreadPool::errandsUnended() > 0) &&
                            i < kThreadEndWaits;
             ++i)
            std::this_thread::yield();
        const int64_t grown = growth::most() - before;
        rt::Log::trace() = kept;
        const std::string outcome = result.isNull() ? "no answer" : result.toString();
        EXPECT_TRUE(endedOrRefused(outcome)) << what << ": " << outcome << traced;
        EXPECT_LE(grown, kMostGrowth) << what << " grew the process by " << (grown >> 20) << " MB: " << outcome << traced;
        traces.clear();
        if (outcome != "done") return std::nullopt;
        return grown;
    }

    // Whether a drive ran to its end or raised a script error: one of memory is the bound's (in
    // Lua's own words, for what Lua itself was refused), never another allocation failure.
    static bool endedOrRefused(const std::string& outcome) {
        if (outcome == "done" || outcome == llua::LuaState::kOutOfMemory) return true;
        if (outcome == "no answer" || outcome == LuaUtils::Function_Continue) return false;
        const bool ofMemory = outcome.find("memory") != std::string::npos || outcome.find("bad_alloc") != std::string::npos;
        return !ofMemory || outcome.find(rt::ScriptMemory::message()) != std::string::npos;
    }

    // The objects the Lua script made and the game keeps for it.
    void forgetKept() {
        const rt::Ref<rt::StringMap> kept = variables();
        std::vector<std::string> names;
        for (const auto& [name, value] : kept->entries())
            if (name.rfind("kept", 0) == 0) names.push_back(name);
        for (const std::string& name : names) kept->remove(name);
    }

    // The members of the class a script drives: its constructor, its methods and setters, static
    // and of an instance (plain fields only store what they are given).
    static std::vector<Driven> driven(const rt::ClassInfo& c) {
        std::vector<Driven> members;
        if (!walk::excluded(c.name(), "new")) members.push_back({Reach::Construct, nullptr, true});
        for (const bool statics : {true, false})
            for (const rt::Member& m : statics ? c.ownStaticMembers() : c.ownInstanceMembers()) {
                if (walk::excluded(c.name(), m.name.str()) || m.name.str() == "destroy") continue;
                if (!statics && walk::excluded(c.name(), "new")) continue;
                if (m.kind == rt::Member::Kind::Method) members.push_back({Reach::Call, &m, statics});
                else if (m.propertyWrite) members.push_back({Reach::Write, &m, statics});
            }
        return members;
    }

    void driveClass(const rt::ClassInfo& c) {
        const std::vector<Driven> members = driven(c);
        std::vector<rt::Value> shapes{rt::Value(kCount), text_};
        for (const rt::Value& path : paths()) shapes.push_back(path);
        source_ = hscriptOf(c, members);
        className_ = c.name();
        hscript_ = nullptr;
        try {
            // Both scripts make their object of the class before the first run counts the threads
            // live: a pool made as the Lua script's object is the drive's, not a run's.
            hscript();
            lua();
        } catch (const rt::Error& e) {
            ADD_FAILURE() << c.name() << ": its script does not run: " << e.what();
            return;
        }
        for (size_t i = 0; i < members.size(); ++i)
            if (members[i].statics || instance_.rawObject()) drive(c, members[i], i, shapes);
        const auto answer = hscript().call("answer");
        EXPECT_EQ(answer ? answer->returnValue.toString() : "", "here") << "after " << c.name();
        variables()->remove("target");
        if (instance_.rawObject()) try {
                instance_.rawObject()->destroy();
            } catch (const rt::Error&) {
            }
        instance_ = rt::Value();
        hscript_->destroy();
    }

    rt::Value text_;
    std::string source_;
    std::string className_;
    std::string luaMadeFor_;
    rt::Ref<HScript> hscript_;
    rt::Value instance_;
    rt::Ref<GroobaLua> lua_;
};

TEST_P(WhatScriptsBuild, IsRefusedAtTheBoundBeforeTheProcessOutgrowsIt) {
#ifdef TEST_HAS_SANITIZER_INTERFACE
    // Objects made by name may close reference cycles through the game's objects.
    const __lsan::ScopedDisabler cyclesUnchecked;
#endif
    // The budget's clock stands still: only the bound ends a run.
    const BudgetClock clock(0);
    // CLASS_WALK_CLASS=<dotted name> drives that class alone (in the first shard), to reproduce.
    const char* only = std::getenv("CLASS_WALK_CLASS");
    walk::forEachClassOfShard(only ? 0 : GetParam(), only ? 1 : kShards, [&](const rt::ClassInfo& c) {
        if (only && (GetParam() != 0 || c.name() != only)) return;
        try {
            driveClass(c);
        } catch (const rt::Error& e) {
            ADD_FAILURE() << "the game's own work failed after " << walk::current << ": " << e.what();
        }
        // The game goes on: it steps, and the Lua script still answers.
        frames(1);
        EXPECT_EQ(lua().call("answer").toString(), "here") << "after " << c.name();
    });
}

INSTANTIATE_TEST_SUITE_P(Shards, WhatScriptsBuild, testing::Range(0, kShards));

}  // namespace
