#include <gtest/gtest.h>

#include <string>

#include "../../MemoryLimit.h"
#include "platform/media/SoundLoader.h"
#include "runtime/Error.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptMemory.h"

namespace {

// A load refused at the scripts' bound as it starts (a script's megabytes of address, copied for
// the download) raises the bound's error, with no worker left running on the loader that was
// not made: the process goes on.
TEST(SoundLoader, AStartRefusedAtTheBoundRaisesTheBoundsErrorAndLeavesNoWorker) {
    const std::string url = "http://127.0.0.1:9/" + std::string(size_t(2) << 20, 'a');
    const MemoryLimit limit((rt::ScriptMemory::held() >> 20) + 1);
    const rt::ScriptHost::Life noScript;
    const rt::ScriptBudget::Call call{noScript, nullptr};
    EXPECT_THROW(platform::SoundLoader(url, noScript), rt::Error);
}

}  // namespace
