// Linked into every test program: after its last test, the graphics cache destroys what it still
// holds, as the game does at a state switch. A cached graphic and its frames hold each other
// until destroyed, so without this the leak check at exit would count them once the cache itself
// is gone.

#include <gtest/gtest.h>

#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"

namespace {

class EngineTeardown : public ::testing::Environment {
public:
    void TearDown() override {
        if (OrbG::bitmap) OrbG::bitmap->reset();
    }
};

[[maybe_unused]] ::testing::Environment* const engineTeardown =
    ::testing::AddGlobalTestEnvironment(new EngineTeardown);

}  // namespace
