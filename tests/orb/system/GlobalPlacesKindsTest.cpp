// Which values a record of the globals keeps: objects usable as they are, with no life of their
// own. Each kind is told by its class before any cast, so each is tried through a real object.
#include <gtest/gtest.h>

#include <functional>

#include "orb/OrbBasic.h"
#include "orb/group/OrbGroup.h"
#include "orb/math/OrbBasePoint.h"
#include "orb/system/GlobalPlaces.h"
#include "orb/util/OrbSignal0.h"
#include "orb/util/OrbTimer.h"
#include "orb/util/OrbTimerManager.h"

namespace {

TEST(GlobalPlacesKindsTest, UsableAndOwnLifeByKind) {
    const rt::Ref<OrbTimerManager> timers = rt::make<OrbTimerManager>();
    struct Case {
        const char* what;
        std::function<rt::Value()> make;
        bool usable;
        bool ownLife;
    };
    const Case cases[] = {
        {"a number", [] { return rt::Value(3.0); }, false, false},
        {"a signal", [] { return rt::Value(rt::make<OrbSignal0>()); }, true, false},
        {"a point in use", [] { return rt::Value(OrbBasePoint::get(1, 2)); }, true, false},
        {"a point given back to its pool",
         [] {
             const rt::Ref<OrbBasePoint> point = OrbBasePoint::get(1, 2);
             point->put();
             return rt::Value(point);
         },
         false, false},
        {"a live object", [] { return rt::Value(rt::make<OrbBasic>()); }, true, false},
        {"a killed object",
         [] {
             const rt::Ref<OrbBasic> basic = rt::make<OrbBasic>();
             basic->kill();
             return rt::Value(basic);
         },
         false, false},
        {"a destroyed group",
         [] {
             const rt::Ref<OrbGroup> group = rt::make<OrbGroup>();
             group->destroy();
             return rt::Value(group);
         },
         false, false},
        {"a timer", [&timers] { return rt::Value(rt::make<OrbTimer>(timers)); }, true, true},
    };
    for (const Case& c : cases) {
        const rt::Value value = c.make();
        EXPECT_EQ(usable(value), c.usable) << c.what;
        EXPECT_EQ(ownLife(value), c.ownLife) << c.what;
    }
    timers->destroy();
}

}  // namespace
