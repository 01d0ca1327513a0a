// The program's heap charges the scripts' memory at the allocation: what a script's work allocates,
// through any constructor, until it is freed, wherever and whenever that is; past the bound a large
// block the program's own code asks for is refused with the bound's error, and what cannot take an
// exception (small blocks, a library calling back into the program) is only counted.
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../MemoryLimit.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptDoor.h"
#include "runtime/ScriptMemory.h"

namespace {

using rt::ScriptMemory;

// A call into a script, with no script behind it, for as long as this lives.
struct InScriptCall {
    const rt::ScriptHost::Life noScript;
    const rt::ScriptBudget::Call call{noScript, nullptr};
};

constexpr size_t kBlock = 100000;

// Where the tests keep what they allocate, so that no allocation is left out as unused.
std::vector<char> kept;

[[gnu::noinline]] void growWhereNothingMayRaise() noexcept { kept.resize(2 << 20); }

struct GrowsAsItGoes {
    [[gnu::noinline]] ~GrowsAsItGoes() { kept.resize(2 << 20); }
};

TEST(ProgramHeap, ChargesWhatAScriptsWorkAllocatesUntilItIsFreedAnywhere) {
    const size_t before = ScriptMemory::held();
    std::unique_ptr<std::vector<char>> made;
    {
        const InScriptCall call;
        made = std::make_unique<std::vector<char>>(kBlock);
        EXPECT_GE(ScriptMemory::held() - before, kBlock);
        {
            // The game's own work inside the script's.
            const ScriptMemory::Uncharged uncharged;
            kept.resize(kBlock);
            EXPECT_LT(ScriptMemory::held() - before, 2 * kBlock);
            std::vector<char>().swap(kept);
        }
    }
    // Freed later, on another thread, outside any script's work: given back all the same.
    std::thread([&] { made.reset(); }).join();
    EXPECT_EQ(ScriptMemory::held(), before);
    // The game's own blocks are not the scripts'.
    kept.resize(kBlock);
    EXPECT_EQ(ScriptMemory::held(), before);
    std::vector<char>().swap(kept);
}

TEST(ProgramHeap, RefusesALargeBlockPastTheBoundAndCountsWhatCannotTakeAnError) {
    const MemoryLimit limit((ScriptMemory::held() >> 20) + 1);
    const size_t before = ScriptMemory::held();
    const InScriptCall call;
    // A large block the program asks for directly: refused before the memory is taken.
    EXPECT_THROW(kept.resize(2 << 20), rt::Error);
    EXPECT_EQ(ScriptMemory::held(), before);
    // What must not fail is counted past the bound, and the script refused at its next look: work
    // held off from refusals, a function that cannot raise, a destructor (an error raised there
    // would end the process).
    using Work = void (*)();
    const Work mustNotFail[] = {[] {
                                    const ScriptMemory::Unrefused unrefused;
                                    kept.resize(2 << 20);
                                },
                                &growWhereNothingMayRaise, [] { const GrowsAsItGoes grows; }};
    for (const Work work : mustNotFail) {
        work();
        EXPECT_TRUE(ScriptMemory::overdrawn());
        std::vector<char>().swap(kept);
        EXPECT_EQ(ScriptMemory::held(), before);
    }
    {
        // A stream's copy, whose handlers would keep the error and cut the copy short.
        std::istringstream source;
        {
            const ScriptMemory::Uncharged uncharged;
            source.str(std::string(2 << 20, 'x'));
        }
        std::ostringstream copy;
        copy << source.rdbuf();
        EXPECT_EQ(copy.view().size(), size_t(2 << 20));
        EXPECT_TRUE(ScriptMemory::overdrawn());
    }
    EXPECT_EQ(ScriptMemory::held(), before);
    std::vector<std::unique_ptr<char[]>> small;
    while (!ScriptMemory::overdrawn()) small.push_back(std::make_unique<char[]>(1000));
    small.push_back(std::make_unique<char[]>(1000));
    EXPECT_THROW(ScriptMemory::checkHeld(), rt::Error);
    small.clear();
    // A library that calls back into the program for its memory (zlib's state, a large block) may
    // not survive an exception: it gets the memory, counted.
    while (!ScriptMemory::overdrawn()) small.push_back(std::make_unique<char[]>(1000));
    z_stream stream{};
    stream.zalloc = [](void*, unsigned items, unsigned size) { return ::operator new(size_t(items) * size); };
    stream.zfree = [](void*, void* block) { ::operator delete(block); };
    const size_t counting = ScriptMemory::held();
    ASSERT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
    EXPECT_GT(ScriptMemory::held(), counting + 100000);
    deflateEnd(&stream);
}

TEST(ProgramHeap, ARefusalReachesTheScriptAsTheBoundsError) {
    const MemoryLimit limit((ScriptMemory::held() >> 20) + 1);
    const std::optional<rt::Error> failure = rt::ScriptDoor::attempt([] {
        const InScriptCall call;
        kept.resize(4 << 20);
    });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->value().toString(), ScriptMemory::message());
}

}  // namespace
