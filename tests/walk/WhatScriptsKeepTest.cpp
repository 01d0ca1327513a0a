// Whatever a script keeps making, it is refused at the scripts' memory bound before the process
// has grown by more than a small multiple of it: every class a script can make by name (from the
// reflection), each with what its own fields hold besides it (texts and lists a script writes
// there), the runtime's own values (arrays, records, maps, closures, strings, regular
// expressions, parse trees) and what the game holds for a script (pictures, sounds, documents).
// The growth is the most the process's allocator held during each run over what it held before
// (ProcessGrowth.h). A class is made as a script makes it,
// by `new` or, when that needs arguments, empty (`Type.createEmptyInstance`); one that cannot be
// made either way fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../BudgetClock.h"
#include "../MemoryLimit.h"
#include "../states/GeneratedGame.h"
#include "../SanitizerInterface.h"
#include "ClassWalk.h"
#include "ProcessGrowth.h"
#include "quorvex/hscript/Interp.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/proxy/ProxyType.h"
#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/Log.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptMemory.h"

namespace {

// What a field of an object holds, read back as a script reads it: the characters of its text, or
// of the texts of its list, or eight bytes for each number of its list.
struct HeldProbe : rt::Object {
    RT_CLASS(HeldProbe);

public:
    static double held(rt::Object* o, const std::string& field) {
        const rt::Value v = o ? rt::getProperty(rt::Value(o), rt::Name(field)) : rt::Value();
        if (v.isString()) return v.toString().size();
        const auto* list = v.as<rt::Array>();
        double bytes = 0;
        if (list)
            for (const rt::Value& item : list->items)
                bytes += item.isString() ? double(item.toString().size()) : item.isNumber() ? 8 : 0;
        return bytes;
    }
};

}  // namespace

RT_REFLECT(HeldProbe, "test.HeldProbe", rt::Object) {
    r.construct([](rt::Args) { return rt::make<HeldProbe>(); });
    r.staticMethod("held", &HeldProbe::held);
}

namespace {

constexpr size_t kBoundMb = 4;
// How far past what it was the process may grow at its most: what is charged is an estimate of
// what the allocator takes, its free lists and pages come in steps, and a list that grows holds
// its old entries and its new room at once. Kept empty lists, the most, reach about twice the
// bound.
constexpr int64_t kMostGrowth = 3 * (int64_t(kBoundMb) << 20);
constexpr int kShards = 4;

// What a run raised, "" when it ended.
std::string raised(const std::string& code) {
    try {
        auto parser = rt::make<quorvex::hscript::Parser>();
        parser->allowTypes = true;
        const auto ast = parser->parseString(code);
        const auto interp = rt::make<quorvex::hscript::Interp>();
        // As a game script has it.
        interp->setVar("Type", rt::Value(quorvex::hscript::proxy::ProxyType::staticClass()));
        interp->execute(ast.get());
    } catch (const rt::Error& e) {
        return e.value().toString();
    }
    return "";
}

struct Kept {
    std::string name;
    // What one pass makes, an expression, after `setup` ran once.
    std::string made;
    std::string setup = "";
};

// An 8 KiB text in `big`, and lists of 8 KiB of texts and of numbers, each of its own.
constexpr const char* kBigText =
    "var big = 'x'; for (i in 0...13) big += big;"
    "function texts(n) { var l = []; for (i in 0...8) l.push(big.substr(i * 1024, 1024) + n); return l; }"
    "function numbers(n) { var l = []; for (i in 0...1024) l.push(n + i); return l; }";

// The runtime's own values.
std::vector<Kept> values() {
    std::string source;
    for (int i = 0; i < 100; ++i) source += "var x" + std::to_string(i) + " = [1, 2, 3].map(function(v) return v * 2);\\n";
    return {{"arrays", "[]"},
            {"records", "{}"},
            {"maps", "[0 => 0]"},
            {"closures", "function() {}"},
            {"closures capturing", "function() return kept.length + n"},
            {"strings", "'k' + kept.length"},
            {"regular expressions", "new EReg('(a|b)+c[0-9]{2,5}', 'g')"},
            {"parse trees", "new quorvex.hscript.Parser().parseString('" + source + "')"},
            {"parse trees of a long origin", "new quorvex.hscript.Parser().parseString('" + source + "', '" + std::string(1000, 'o') + "')"},
            {"pictures", "new openfl.display.BitmapData(64, 64)"},
            {"sounds", "new orb.sound.OrbSound().loadEmbedded('assets/songs/blasted/Inst.ogg')"},
            {"documents", "Xml.parse('<a n=\"' + kept.length + '\">' + doc + '</a>')",
             "var Xml = Type.resolveClass('Xml'); var doc = ''; for (i in 0...256) doc += '<b a=\"' + i + '\">t</b>';"}};
}

// What a script cannot make here: the stages, which are made for the song that plays and cannot
// be made without one, and a game, which a script may not make while one runs.
bool unmadeHere(const std::string& name) {
    return name == "backend.BaseStage" || name.rfind("states.stages.", 0) == 0 || name == "orb.OrbGame";
}

// How a script makes an object of `c`: by `new`, or empty when that needs arguments; "" when
// neither works, with what each raised in `why`.
std::string making(const rt::ClassInfo& c, std::string& why) {
    const std::string made = "new " + c.name() + "()";
    const std::string newRaised = raised("var o = " + made + ";");
    if (newRaised.empty()) return made;
    const std::string empty = "Type.createEmptyInstance(Type.resolveClass('" + c.name() + "'))";
    const std::string emptyRaised = raised("var o = " + empty + ";");
    if (emptyRaised.empty()) return empty;
    why = newRaised + "; " + emptyRaised;
    return "";
}

// What a script writes into a field that holds texts or lists, so that each object made keeps
// some 8 KiB of its own there: a text, a list of texts or a list of numbers, the first the field
// takes and holds; "" for a field that holds none of them.
std::string filling(const rt::Member& m, const std::string& made) {
    const std::string kinds[] = {"big + n++", "texts(n++)", "numbers(n++)"};
    for (const std::string& value : kinds) {
        const std::string probe = std::string(kBigText) + "var n = 0; var o = " + made + "; o." + m.name.str() + " = " + value +
                                  "; if (Type.resolveClass('test.HeldProbe').held(o, '" + m.name.str() + "') < 6000) throw 'holds nothing';";
        if (raised(probe).empty()) return value;
    }
    return "";
}

// Every class a script can make by name, and each with every field of its own that holds texts
// or lists filled.
std::vector<Kept> classes(int shard) {
    std::vector<rt::ClassInfo*> all = rt::ClassInfo::all();
    std::sort(all.begin(), all.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    std::vector<Kept> kept;
    for (size_t i = 0; i < all.size(); ++i) {
        const rt::ClassInfo& c = *all[i];
        if (int(i % kShards) != shard || c.isInterface() || walk::excluded(c.name(), "new") || walk::excluded(c.name(), "*"))
            continue;
        std::string why;
        const std::string made = making(c, why);
        EXPECT_TRUE(!made.empty() || unmadeHere(c.name())) << c.name() << " cannot be made by a script: " << why;
        if (made.empty()) continue;
        kept.push_back({c.name(), made});
        for (const rt::Member& m : c.ownInstanceMembers()) {
            // Fields of texts and lists: those that hold no number, object or function.
            if (!walk::ClassWalk::writable(m) || m.number != rt::Member::Number::None ||
                m.objectField != rt::Member::ObjectField::None || m.holdsFunction || walk::excluded(c.name(), m.name.str()))
                continue;
            const std::string value = filling(m, made);
            if (value.empty()) continue;
            kept.push_back({c.name() + "." + m.name.str(), "fill()",
                            std::string(kBigText) + "function fill() { var o = " + made + "; o." + m.name.str() + " = " + value +
                                "; return o; }"});
        }
    }
    return kept;
}

class WhatScriptsKeep : public GeneratedGame, public testing::WithParamInterface<int> {
protected:
    // Keeps making `k` until refused; a failure when it cannot be made a few times, when the
    // growth passed the most allowed, or when anything but a bound (of memory, or of threads and
    // sounds started) stopped it.
    void keep(const Kept& k) {
        const std::string start = "var kept = []; var n = 0; " + k.setup;
        // Made a few times first: what the first making loads (a picture, a font) is the game's.
        const std::string once = raised(start + "for (i in 0...4) kept.push(" + k.made + ");");
        EXPECT_EQ(once, "") << k.name << " cannot be made a few times";
        if (!once.empty()) return;
        const MemoryLimit limit((rt::ScriptMemory::held() >> 20) + kBoundMb);
        // The lines the game traces (a missing picture each pass) are the fixture's to keep, not
        // the game's: not kept while the row runs.
        const rt::Value kept = std::exchange(rt::Log::trace(), rt::Value(rt::makeFunction("silent", 2, [](std::span<const rt::Value>) {
                                                 return rt::Value();
                                             })));
        const int64_t before = growth::held();
        const std::string error = raised(start + "while (true) kept.push(" + k.made + ");");
        rt::Log::trace() = kept;
        const int64_t grown = growth::most() - before;
        EXPECT_TRUE(error.find("Script ran out of memory") != std::string::npos ||
                    error.find("Scripts started too many") != std::string::npos)
            << k.name << ": " << error;
        EXPECT_LE(grown, kMostGrowth) << k.name << " grew the process by " << (grown >> 20) << " MB";
        traces.clear();
    }
};

TEST_P(WhatScriptsKeep, IsRefusedAtTheBoundBeforeTheProcessOutgrowsIt) {
#ifdef TEST_HAS_SANITIZER_INTERFACE
    // Objects made by name may close reference cycles through the game's objects.
    const __lsan::ScopedDisabler cyclesUnchecked;
#endif
    // The budget's clock stands still: only the bound ends a run.
    const BudgetClock clock(0);
    if (GetParam() == 0)
        for (const Kept& k : values()) keep(k);
    for (const Kept& k : classes(GetParam())) keep(k);
}

INSTANTIATE_TEST_SUITE_P(Shards, WhatScriptsKeep, testing::Range(0, kShards));

}  // namespace
