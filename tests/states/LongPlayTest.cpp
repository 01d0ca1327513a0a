// A long session leaves nothing behind: after many switches between two screens, and after a song
// played again and again, the count of live runtime objects and the resident memory are back
// where they were after the first round.
#include <malloc.h>
#include <unistd.h>

#include <fstream>

#include "GeneratedGame.h"
#include "play/PlayStateSong.h"
#include "options/OptionsState.h"
#include "runtime/AddressSanitizer.h"
#include "runtime/Object.h"
#include "states/ErrorState.h"

namespace {

// Objects and memory that a round may leave over without it being a leak: the allocator keeps
// some freed pages and a few lazily made shared objects appear once.
constexpr int64_t kObjectSlack = 64;
constexpr int64_t kMemorySlack = 24 << 20;

// Live objects and resident bytes, with the allocator's free pages given back first.
struct Level {
    int64_t objects;
    int64_t resident;

    static Level now() {
        ::malloc_trim(0);
        int64_t pages = 0, resident = 0;
        std::ifstream("/proc/self/statm") >> pages >> resident;
        return {rt::Object::liveCount(), resident * ::sysconf(_SC_PAGESIZE)};
    }
};

void expectBackTo(const Level& first, const Level& last) {
    EXPECT_LE(last.objects, first.objects + kObjectSlack) << "live objects: " << first.objects << " then " << last.objects;
    // The address sanitizer keeps freed memory in quarantine: resident size tells only without it.
    if (!rt::kAddressSanitized) {
        EXPECT_LE(last.resident, first.resident + kMemorySlack)
            << "resident bytes: " << first.resident << " then " << last.resident;
    }
}

class LongPlayScreens : public GeneratedGame {};

TEST_F(LongPlayScreens, AThousandSwitchesBetweenTwoScreensKeepNothing) {
    constexpr int32_t kSwitches = 1000;
    Level first{};
    for (int32_t i = 0; i < kSwitches; ++i) {
        if (i % 2 == 0) enter(rt::make<OptionsState>());
        else enter(rt::make<ErrorState>("Nothing to play", rt::Value(), rt::Value()));
        frames(2);
        // Measured on the options list, once the first round has filled the caches.
        if (i == 2) first = Level::now();
    }
    enter(rt::make<OptionsState>());
    frames(2);
    ASSERT_NE(current<OptionsState>(), nullptr);
    expectBackTo(first, Level::now());
}

class LongPlaySong : public PlayStateSong {};

TEST_F(LongPlaySong, ASongPlayedTwentyTimesKeepsNothing) {
    constexpr int32_t kRounds = 20;
    chart({"[100, 0], [250, 1]", "[150, 2], [300, 3]"}, 500);
    Level first{};
    for (int32_t round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        {
            // The bot hits every note.
            const rt::Ref<PlayState> state = play();
            state->cpuControlled = true;
            ASSERT_TRUE(playUntilSongSelection(10)) << "the song ended";
            EXPECT_EQ(state->songMisses, 0);
        }
        step();
        if (round == 1) first = Level::now();
    }
    expectBackTo(first, Level::now());
}

}  // namespace
