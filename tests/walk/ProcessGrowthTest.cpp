// The walks' measure of the process's growth (ProcessGrowth.h) sees what the process takes,
// wherever it is taken: a block of the program's heap or of a C library, an aligned block as the
// software GL driver takes for a texture, a picture a script makes (its pixels mapped from the
// system) and the texture the driver makes of it, each at its peak even when it is let go within
// the stretch measured; and a mapping let go of in parts is given back whole.
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../SanitizerInterface.h"
#include "../states/GeneratedGame.h"
#include "ProcessGrowth.h"
#include "platform/display/BitmapData.h"
#include "platform/render/Renderer.h"
#include "vorpalua/HScript.h"

namespace {

constexpr int64_t kBig = int64_t(64) << 20;
// What other threads of the game may take or give back meanwhile.
constexpr int64_t kLittle = int64_t(1) << 20;
// A picture of kBig bytes.
constexpr int32_t kSide = 4096;

// Keeps the compiler from leaving out a block taken and let go at once.
void used(void* block) { asm volatile("" : : "r"(block) : "memory"); }

class ProcessGrowthTest : public GeneratedGame {
protected:
    void SetUp() override {
        GeneratedGame::SetUp();
        script_ = HScript::create(rt::Value(), R"(
import openfl.display.BitmapData;
var kept = null;
function make(side) return kept = new BitmapData(side, side, true, 0xFF336699);
function briefly(side) {
    var picture = new BitmapData(side, side, true, 0xFF336699);
    picture.dispose();
    return 'done';
}
)");
    }

    // What the script's function gives for a picture of kSide × kSide.
    rt::Value call(const std::string& function) {
        const auto called = script_->call(function, rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(kSide)})));
        return called ? called->returnValue : rt::Value();
    }

    // How much `take` grew the process at its most.
    static int64_t grownBy(const std::function<void()>& take) {
        const int64_t before = growth::held();
        take();
        return growth::most() - before;
    }

    rt::Ref<HScript> script_;
};

TEST_F(ProcessGrowthTest, CountsWhatIsTakenAtItsPeak) {
    struct Case {
        const char* what;
        std::function<void()> take;
    };
    const std::string text(size_t(kBig), 'x');
    const Case cases[] = {
        {"a block of the program's heap, let go at once",
         [] {
             auto* block = new char[size_t(kBig)];
             used(block);
             delete[] block;
         }},
        {"a block the C library takes for itself (a copy of a text)",
         [&] {
             char* copy = strdup(text.c_str());
             used(copy);
             std::free(copy);
         }},
        {"an aligned block, as the GL driver's",
         [] {
             void* block = nullptr;
             ASSERT_EQ(posix_memalign(&block, 64, size_t(kBig)), 0);
             used(block);
             std::free(block);
         }},
#ifndef TEST_HAS_SANITIZER_INTERFACE
        // Under the address sanitizer mappings are not counted.
        {"a mapping a library makes itself",
         [] {
             void* mapped = mmap(nullptr, size_t(kBig), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             ASSERT_NE(mapped, MAP_FAILED);
             munmap(mapped, size_t(kBig));
         }},
        {"a picture a script makes and keeps", [&] { EXPECT_TRUE(call("make").as<platform::BitmapData>()); }},
        {"a picture a script makes and lets go within its call", [&] { EXPECT_EQ(call("briefly").toString(), "done"); }},
#endif
    };
    for (const Case& c : cases) EXPECT_GE(grownBy(c.take), kBig - kLittle) << c.what;
}

#ifndef TEST_HAS_SANITIZER_INTERFACE
// A mapping let go of in parts, or moved as it grows, is given back whole; a shared one, which
// takes pages only as they are written, is not counted.
TEST_F(ProcessGrowthTest, GivesBackTheMappingsLetGoOf) {
    const auto map = [](size_t bytes, int flags) {
        void* mapped = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, flags | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(mapped, MAP_FAILED);
        return static_cast<char*>(mapped);
    };
    struct Case {
        const char* what;
        std::function<void()> take;
        int64_t most;
    };
    const size_t big = size_t(kBig);
    const Case cases[] = {
        {"a mapping let go of in two parts",
         [&] {
             char* mapped = map(2 * big, MAP_PRIVATE);
             munmap(mapped, big);
             munmap(mapped + big, big);
         },
         2 * kBig},
        {"a mapping grown, moved and let go of",
         [&] {
             char* mapped = map(big, MAP_PRIVATE);
             void* moved = mremap(mapped, big, 2 * big, MREMAP_MAYMOVE);
             ASSERT_NE(moved, MAP_FAILED);
             munmap(moved, 2 * big);
         },
         2 * kBig},
        {"a shared mapping", [&] { munmap(map(big, MAP_SHARED), big); }, 0},
    };
    for (const Case& c : cases) {
        const int64_t before = growth::held();
        c.take();
        const int64_t grown = growth::most() - before;
        EXPECT_GE(grown, c.most - kLittle) << c.what;
        EXPECT_LT(grown, c.most + kLittle) << c.what;
        EXPECT_LT(std::abs(growth::held() - before), kLittle) << c.what;
    }
}
#endif

TEST_F(ProcessGrowthTest, CountsTheTextureTheDriverMakesOfAScriptsPicture) {
    const rt::Ref<platform::BitmapData> picture = call("make").as<platform::BitmapData>();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(platform::Renderer::active());
    // The pixels are held before; the texture is what the upload adds.
    bool moved = false;
    const int64_t grown = grownBy([&] { moved = picture->moveToGpu(); });
    ASSERT_TRUE(moved);
    EXPECT_GE(grown, kBig - kLittle);
}

}  // namespace
