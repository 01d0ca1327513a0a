// What an engine object makes and keeps for itself while a script reads it (a part made on first
// use) is the engine's, so that what the script then does to it is given back when it ends; what
// a read hands the script alone, and what the script's own code makes during a read, is the
// script's.
#include <gtest/gtest.h>

#include <string>

#include "../SilentAudio.h"
#include "../input/HeadlessGame.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/util/OrbBitmapDataPool.h"
#include "orb/util/OrbPool.h"
#include "platform/display/BitmapData.h"
#include "quorvex/rune/Rune.h"
#include "quorvex/rune/RuneConfig.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"
#include "runtime/ScriptMemory.h"

namespace {

using quorvex::rune::Rune;

class Part : public rt::Object {
    RT_CLASS(Part);

public:
    double value = 0;
};
RT_REFLECT(Part, "tests.ReadPart", rt::Object) { r.field("value", &Part::value); }

// An engine object with parts its getters make: one kept once made, one made anew for each read
// and kept by none, and one a callback of its makes and it keeps.
class Lazy : public rt::Object {
    RT_CLASS(Lazy);

public:
    rt::Ref<Part> part_;
    rt::Value built_;
    rt::Value maker;
    static inline rt::Object* lastCopy = nullptr;

    rt::Ref<Part> get_part() {
        if (!part_) part_ = rt::make<Part>();
        return part_;
    }
    double get_partValue() { return get_part()->value; }
    rt::Ref<Part> get_copy() {
        auto copy = rt::make<Part>();
        lastCopy = copy.get();
        return copy;
    }
    rt::Value get_built() {
        if (built_.isNull() && maker.asFunction()) built_ = rt::callValue(maker);
        return built_;
    }
};
RT_REFLECT(Lazy, "tests.ReadLazy", rt::Object) {
    r.property("part", &Lazy::get_part, nullptr);
    r.property("partValue", &Lazy::get_partValue, nullptr);
    r.property("copy", &Lazy::get_copy, nullptr);
    r.property("built", &Lazy::get_built, nullptr);
    r.functionField("maker", &Lazy::maker);
}

class Engine : public rt::Object {
    RT_CLASS(Engine);

public:
    static inline rt::Ref<Lazy> lazy;
    static inline rt::Ref<OrbSprite> sprite;
    static inline rt::Ref<OrbPool> pool;
};
RT_REFLECT(Engine, "tests.ReadEngine", rt::Object) {
    r.staticField("lazy", &Engine::lazy);
    r.staticField("sprite", &Engine::sprite);
    r.staticField("pool", &Engine::pool);
}

class MadeOnReadTest : public HeadlessGame {
protected:
    void SetUp() override {
        useSilentAudio();
        HeadlessGame::SetUp();
        Engine::lazy = rt::make<Lazy>();
        Engine::sprite = rt::make<OrbSprite>();
        Engine::pool = OrbPool::of<Part>("parts");
    }
    void TearDown() override {
        Rune::destroyAll();
        Engine::lazy = nullptr;
        Engine::sprite = nullptr;
        Engine::pool = nullptr;
        HeadlessGame::TearDown();
    }

    // Runs the script to its end, ends it, and gives back what it changed, as a switch does.
    void runAndEnd(const std::string& code) {
        const rt::Ref<Rune> s =
            Rune::create("import tests.ReadEngine;\n" + code, rt::Value(rt::make<quorvex::rune::RuneConfig>("reads")));
        ASSERT_TRUE(s->interp);
        s->destroy();
        OrbG::switchState(NextState(rt::Ref<OrbState>(rt::make<OrbState>())));
        step();
    }
};

// A part the engine made and keeps on a script's read, by a getter, its getter called as a method
// or a field made on first use: the script's write of it is given back.
TEST_F(MadeOnReadTest, APartKeptOnAReadIsTheEnginesAndWhatTheScriptDidToItIsGivenBack) {
    struct Case {
        const char* name;
        const char* code;
        std::function<rt::Object*()> part;
        std::function<double()> value;
    };
    const Case cases[] = {
        {"a getter's", "ReadEngine.lazy.part.value = 5;", [] { return Engine::lazy->part_.get(); },
         [] { return Engine::lazy->part_->value; }},
        {"a getter called as a method", "ReadEngine.lazy.get_part().value = 5;", [] { return Engine::lazy->part_.get(); },
         [] { return Engine::lazy->part_->value; }},
        {"a field made on first use", "ReadEngine.sprite.velocity.x = 5;", [] { return Engine::sprite->velocity.peek(); },
         [] { return Engine::sprite->velocity->x; }},
        {"a number read through a getter that makes the part", "var v = ReadEngine.lazy.partValue; ReadEngine.lazy.part.value = 5;",
         [] { return Engine::lazy->part_.get(); }, [] { return Engine::lazy->part_->value; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::lazy = rt::make<Lazy>();
        Engine::sprite = rt::make<OrbSprite>();
        runAndEnd(c.code);
        const rt::Object* part = c.part();
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->madeByScriptWork());
        EXPECT_EQ(c.value(), 0) << "the script's write is given back";
    }
}

// What a read hands the script that nothing else holds is the script's own, as is what the
// script's own code makes during a read, though the engine keeps it.
TEST_F(MadeOnReadTest, WhatAReadHandsTheScriptAloneAndWhatItsCodeMakesAreTheScripts) {
    const rt::Ref<Rune> s = Rune::create(
        "import tests.ReadEngine;\nc = ReadEngine.lazy.copy; c.value = 5; ReadEngine.lazy.maker = function() return {made: 1}; var b = ReadEngine.lazy.built;",
        rt::Value(rt::make<quorvex::rune::RuneConfig>("reads")));
    ASSERT_NE(Lazy::lastCopy, nullptr);
    EXPECT_TRUE(Lazy::lastCopy->madeByScriptWork()) << "a copy the read handed the script alone";
    EXPECT_EQ(static_cast<Part*>(Lazy::lastCopy)->value, 5);
    ASSERT_NE(Engine::lazy->built_.rawObject(), nullptr);
    EXPECT_TRUE(Engine::lazy->built_.rawObject()->madeByScriptWork()) << "what the script's function made";
    s->destroy();
}

// A spare the engine's pool keeps is the engine's, whoever's work made it, so that the game's code
// that takes it up again keeps it as its own; a script's work that takes it up has made it anew.
TEST_F(MadeOnReadTest, ASpareOfTheEnginesPoolIsMadeAnewByWhoeverTakesItUp) {
    runAndEnd("ReadEngine.pool.put(ReadEngine.pool.get());");
    ASSERT_EQ(Engine::pool->get_length(), 1);
    const rt::Object* spare = Engine::pool->_pool->items[0].rawObject();
    EXPECT_FALSE(spare->madeByScriptWork()) << "kept by the pool";
    const rt::Ref<Rune> s = Rune::create("import tests.ReadEngine;\ntaken = ReadEngine.pool.get();",
                                         rt::Value(rt::make<quorvex::rune::RuneConfig>("reads")));
    ASSERT_EQ(Engine::pool->get_length(), 0);
    EXPECT_TRUE(spare->madeByScriptWork()) << "taken up by the script";
    s->destroy();
}

// The game's bitmap pool keeps no bitmap a script's work made: kept, it would stay the script's in
// the game's hands, its pixels charged to the scripts' memory long after the script ended. A spare
// of the game's is made anew by whoever takes it: the game's code, or a script.
TEST_F(MadeOnReadTest, TheBitmapPoolKeepsNoScriptsBitmapAndItsSparesAreTakenUpAnew) {
    OrbBitmapDataPool::clear();
    constexpr int32_t kSide = 2048;
    const size_t heldBefore = rt::ScriptMemory::held();
    runAndEnd("import openfl.display.BitmapData;\nimport orb.util.OrbBitmapDataPool;\n"
              "OrbBitmapDataPool.put(new BitmapData(2048, 2048));");
    EXPECT_EQ(OrbBitmapDataPool::length, 0) << "the script's bitmap is not kept";
    EXPECT_LT(rt::ScriptMemory::held(), heldBefore + size_t(kSide) * kSide * 4 / 2) << "its pixels are no script's memory any more";
    EXPECT_FALSE(OrbBitmapDataPool::get(kSide, kSide)->madeByScriptWork()) << "the game's code is handed a bitmap of its own";

    rt::Ref<platform::BitmapData> spare = rt::make<platform::BitmapData>(8, 8);
    const platform::BitmapData* kept = spare.get();
    OrbBitmapDataPool::put(std::move(spare));
    const rt::Ref<Rune> s = Rune::create("import orb.util.OrbBitmapDataPool;\ntaken = OrbBitmapDataPool.get(8, 8);",
                                         rt::Value(rt::make<quorvex::rune::RuneConfig>("reads")));
    ASSERT_EQ(OrbBitmapDataPool::length, 0) << "the script took the game's spare";
    EXPECT_TRUE(kept->madeByScriptWork()) << "taken up by the script";
    s->destroy();
    OrbBitmapDataPool::clear();
}

}  // namespace
