// A sub-state a script makes by name, creates and drops, on a running song: once it is gone, no
// static field of any class reads it (the one that named it reads null), so none dangles.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OverlaySong.h"
#include "runtime/ClassInfo.h"
#include "runtime/Error.h"
#include "runtime/Weak.h"

namespace {

class SubStateStatics : public OverlaySong {};

// The static fields of every class that hold an object (stored fields only: a read runs no code).
std::vector<std::pair<std::string, const rt::Object*>> staticObjects() {
    std::vector<std::pair<std::string, const rt::Object*>> out;
    for (const rt::ClassInfo* c : rt::ClassInfo::all())
        for (const rt::Member* m : c->staticFields())
            if (m->hasStorage())
                if (const rt::Object* o = m->plainRead(*m, nullptr).rawObject()) out.emplace_back(c->name() + "." + m->name.str(), o);
    return out;
}

TEST_F(SubStateStatics, ASubStateMadeCreatedAndDroppedByNameLeavesNoStaticOnIt) {
    chart({"[500,0,0]"}, 4000);
    const auto song = play();
    const rt::ClassInfo* subState = rt::ClassInfo::byName("orb.OrbSubState");
    ASSERT_TRUE(subState);
    std::vector<std::string> gone;  // the sub-states freed once dropped
    for (const rt::ClassInfo* c : rt::ClassInfo::all()) {
        if (!c->isSubclassOf(subState)) continue;
        rt::Weak<rt::Object> made;
        const rt::Object* address = nullptr;
        {
            rt::Value screen;
            try {
                screen = c->construct({});
                made = screen.rawObject();
                address = made.get();
                if (made) rt::callMethod(screen, "create", {});
            } catch (const rt::Error&) {
                // What a create that raised did before it raised stays.
            }
        }
        // Still held by what it was added to, it cannot be dangled on yet.
        if (made || !address) continue;
        gone.push_back(c->name());
        for (const auto& [field, object] : staticObjects()) EXPECT_NE(object, address) << field << " reads the dropped " << c->name();
    }
    EXPECT_NE(std::find(gone.begin(), gone.end(), "substates.GameOverSubstate"), gone.end()) << testing::PrintToString(gone);
    EXPECT_NO_THROW(stepUntil([] { return false; }, 5));
}

}  // namespace
