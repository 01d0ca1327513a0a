#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "../input/HeadlessGame.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"
#include "orb/util/typeLimit/NextState.h"
#include "runtime/AddressSanitizer.h"

namespace {

// The address sanitizer keeps freed memory in quarantine: resident memory tells only without it.
using rt::kAddressSanitized;

// Resident memory of this process in bytes.
size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// A state that fills itself as a play state does, in miniature: sprites with graphics of their
// own, a tween and a timer still running when the next switch comes.
template <uint32_t kColor>
class BusyState : public OrbState {
public:
    void create() override {
        for (int i = 0; i < 8; ++i) {
            auto sprite = rt::make<OrbSprite>(i * 8.0, 0);
            sprite->makeGraphic(8, 8, kColor + static_cast<uint32_t>(i), true);
            add(sprite.get());
        }
        OrbTween::num(0, 1, 10);
        rt::make<OrbTimer>()->start(10);
    }
};

using RedState = BusyState<0xFFFF0000>;
using BlueState = BusyState<0xFF0000FF>;

class LongPlayTest : public HeadlessGame {};

// States handed to the game as instances, one after the other, as a player goes from song to
// song: after the first few switches (pools and caches filled) neither the number of live
// objects nor the resident memory grows.
TEST_F(LongPlayTest, AThousandStateSwitchesComeBackToTheFirstLevel) {
    auto switchOnce = [&](int i) {
        const rt::Ref<OrbState> next = i % 2 ? rt::Ref<OrbState>(rt::make<RedState>()) : rt::make<BlueState>();
        OrbG::switchState(NextState(rt::Value(next)));
        step();
        ASSERT_EQ(game->_state, next);
    };
    for (int i = 0; i < 10; ++i) switchOnce(i);
    const int64_t objects = rt::Object::liveCount();
    const size_t resident = residentBytes();
    for (int i = 10; i < 1000; ++i) switchOnce(i);
    // What an earlier test left behind may be freed on the way, so the count can only fall.
    EXPECT_LE(rt::Object::liveCount(), objects);
    if (!kAddressSanitized) {
        EXPECT_LT(residentBytes(), resident + 16 * 1024 * 1024);
    }
}

}  // namespace
