// A song script stopped by the time budget with work running, of every kind of the test's slow
// objects (found in the reflection) and with listeners of its own: the game updates and draws what
// it made no more, and calls its listeners no more. A listener that at every call adds a listener,
// which adds the next one, and takes one out and puts it back: each dispatch ends. Either way the
// song plays to its end and every menu after it works.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenusAfterTheSong.h"
#include "WorkedKinds.h"
#include "runtime/ClassInfo.h"

namespace {

// What the script sets going: three of a slow kind, by its class's name, or three listeners.
constexpr const char* kListeners = "listeners";

std::vector<std::string> setGoing() {
    std::vector<std::string> all{kListeners};
    for (const rt::ClassInfo* c : rt::ClassInfo::all())
        if (c->name().starts_with("test.cause.Slow")) all.push_back(c->name());
    std::sort(all.begin() + 1, all.end());
    return all;
}

class PlayStateStoppedWork : public MenusAfterTheSong, public testing::WithParamInterface<std::string> {};

TEST_P(PlayStateStoppedWork, WhatAScriptTheBudgetStoppedSetGoingIsWorkedOnNoMore) {
    const std::string made = GetParam() == kListeners ? "OrbG.signals.postUpdate.add(function() Driven.work());"
                                                      : "new " + GetParam() + "().join();";
    // The budget's clock moves a millisecond a look: the endless loop runs out of its 5 s.
    const BudgetClock clock(1);
    worked::works = 0;
    // The stage drawn after each update, as the window draws it: a stage child's work is its draw.
    drawsTheStage = true;
    std::string said;
    playAndLeave(
        "import test.cause.Driven;\nvar n = 0;\n"
        "function onCreatePost() { for (i in 0...3) " + made + " }\n"
        "function onUpdate(e) { if (++n == 30) while (true) {} }",
        10 * 60, &said);
    EXPECT_NE(said.find("a.hx stopped: onUpdate ran out of time (more than 5 s)"), std::string::npos) << said;
    // A work of each in the frames before the stop, and not one after it.
    EXPECT_GT(worked::works, 0) << said;
    EXPECT_LE(worked::works, 3 * 32);
    everyMenuWorks();
}

INSTANTIATE_TEST_SUITE_P(SetGoing, PlayStateStoppedWork, testing::ValuesIn(setGoing()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param == kListeners ? std::string("Listeners") : info.param.substr(info.param.rfind('.') + 5);
                         });

using PlayStateDispatch = MenusAfterTheSong;

TEST_F(PlayStateDispatch, ListenersAddingListenersEndEachDispatch) {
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
