// A song script stopped by the time budget with work running: the game updates and draws what it
// made no more. A listener that at every call adds a listener, which adds the next one, and takes
// one out and puts it back: each dispatch ends. Either way the song plays to its end and every
// menu after it works.
#include <gtest/gtest.h>

#include "MenusAfterTheSong.h"
#include "WorkedKinds.h"

namespace {

using PlayStateStoppedWork = MenusAfterTheSong;

TEST_F(PlayStateStoppedWork, WhatAScriptTheBudgetStoppedMadeIsWorkedOnNoMore) {
    // The budget's clock moves a millisecond a look: the endless loop runs out of its 5 s.
    const BudgetClock clock(1);
    worked::works = 0;
    std::string said;
    playAndLeave(
        "var n = 0;\n"
        "function onCreatePost() { for (i in 0...3) new test.cause.SlowSprite().join(); }\n"
        "function onUpdate(e) { if (++n == 30) while (true) {} }",
        10 * 60, &said);
    EXPECT_NE(said.find("a.hx stopped: onUpdate ran out of time (more than 5 s)"), std::string::npos) << said;
    // An update of each in the frames before the stop, and not one after it.
    EXPECT_GT(worked::works, 0);
    EXPECT_LE(worked::works, 3 * 32);
    everyMenuWorks();
}

TEST_F(PlayStateStoppedWork, ListenersAddingListenersEndEachDispatch) {
    std::string said;
    playAndLeave(
        "var last = null;\n"
        "var calls = 0;\n"
        "function chain() {\n"
        "  var me = null;\n"
        "  me = function() {\n"
        "    calls++;\n"
        "    if (me != last) return;\n"
        "    chain();\n"
        "    OrbG.signals.postUpdate.remove(me);\n"
        "    OrbG.signals.postUpdate.add(me);\n"
        "  };\n"
        "  last = me;\n"
        "  OrbG.signals.postUpdate.add(me);\n"
        "}\n"
        "function onCreatePost() chain();\n"
        "function onDestroy() trace('listened ' + calls);",
        10 * 60, &said);
    EXPECT_EQ(said.find(" stopped: "), std::string::npos) << said;
    EXPECT_NE(said.find("listened "), std::string::npos) << said;
    everyMenuWorks();
}

}  // namespace
