/*
 * Runs scripts that bring classes in with import and using, and compares the value they yield, the
 * failure they raise or the log lines they cause. Two reflected classes defined here provide the
 * extensions: one through its plain statics, the other through a table that gives a receiver kind
 * for each method. Imports belong to one interpreter, but the blocklist, the proxies and the
 * registered using entries are held by Rune and reach other interpreters too. The tests that add
 * blocked paths or proxies therefore remove them again, while using entries stay registered.
 */
#include "InterpFixture.h"

#include "quorvex/hscript/proxy/ProxyType.h"
#include "runtime/Reflect.h"

namespace hscript_test {
namespace {

using quorvex::rune::Rune;

// A class whose statics serve as extensions: through reflection, and through an extension table.
class UsingTools : public rt::Object {
    RT_CLASS(UsingTools);

public:
    // The receiver arrives as s, so 'ab'.shout(2) runs with "ab" and 2 and gives "ab!ab!". A count
    // of zero or less gives an empty text.
    static std::string shout(const std::string& s, int32_t times) {
        std::string out;
        for (int32_t i = 0; i < times; ++i) out += s + "!";
        return out;
    }
    static int32_t none() { return 1; }
};

// Offers its methods through a table keyed by method name, so that an entry can be limited to one
// kind of receiver.
class TableTools : public rt::Object {
    RT_CLASS(TableTools);

public:
    static rt::Value table() {
        auto m = rt::make<rt::StringMap>();
        // The kind is taken from an instance, so an empty OrbRect is made just to ask for its
        // type. This relies on the class being registered under that path.
        m->set("area", quorvex::hscript::proxy::ProxyType::typeof_(rt::ClassInfo::byName("orb.math.OrbRect")->createEmpty()));
        m->set("describe", rt::Value());
        return rt::Value(m);
    }
};

RT_REFLECT(UsingTools, "test.interp.UsingTools", rt::Object) {
    r.staticMethod("shout", &UsingTools::shout);
    r.staticMethod("none", &UsingTools::none);
}

RT_REFLECT(TableTools, "test.interp.TableTools", rt::Object) {
    // The property name holds the class path with its dots turned into underscores, so it has to
    // change together with the path registered above.
    r.staticProperty("__runeUsing_test_interp_TableTools", &TableTools::table);
    // Multiplying as floats keeps the result a Float even when it is whole: a 2 by 3 rectangle
    // gives Float:6, not Int:6.
    r.staticMethod("area", [](rt::Value rect) { return rt::getProperty(rect, "width").toFloat() * rt::getProperty(rect, "height").toFloat(); });
    r.staticMethod("describe", [](rt::Value v) { return "value " + v.toString(); });
}

// Each row has a fresh interpreter, so no import carries over. An alias binds the short name as
// well as R, a second path ending in OrbRect changes nothing, and a local variable hides the
// import.
TEST(Imports, ShortNamesAliasesAndTheFirstImportWins) {
    const EvalCase cases[] = {
        {"import orb.math.OrbRect; OrbRect", "Class:orb.math.OrbRect"},
        {"import orb.math.OrbRect as R; [R, OrbRect]", "Array:[orb.math.OrbRect,orb.math.OrbRect]"},
        {"import orb.math.OrbRect; import orb.OrbObject; import test.OrbRect; OrbRect", "Class:orb.math.OrbRect"},
        {"import orb.math.OrbRect; import other.OrbRect", "Class:orb.math.OrbRect"},
        {"import orb.math.OrbRect; var OrbRect = 1; OrbRect", "Int:1"},
        {"import quorvex.hscript._Interp.Stop; Stop.SBreak", "EnumValue:SBreak"},
        {"import Type; Type", "Class:quorvex.hscript.proxy.ProxyType"},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(shown(run(c.text)), c.expected) << c.text;
}

// The interpreter keeps imports, not the single run, so the second script sees OrbRect without
// importing it. After a reset the script has to import it again.
TEST(Imports, ImportsLastAcrossRunsAndResetClearsThem) {
    auto in = rt::make<Interp>();
    run("import orb.math.OrbRect;", in.get());
    EXPECT_EQ(shown(run("OrbRect", in.get())), "Class:orb.math.OrbRect");
    in->resetVariables();
    EXPECT_EQ(failure("OrbRect", false, in.get()), "Unknown variable: OrbRect");
}

TEST(Imports, MissingClassesWarnAndGoOn) {
    LogCapture warned(Rune::warn());
    EXPECT_EQ(shown(run("import no.such.Thing; import no.such.Other as X; 'after'")), "String:after");
    // The position shows up twice in each line: once inside the warning text, and once from the
    // position argument that LogCapture appends after the @.
    EXPECT_EQ(warned.lines, (std::vector<std::string>{
                                "hscript:1: Import of class no.such.Thing could not be added @ hscript:1",
                                "hscript:1: Import named X of class no.such.Other could not be added @ hscript:1"}));
}

TEST(Imports, BlockedPathsAreRefused) {
    Rune::addBlocklistImport("orb.OrbObject");
    EXPECT_EQ(failure("import orb.OrbObject;"), "You cannot add a blacklisted import, for class orb.OrbObject");
    EXPECT_EQ(failure("import orb.OrbObject as O;"),
              "You cannot add a blacklisted import, for class orb.OrbObject named O");
    EXPECT_EQ(shown(run("import orb.math.OrbRect; OrbRect")), "Class:orb.math.OrbRect");
    // The blocklist outlives the interpreters used above. Left filled, it would refuse
    // orb.OrbObject in later scripts as well.
    Rune::importBlocklist()->items.clear();
}

TEST(Imports, ProxiesStandInForTheirPath) {
    // A proxy can be a plain value instead of a class: the import binds the last part of the path,
    // Settings, to 42.
    Rune::addProxyImport("game.Settings", rt::Value(42));
    EXPECT_EQ(shown(run("import game.Settings; Settings")), "Int:42");
    EXPECT_EQ(shown(Rune::getProxiedImport("game.Settings")), "Int:42");
    Rune::importProxies()->remove("game.Settings");
    EXPECT_EQ(shown(Rune::getProxiedImport("game.Settings")), "null");
    // A global of the same name hides the import.
    auto in = rt::make<Interp>();
    in->setVar("Type", rt::Value("host"));
    EXPECT_EQ(shown(run("import Type; Type", in.get())), "String:host");
}

TEST(Using, ReflectionEntriesApplyStaticsWithTheReceiverFirst) {
    LogCapture traced(rt::Log::trace());
    // Other tests may already have registered entries, so the check at the end is for growth by
    // one and not for a fixed size.
    const size_t registered = Rune::registeredUsingEntries()->items.size();
    auto in = rt::make<Interp>();
    EXPECT_EQ(shown(run("using test.interp.UsingTools; 'ab'.shout(2)", in.get())), "String:ab!ab!");
    // A static without parameters is no extension; a name the class lacks goes to the receiver.
    EXPECT_EQ(failure("'x'.none()", false, in.get()), "thrown:Null Function Pointer");
    EXPECT_EQ(shown(run("'abc'.charAt(1)", in.get())), "String:b");
    ASSERT_EQ(traced.lines.size(), 1u);
    // Searching backwards from index 0 can match only at the very start, which makes this a prefix
    // test and leaves the position after the @ unchecked.
    EXPECT_EQ(traced.lines[0].rfind("Registered reflection based using entry for test.interp.UsingTools @ ", 0), 0u);
    // Later scripts find the registered entry by name, without tracing again or adding twice.
    auto other = rt::make<Interp>();
    run("using test.interp.UsingTools; using test.interp.UsingTools;", other.get());
    EXPECT_EQ(traced.lines.size(), 1u);
    EXPECT_EQ(other->usings->length(), 1);
    EXPECT_EQ(Rune::registeredUsingEntries()->items.size(), registered + 1);
}

TEST(Using, TableEntriesCheckTheReceiverKind) {
    LogCapture traced(rt::Log::trace());
    auto in = rt::make<Interp>();
    EXPECT_EQ(shown(run("using test.interp.TableTools; new orb.math.OrbRect(0, 0, 2, 3).area()", in.get())), "Float:6");
    // With at, an empty list raises an exception that fails the test instead of reading past the
    // end.
    EXPECT_EQ(traced.lines.at(0).rfind("Registered macro based using entry for test.interp.TableTools", 0), 0u);
    // Any receiver for a null kind; another class falls through to its own members.
    EXPECT_EQ(shown(run("(5).describe()", in.get())), "String:value 5");
    EXPECT_EQ(failure("new orb.OrbObject().area()", false, in.get()), "thrown:Null Function Pointer");
}

TEST(Using, UnknownClassesWarnAndLocalEntriesComeFirst) {
    LogCapture warned(Rune::warn());
    auto in = rt::make<Interp>();
    run("using no.such.Tools;", in.get());
    EXPECT_EQ(warned.lines, (std::vector<std::string>{"hscript:1: Unknown using class no.such.Tools @ hscript:1"}));

    int calls = 0;
    // An entry gets the receiver as args[0] and the method name as args[1]. A value other than
    // null answers the call, while null declines it and lets the lookup go on.
    in->registerUsingLocal("local", rt::Value(rt::makeFunction("ext", 3, [&calls](std::span<const rt::Value> args) {
        ++calls;
        return args[1].toString() == "length" ? rt::Value("shadowed") : rt::Value();
    })));
    EXPECT_EQ(shown(run("[1, 2].length()", in.get())), "String:shadowed");
    // A declining entry ran, then the receiver's own method.
    EXPECT_EQ(shown(run("[1, 2].join('+')", in.get())), "String:1+2");
    EXPECT_EQ(calls, 2);
    // The global registry is searched first by name.
    Rune::registerUsingGlobal("Shout", rt::Value(rt::makeFunction("shout", 3, [](std::span<const rt::Value> args) {
        return args[1].toString() == "loud" ? rt::Value(args[0].toString() + "!!") : rt::Value();
    })));
    // The local entry from above is still registered here, but it answers only length and so
    // leaves loud alone.
    EXPECT_EQ(shown(run("using Shout; 'hey'.loud()", in.get())), "String:hey!!");
}

}  // namespace
}  // namespace hscript_test
