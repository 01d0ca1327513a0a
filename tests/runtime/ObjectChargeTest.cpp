#include <gtest/gtest.h>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/ScriptBudget.h"

namespace {

// An object holding a given amount besides itself from its construction on.
class Holding : public rt::Object {
public:
    explicit Holding(size_t bytes) : bytes_(bytes) {}
    size_t heldBytes() const noexcept { return bytes_; }

private:
    size_t bytes_;
};

// An object made during a script call is charged at least its size with what it holds, within a
// small part more, and gives back just what it took when it goes, at every size: small ones, those
// about the end of its exact range, and one of a gigabyte.
TEST(ObjectCharge, TakesWhatTheObjectHoldsAndGivesItAllBack) {
    const rt::ScriptHost::Life noScript;
    const rt::ScriptBudget::Call call(noScript, nullptr);
    for (const size_t held : {size_t(0), size_t(1), size_t(100), size_t(65504), size_t(65520), size_t(65536),
                              size_t(1) << 20, (size_t(1) << 20) + 1, size_t(1) << 30}) {
        const size_t before = rt::ScriptMemory::held();
        {
            const auto object = rt::make<Holding>(held);
            const size_t charged = rt::ScriptMemory::held() - before;
            EXPECT_GE(charged, sizeof(Holding) + held) << held;
            EXPECT_LE(charged, sizeof(Holding) + held + (held >> 10) + 32) << held;
        }
        EXPECT_EQ(rt::ScriptMemory::held(), before) << held;
    }
}

}  // namespace
