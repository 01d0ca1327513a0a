/*
 * Drives the debugger's classes the way a script would: classes are looked up by their dotted
 * name, constructed from lists of dynamic values, and then used through named fields, properties
 * and methods. The two helpers make and call carry most of that traffic, while errorOf turns a
 * raised error into text that a test can compare or drop. Front ends and graphics are checked for
 * exact results, whereas the closing test only pushes odd arguments through windows and tools and
 * looks at no answer. Tests that change shared state, such as the precision or a static resource
 * name, put it back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../ErrorText.h"
#include "DebuggerGame.h"
#include "orb/math/OrbRect.h"
#include "orb/system/debug/watch/TrackerProfile.h"
#include "orb/system/frontEnds/BitmapLogFrontEnd.h"
#include "orb/system/frontEnds/ConsoleFrontEnd.h"
#include "orb/system/frontEnds/WatchFrontEnd.h"
#include "runtime/ClassInfo.h"

namespace {

// Looks the class up at run time, so a misspelt or unregistered name raises an error that carries
// the name instead of dereferencing a null ClassInfo.
rt::Value make(const char* name, std::vector<rt::Value> args = {}) {
    const rt::ClassInfo* c = rt::ClassInfo::byName(name);
    if (!c) throw std::runtime_error(std::string("no class ") + name);
    return c->construct(args);
}

rt::Value call(const rt::Value& target, const char* name, std::vector<rt::Value> args = {}) {
    return rt::callMethod(target, name, args);
}

// The argument shapes a script may pass.
std::vector<std::vector<rt::Value>> shapes() {
    // The lists hold zero, one, three and six values, so a method meets too few arguments as well
    // as nulls, NaN, huge numbers and objects of unrelated types.
    return {{},
            {rt::Value()},
            {rt::Value(std::nan("")), rt::Value(1e308), rt::Value(-1)},
            {rt::Value("text"), rt::Value(rt::make<rt::Array>()), rt::Value(rt::make<OrbRect>()), rt::Value(true),
             rt::Value(), rt::Value(7)}};
}

TEST(DebuggerFrontEnds, StoreTheirSettingsAndAcceptEveryCall) {
    const rt::Value debugger = make("orb.system.frontEnds.DebuggerFrontEnd");
    EXPECT_EQ(rt::getField(debugger, "precision").toInt(), 3);
    EXPECT_EQ(rt::getField(debugger, "toggleKeys").toString(), "[113,192,220]");
    EXPECT_FALSE(rt::getField(debugger, "visible").toBool());
    bool heard = false;
    // The comma expression sets the flag first and then hands back a null value, because a runtime
    // function must return something.
    auto listener = rt::Value(rt::makeFunction("l", 0, [&](std::span<const rt::Value>) { return heard = true, rt::Value(); }));
    call(rt::getField(debugger, "visibilityChanged"), "add", {listener});
    rt::setProperty(debugger, "visible", rt::Value(true));
    rt::setProperty(debugger, "drawDebug", rt::Value(true));
    EXPECT_TRUE(rt::getField(debugger, "visible").toBool());
    EXPECT_TRUE(rt::getField(debugger, "drawDebug").toBool());
    // Writing the property stores the value but does not dispatch visibilityChanged, so the
    // listener added above must stay silent.
    EXPECT_FALSE(heard);
    // The setter called as a method gives back the value it was passed, as an assignment
    // expression would.
    EXPECT_TRUE(call(debugger, "set_visible", {rt::Value(true)}).toBool());

    const std::vector<std::pair<rt::Value, std::vector<const char*>>> operations = {
        {debugger, {"setLayout", "resetLayout", "addButton", "removeButton", "addTrackerProfile", "track"}},
        {make("orb.system.frontEnds.ConsoleFrontEnd"),
         {"registerFunction", "registerObject", "registerClass", "registerEnum", "removeByAlias", "removeClass",
          "removeEnum", "removeFunction", "removeObject"}},
        {make("orb.system.frontEnds.WatchFrontEnd"),
         {"add", "remove", "addQuick", "removeQuick", "addFunction", "removeFunction", "addExpression",
          "removeExpression", "addMouse", "removeMouse"}},
        {make("orb.system.frontEnds.BitmapLogFrontEnd"), {"add", "clear", "clearAt", "viewCache"}},
    };
    for (const auto& [target, names] : operations)
        for (const char* name : names)
            for (const auto& args : shapes()) {
                // Starts out null, so when a call raises, only the error check fails and the null
                // check below still passes.
                rt::Value result;
                EXPECT_EQ(errorOf([&] { result = call(target, name, args); }), "") << name;
                EXPECT_TRUE(result.isNull()) << name;  // track and addButton give no window or button
            }
}

TEST(DebuggerFrontEnds, PrecisionSetsTheDecimalsOfDebugTexts) {
    auto rect = rt::make<OrbRect>(1.23456, 2, 0.5, 1e-9);
    // Three decimals turn 1.23456 into 1.235 and 1e-9 into 0, while whole numbers and 0.5 get no
    // padding zeros.
    EXPECT_EQ(rect->toString(), "(x: 1.235 | y: 2 | w: 0.5 | h: 0)");
    // The front end is shared by the whole process, so the precision has to go back to 3
    // afterwards or later tests would format with one decimal. EXPECT does not leave the function,
    // so the reset also runs after a mismatch.
    OrbG::debugger->precision = 1;
    EXPECT_EQ(rect->toString(), "(x: 1.2 | y: 2 | w: 0.5 | h: 0)");
    OrbG::debugger->precision = 3;

    // The first argument is null here and has no place in the text, which lists only the variables
    // and the extensions.
    auto profile = rt::make<TrackerProfile>(rt::Value(), rt::Value(rt::make<rt::Array>(std::initializer_list<rt::Value>{
                                                             rt::Value("x"), rt::Value("y")})),
                                            rt::Value(rt::make<rt::Array>()));
    EXPECT_EQ(profile->toString(), "(variables: [x,y] | extensions: [])");
    EXPECT_EQ(rt::make<TrackerProfile>(rt::Value(), rt::Value(), rt::Value())->toString(),
              "(variables: null | extensions: null)");
}

TEST(DebuggerGraphics, TakeTheStoredSizeWhateverTheArguments) {
    struct Case {
        const char* name;
        int32_t size;
    };
    const Case cases[] = {{"orb.system.debug._OrbDebugger.GraphicOrb", 12},
                          {"orb.system.debug.GraphicCloseButton", 8},
                          {"orb.system.debug._Window.GraphicWindowHandle", 10},
                          {"orb.system.debug.stats._Stats.GraphicMaximizeButton", 10},
                          {"orb.system.debug.interaction.tools.GraphicCursorCross", 11},
                          {"orb.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate", 10}};
    // Each graphic is built with no arguments, with 100 by 50, and with zeros and nulls.
    // GraphicOrb must come out 12 by 12 in all three cases; a constructor that used its arguments
    // would give 100 by 50 in the second.
    for (const Case& c : cases)
        for (const auto& args : {std::vector<rt::Value>{}, std::vector<rt::Value>{rt::Value(100), rt::Value(50)},
                                 std::vector<rt::Value>{rt::Value(0), rt::Value(0), rt::Value(), rt::Value()}}) {
            const rt::Value bitmap = make(c.name, args);
            EXPECT_EQ(rt::getProperty(bitmap, "width").toInt(), c.size) << c.name;
            EXPECT_EQ(rt::getProperty(bitmap, "height").toInt(), c.size) << c.name;
        }
    // A renamed resource shows the other picture; a missing one gives an empty bitmap.
    const rt::Value log(rt::ClassInfo::byName("orb.system.debug.GraphicLog"));
    // The value wraps the class itself, so resourceName is a static field and a change reaches the
    // instances made after it. The old name is kept here and restored at the end for the sake of
    // later tests.
    const rt::Value original = rt::getField(log, "resourceName");
    rt::setField(log, "resourceName", rt::Value("__ASSET__:bitmap_orb_system_debug_GraphicCloseButton"));
    // The width of 8 is that of GraphicCloseButton in the table above, which shows that the name
    // is read when the bitmap is made.
    EXPECT_EQ(rt::getProperty(make("orb.system.debug.GraphicLog"), "width").toInt(), 8);
    rt::setField(log, "resourceName", rt::Value("nothing"));
    EXPECT_EQ(rt::getProperty(make("orb.system.debug.GraphicLog"), "width").toInt(), 0);
    rt::setField(log, "resourceName", original);
}

using DebuggerBadInput = DebuggerGame;

// Every window and tool made by name with null, unrelated or extreme arguments, and used after
// destroy, answers with a script error at worst.
TEST_F(DebuggerBadInput, RaisesScriptErrorsInsteadOfCrashing) {
    const char* classes[] = {"orb.system.debug.Window", "orb.system.debug.watch.Watch", "orb.system.debug.watch.Tracker",
                             "orb.system.debug.watch.TrackerProfile", "orb.system.debug.interaction.Interaction",
                             "orb.system.debug.interaction.tools.Tool", "orb.system.debug.interaction.tools.Pointer",
                             "orb.system.debug.interaction.tools.Mover", "orb.system.debug.interaction.tools.Eraser",
                             "orb.system.debug.interaction.tools.Transform", "orb.system.debug.TooltipOverlay",
                             "orb.system.ui.OrbSystemButton", "orb.system.debug.completion.CompletionList",
                             "orb.system.debug.completion.CompletionListScrollBar",
                             "orb.system.debug.completion.CompletionListEntry", "orb.system.debug.OrbDebugger"};
    // Constructors and methods share these lists: nothing at all, nulls followed by NaN and 1e308,
    // and rectangles followed by negative numbers.
    const std::vector<std::vector<rt::Value>> argumentLists = {
        {}, {rt::Value(), rt::Value(), rt::Value(std::nan("")), rt::Value(1e308)},
        {rt::Value(rt::make<OrbRect>()), rt::Value(rt::make<OrbRect>()), rt::Value(-1e308), rt::Value(-5)}};
    for (const char* name : classes) {
        const rt::ClassInfo* c = rt::ClassInfo::byName(name);
        // Must be fatal, since the loop below constructs through this pointer.
        ASSERT_NE(c, nullptr) << name;
        for (const auto& args : argumentLists) {
            rt::Value made;
            // The error text is dropped on purpose, because raising is an accepted answer. After a
            // raise the value is still null and there is no object to go on with.
            errorOf([&] { made = c->construct(args); });
            if (made.isNull()) continue;
            // Every method, with each argument shape, then everything again after destroy.
            for (int round = 0; round < 2; ++round) {
                // Climbs from the class through its ancestors and stops at the first one whose
                // name lies outside "orb.", so inherited methods of the engine are called too but
                // those of the platform base classes are not.
                for (const rt::ClassInfo* k = c; k && k->name().starts_with("orb."); k = k->super())
                    for (const rt::Member& m : k->ownInstanceMembers())
                        if (m.kind == rt::Member::Kind::Method)
                            for (const auto& callArgs : argumentLists)
                                errorOf([&] { rt::callMethod(made, m.name, callArgs); });
                // Ends the first round by destroying the object, so the second round calls the
                // same methods on a destroyed one and then destroys it again.
                errorOf([&] { rt::callMethod(made, "destroy", {}); });
            }
        }
    }
    // Reaching this point is the whole result, as none of the calls above has its answer checked.
    SUCCEED();
}

}  // namespace
