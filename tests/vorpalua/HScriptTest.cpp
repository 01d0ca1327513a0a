/*
 * Checks HScript scripts by themselves: where their code comes from, which names they see, how
 * errors are reported, which files they may touch and when their memory is freed. The fixture
 * enters a HostState, so scripts have a current state whose members they can use by plain name.
 * Code that fails while a script is being made throws from create(), whereas a failing call() is
 * logged and gives null. Several tests replace the shared error channel and must restore it. The
 * later tests build reference cycles on purpose and count references or watch weak ones to see
 * that they are broken.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../backend/BeatGame.h"
#include "backend/Mods.h"
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/Printer.h"
#include "quorvex/rune/utils/Ansi.h"
#include "runtime/Function.h"
#include "runtime/Weak.h"
#include "vorpalua/CustomInterp.h"
#include "vorpalua/HScript.h"

namespace {

using quorvex::rune::Rune;

// A plain beat-aware state with a field and a method for scripts to reach by name.
class HostState : public MusicBeatState {
    RT_CLASS(HostState);

public:
    double health = 1.5;
    std::string greet(const std::string& who) { return "hi " + who; }
};

RT_REFLECT(HostState, "test.vorpalua.HostState", MusicBeatState) {
    // Scripts find the two members by these strings, so renaming them would break the script texts
    // below even though the C++ still compiles.
    r.field("health", &HostState::health);
    r.method("greet", &HostState::greet);
}

// A running game whose current state is a HostState, with an empty script registry and the
// console without colours.
class HScriptTest : public BeatGame {
protected:
    // The base sets up the game first, since enter() needs it running. Controls exist before the
    // state is entered. "cur" and "shared" are the folder names under mods that the tests write
    // to.
    void SetUp() override {
        BeatGame::SetUp();
        Controls::instance = rt::make<Controls>();
        state = enter(rt::make<HostState>());
        Mods::currentModDirectory = "cur";
        Mods::globalMods = rt::make<rt::Array>(std::vector<rt::Value>{rt::Value("shared")});
        // With colours on, the console lines would hold escape codes and the exact comparisons
        // below would fail.
        quorvex::rune::utils::Ansi::colorSupported() = rt::Value(false);
        Rune::destroyAll();
    }
    void TearDown() override {
        // Scripts go first, while the game they refer to is still there. The state is let go
        // before the base takes the game down.
        Rune::destroyAll();
        quorvex::rune::utils::Ansi::colorSupported() = rt::Value();
        Mods::currentModDirectory = "";
        Mods::globalMods = rt::make<rt::Array>();
        state = nullptr;
        Controls::instance = nullptr;
        BeatGame::TearDown();
    }

    // The console lines the default log channels wrote while `body` ran.
    template <class F>
    static std::vector<std::string> consoleOf(F body) {
        // GoogleTest allows one capture of stdout at a time, so calls of this helper can't be
        // nested. The body must not let an exception out either, or the capture would stay open.
        testing::internal::CaptureStdout();
        body();
        std::vector<std::string> lines;
        std::stringstream out(testing::internal::GetCapturedStdout());
        for (std::string line; std::getline(out, line);) lines.push_back(line);
        return lines;
    }

    // call() gives null when the call failed. Turning that into the text "no call" avoids reading
    // through null and keeps it apart from a function that ran and returned null.
    static rt::Value shown(const rt::Ref<quorvex::rune::RuneCall>& r) { return r ? r->returnValue : rt::Value("no call"); }

    rt::Ref<HostState> state;
};

TEST_F(HScriptTest, TheFileArgumentIsAPathOnlyForAnExistingGameFile) {
    write("mods/cur/scripts/a.hx", "'from cur'");
    write("mods/other/scripts/b.hx", "'from other'");
    write("mods/shared/c.hx", "'from shared'");
    write("assets/shared/d.hx", "'from assets'");
    // Really written, so the refusal below is about where the file lies and not about whether it
    // exists.
    write("../outside.hx", "'from outside'");
    struct Case {
        const char* file;
        const char* value;
        const char* name;
        rt::Value modFolder;
    };
    // modFolder is set only for the current mod and a global one. The backslash row reads the same
    // file as the first and gets a name with forward slashes, but no mod folder. 6 / 3 contains a
    // slash and names no file, so it is run as code and gives 2.
    const Case cases[] = {
        {"mods/cur/scripts/a.hx", "from cur", "mods/cur/scripts/a.hx", rt::Value("cur")},
        {"mods/other/scripts/b.hx", "from other", "mods/other/scripts/b.hx", rt::Value()},
        {"mods/shared/c.hx", "from shared", "mods/shared/c.hx", rt::Value("shared")},
        {"assets/shared/d.hx", "from assets", "assets/shared/d.hx", rt::Value()},
        {"mods\\cur\\scripts\\a.hx", "from cur", "mods/cur/scripts/a.hx", rt::Value()},
        {"'no slash'", "no slash", "hscript", rt::Value()},
        {"'a/b'\n", "a/b", "hscript", rt::Value()},
        // Neither outside the game's folders nor a missing file is read: the text is code.
        {"6 / 3", "2", "hscript", rt::Value()},
    };
    // Outside the game's folders the path is no file but code (here a syntax error).
    EXPECT_THROW(HScript::create(rt::Value(), "../outside.hx"), rt::Error);
    for (const Case& c : cases) {
        // Three rows expect the plain name hscript, which a script still registered from the row
        // before would already hold.
        Rune::destroyAll();
        auto s = HScript::create(rt::Value(), c.file);
        EXPECT_EQ(s->returnValue.toString(), c.value) << c.file;
        EXPECT_EQ(s->get_name(), c.name) << c.file;
        EXPECT_EQ(s->modFolder, c.modFolder) << c.file;
        // Both keep the argument exactly as given, backslashes and code text included, unlike the
        // name.
        EXPECT_EQ(s->filePath, c.file);
        EXPECT_EQ(s->origin.toString(), c.file);
    }
}

TEST_F(HScriptTest, TraceAndErrorsReachTheLogAndTheGameGoesOn) {
    write("mods/cur/hooks.hx",
          "function onCreate() trace('made', 2);\n"
          "function onUpdate(e) {\n"
          "  return missing + e;\n"
          "}\n"
          "function onBeat() throw 'boom';\n"
          "function onStep() return 'stepped';");
    // Declared outside the captured body because the script is called once more after the capture
    // has ended.
    rt::Ref<HScript> s;
    const auto lines = consoleOf([&] {
        s = HScript::create(rt::Value(), "mods/cur/hooks.hx");
        s->call("onCreate");
        EXPECT_EQ(s->call("onUpdate", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(1)}))), nullptr);
        EXPECT_EQ(s->call("onBeat"), nullptr);
        // Neither a missing function nor an empty name runs anything, so the line reported for
        // both is 5, where the script last was when it threw boom.
        EXPECT_EQ(s->call("onMissing"), nullptr);
        EXPECT_EQ(s->call(""), nullptr);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[mods/cur/hooks.hx:1]: made,2",
                         "[ERROR:mods/cur/hooks.hx:3]: Unknown variable: missing",
                         "[ERROR:mods/cur/hooks.hx:5]: boom",
                         "[ERROR:mods/cur/hooks.hx:5]: No function named: onMissing",
                         "[ERROR:mods/cur/hooks.hx:5]: No function named: "}));
    // Lets the game run on after the errors, then shows that the script still answers.
    step();
    EXPECT_EQ(shown(s->call("onStep")).toString(), "stepped");
}

// A timer and a tween the script made that fail later, outside any call into it, are reported at
// the script's name and stopped; the game goes on.
TEST_F(HScriptTest, WorkTheScriptStartedFailsAsTheScriptsOwn) {
    // Two pieces of work that fail late: a timer whose function throws, and a tween whose target
    // is null.
    write("mods/cur/later.hx",
          "import orb.tweens.OrbTween;\n"
          "function onCreate() {\n"
          "  new orb.util.OrbTimer().start(0.01, function(t) throw 'late boom');\n"
          "  OrbTween.tween(null, {x: 1}, 0.01);\n"
          "}");
    const auto lines = consoleOf([&] {
        auto s = HScript::create(rt::Value(), "mods/cur/later.hx");
        s->call("onCreate");
        // Both steps are inside the captured body because the errors appear only there. They must
        // be logged and not thrown out of step(). With two steps and two lines in all, neither
        // piece of work has failed twice.
        EXPECT_NO_THROW(step());
        EXPECT_NO_THROW(step());
    });
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    ASSERT_EQ(lines.size(), 2u) << all;
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("[ERROR:mods/cur/later.hx", 0), 0u) << line;
    // One of the two lines is the timer's. The other therefore comes from the tween.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("late boom") != std::string::npos; }),
              1);
}

TEST_F(HScriptTest, ErrorReportsNameTheHook) {
    std::vector<std::string> reports;
    const rt::Value saved = Rune::error();
    Rune::error() = rt::Value(rt::makeFunction("capture", 2, [&reports](std::span<const rt::Value> a) {
        reports.push_back(a[0].toString() + " @ " + rt::getField(a[1], "funcName").toString());
        return rt::Value();
    }));
    // deep calls itself without end and has to be stopped by the nesting limit instead of using up
    // the native stack. nul reads a field of null.
    auto s = HScript::create(rt::Value(), "function deep(i) return deep(i + 1); function nul() { var o = null; return o.x; }");
    EXPECT_EQ(s->call("deep", rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(0)}))), nullptr);
    EXPECT_EQ(s->call("nul"), nullptr);
    // Restored before the assertion, which leaves the test at once when it fails. The capturing
    // handler refers to the local reports and must not outlive it.
    Rune::error() = saved;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].rfind("Script nesting too deep", 0), 0u) << reports[0];
    // The suffix " @ deep" is 7 characters long. Only the start and the end of this message are
    // checked.
    EXPECT_EQ(reports[0].substr(reports[0].size() - 7), " @ deep") << reports[0];
    EXPECT_EQ(reports[1], "Invalid access to field x @ nul");
}

TEST_F(HScriptTest, APresetNameListIsVisibleToScripts) {
    // The text names no file, so this.filePath is the code itself and appears whole inside the
    // expected result. OrbColor shows that a preset name can stand for a class of another name.
    auto s = HScript::create(rt::Value(), "[buildTarget, game == OrbG.state, this.filePath, Type.getClassName(PlayState), "
                                          "Type.getClassName(OrbColor), Countdown.GO, controls != null, parentLua, Std.string(StringTools.trim(' x '))]");
    EXPECT_EQ(s->returnValue.toString(), "[windows,true,[buildTarget, game == OrbG.state, this.filePath, Type.getClassName(PlayState), "
                                         "Type.getClassName(OrbColor), Countdown.GO, controls != null, parentLua, "
                                         "Std.string(StringTools.trim(' x '))],states.PlayState,vorpalua.CustomOrbColor,GO,true,null,x]");
    for (const char* name : {"Std", "StringTools", "Math", "trace", "Type", "File", "FileSystem", "OrbG", "OrbMath", "OrbSprite",
                             "OrbText", "OrbCamera", "VorpaCamera", "OrbTimer", "OrbTween", "OrbEase", "OrbColor", "Countdown",
                             "PlayState", "Paths", "Conductor", "ClientPrefs", "Achievements", "Character", "Alphabet", "Note",
                             "CustomSubstate", "OrbRuntimeShader",
                             "ErrorHandledRuntimeShader", "ShaderFilter", "OrbAnimate", "setVar", "getVar", "removeVar",
                             "debugPrint", "getModSetting", "keyboardJustPressed", "keyboardPressed", "keyboardReleased",
                             "anyGamepadJustPressed", "anyGamepadPressed", "anyGamepadReleased", "gamepadAnalogX",
                             "gamepadAnalogY", "gamepadJustPressed", "gamepadPressed", "gamepadReleased", "keyJustPressed",
                             "keyPressed", "keyReleased", "createGlobalCallback", "createCallback", "addZuboLibrary",
                             "parentLua", "this", "game", "controls", "buildTarget", "customSubstate", "customSubstateName",
                             "Function_Stop", "Function_Continue", "Function_StopLua", "Function_StopHScript", "Function_StopAll"})
        EXPECT_TRUE(s->exists(name)) << name;
    // Each script has its own entries.
    auto other = HScript::create(rt::Value(), "game = 1; game");
    // Called without an argument, getVar answers null instead of failing.
    EXPECT_EQ(shown(s->call("getVar")).toString(), "null");
    // The other script assigned 1 to its own game. This one still holds the state, compared here
    // by identity.
    EXPECT_EQ(s->get("game").rawObject(), state.get());
}

TEST_F(HScriptTest, PresetFunctionsReachTheStateAndInput) {
    // The second removeVar answers false because the first already took n away. Gamepad numbers
    // with no device behind them, -1 included, and an unknown input name give 0 or false and not
    // an error.
    auto s = HScript::create(rt::Value(), "setVar('n', 4); [getVar('n'), getVar('none'), removeVar('n'), removeVar('n'), "
                                          "keyJustPressed('LEFT'), keyPressed('accept'), keyboardPressed('A'), "
                                          "gamepadAnalogX(7), gamepadAnalogY(-1, false), gamepadPressed(9, 'A'), anyGamepadPressed('NO_SUCH_INPUT')]");
    EXPECT_EQ(s->returnValue.toString(), "[4,null,true,false,false,false,false,0,0,false,false]");
    auto lib = HScript::create(rt::Value(), "addZuboLibrary('OrbRect', 'orb.math'); addZuboLibrary('Nothing', 'no.such'); "
                                            "[Type.getClassName(OrbRect), Nothing]");
    // Added from HScript, an unknown class reads as null. Added from Lua, the same name stays
    // undefined and using it is an error.
    EXPECT_EQ(lib->returnValue.toString(), "[orb.math.OrbRect,null]");

    // A mod's script reads its own mod's settings; a script outside any mod must name one.
    write("mods/cur/data/settings.json", "[{save: 'speed', value: 2}]");
    // No mod is named in the call: it is taken from the folder the script lies in.
    write("mods/cur/settings.hx", "[getModSetting('speed'), Function_Stop]");
    write("assets/shared/settings.hx", "getModSetting('speed')");
    EXPECT_EQ(HScript::create(rt::Value(), "mods/cur/settings.hx")->returnValue.toString(), "[2,##VORPALUA_FUNCTIONSTOP]");
    // Outside a mod there is no folder to fall back on. The call logs the error and gives null,
    // and the script still comes to its end, since create() does not throw.
    std::vector<std::string> lines = consoleOf([&] { EXPECT_TRUE(HScript::create(rt::Value(), "assets/shared/settings.hx")->returnValue.isNull()); });
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[ERROR:assets/shared/settings.hx:1]: getModSetting: Argument #2 is null and script is not inside a packed Mod folder!"}));
}

TEST_F(HScriptTest, PlainNamesReachTheStateCurrentWhenTheScriptWasMade) {
    auto s = HScript::create(rt::Value(), "function h() return health; function g() return greet('you');"
                                          "function shadow() { var health = 9; return health; }"
                                          "function missing() return state.nothing();"
                                          "function m() { var map = ['a' => 1]; var byEnum = [Countdown.GO => 'go']; "
                                          "return [map.get('a'), map.exists('b'), byEnum.get(Countdown.GO), byEnum.exists(Countdown.ONE)]; }"
                                          "function members() { var m = ['b' => 2, 'a' => 1]; var keys = []; for (k in m.keys()) keys.push(k);"
                                          "var l = [3, 1, 2]; l.sort(function(x, y) return x - y); m.remove('b'); return [keys, l, m.toString()]; }");
    // Changed after the script was made, so reading 2.5 shows that the plain name is looked up in
    // the state at each call and was not copied.
    state->health = 2.5;
    EXPECT_EQ(shown(s->call("h")).toString(), "2.5");
    EXPECT_EQ(shown(s->call("g")).toString(), "hi you");
    // A local variable hides the state's field of the same name. The 7 set further down shows that
    // a variable of the script hides it as well.
    EXPECT_EQ(shown(s->call("shadow")).toString(), "9");
    EXPECT_EQ(shown(s->call("m")).toString(), "[1,false,go,false]");
    // The keys come in the order they were put in, b before a. sort orders the list in place, and
    // after the removal only a is left to print.
    EXPECT_EQ(shown(s->call("members")).toString(), "[[b,a],[1,2,3],{a => 1}]");
    s->set("health", rt::Value(7));
    EXPECT_EQ(shown(s->call("h")).toString(), "7");
    s->set("state", rt::Value(state));
    // Calling a method that doesn't exist is logged, but the function still finishes: shown()
    // gives null here and not "no call".
    std::vector<std::string> lines = consoleOf([&] { EXPECT_EQ(shown(s->call("missing")), rt::Value()); });
    EXPECT_EQ(lines, (std::vector<std::string>{"[ERROR:hscript:1]: Tried to call null function nothing"}));
    try {
        HScript::create(rt::Value(), "nowhere");
        // Reached only if create() did not throw. Without it a name that wrongly resolved would
        // pass unnoticed.
        FAIL() << "an unknown name resolved";
    } catch (const rt::Error& e) {
        EXPECT_EQ(quorvex::hscript::Printer::errorToString(e.value().as<quorvex::hscript::Error>(), false), "Unknown variable: nowhere");
    }
}

TEST_F(HScriptTest, HandedVariablesAndAFailedFirstRun) {
    auto vars = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"a", rt::Value(1)}, {" b ", rt::Value(2)}, {"b", rt::Value(3)}});
    // 1 + 3 = 4, so b is 3: the entry " b " with its spaces does not win over the plain one.
    auto s = HScript::create(rt::Value(), "a + b", rt::Value(vars));
    EXPECT_EQ(s->returnValue.toString(), "4");
    // A new set replaces the old one: a, which is not in it, is gone, and b has the new value.
    s->set_varsToBring(rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"b", rt::Value(5)}})));
    EXPECT_FALSE(s->exists("a"));
    EXPECT_EQ(s->get("b").toString(), "5");
    // Written by name, as a script writes it, the setter receives the record itself.
    rt::setProperty(rt::Value(s), "varsToBring",
                    rt::Value(rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"c", rt::Value(6)}})));
    EXPECT_FALSE(s->exists("b"));
    EXPECT_EQ(s->get("c").toString(), "6");
    const rt::Value interp(rt::make<CustomInterp>());
    const rt::Value parent(rt::make<rt::Record>());
    rt::setProperty(interp, "parentInstance", parent);
    // Compared by identity: reading the property gives back the same record and no copy.
    EXPECT_EQ(rt::getProperty(interp, "parentInstance").rawObject(), parent.rawObject());

    // The last argument puts off the run. The script therefore has no result yet, and the name it
    // would have got, hscript_1, is not in the registry.
    auto manual = HScript::create(rt::Value(), "'later'", rt::Value(), true);
    EXPECT_TRUE(manual->returnValue.isNull());
    EXPECT_FALSE(Rune::instances()->exists("hscript_1"));
    // A script whose first run fails must not stay registered, which the size check after it
    // confirms.
    EXPECT_THROW(HScript::create(rt::Value(), "function ("), rt::Error);
    EXPECT_EQ(Rune::instances()->size(), 1u);  // only the first script
    manual->destroy();  // never run, so never registered for the teardown to destroy
}

// A script that brought its own fields into its variables (its interpreter among them) is freed
// once destroyed and let go, its interpreter with it.
// (Also when a script put another interpreter in place first.)
TEST_F(HScriptTest, AScriptThatBroughtInItsOwnFieldsIsFreedWhenDestroyed) {
    const rt::ClassInfo& scriptClass = rt::deref(rt::ClassInfo::byName("vorpalua.HScript"));
    for (const bool replaced : {false, true}) {
        // The arguments are the parent, the text, the variables and whether the run is put off.
        // Here it is, so the registry does not hold the script and the counts below stay exact.
        rt::Value made = scriptClass.construct(std::vector<rt::Value>{rt::Value(), rt::Value("1"), rt::Value(), rt::Value(true)});
        // The script's own fields become its variables, so the interpreter now holds itself
        // through them and plain reference counting would not free it.
        rt::setProperty(made, "varsToBring", made);
        rt::Ref<rt::Object> interp(rt::getProperty(made, "interp").rawObject());
        ASSERT_TRUE(interp);
        EXPECT_TRUE(rt::callMethod(made, "exists", std::vector<rt::Value>{rt::Value("interp")}).toBool());
        // Takes the interpreter out of the field before the script is destroyed, so its cycle has
        // to be broken without relying on that field at the end.
        if (replaced) rt::setProperty(made, "interp", rt::Value());
        rt::callMethod(made, "destroy", {});
        // The one reference left is the test's own. Any more would mean that the cycle is still
        // closed.
        EXPECT_EQ(interp->refCount(), 1) << replaced;
        interp = nullptr;
        EXPECT_EQ(made.rawObject()->refCount(), 1) << replaced;
    }
}

// The ways a script closes a cycle through an interpreter's own state, `me` being the interpreter
// and `endMe` ending it (destroying it, or letting go of the test's hold) while it runs.
const struct {
    const char* what;
    // Where the code ends in 0, its result is a plain number, so that the result does not hold the
    // interpreter as a second way besides the one named.
    const char* code;
} kHeldThroughItsOwnState[] = {
    {"its variables", "kept = me; 0"},
    {"its imports", "me.imports.set('me', me)"},
    {"its operators", "me.binops.set('me', me)"},
    {"its usings", "me.usings.push(me)"},
    {"its result", "me.returnValue = me"},
    {"its parent instance", "me.parentInstance = me"},
    {"its field names", "me._instanceFields.push(me)"},
    {"a function of it that captures it", "var kept = me; holder = function() return kept; 0"},
    {"ended while it runs", "var kept = me; holder = function() return kept; endMe(); 0"},
};

// Makes an interpreter by name whose variables hold it as `me`, with `endMe` calling `end`.
rt::Value interpHoldingItself(std::function<void()> end) {
    // The variable me already closes a cycle by itself. A test that wants to look at another way
    // has to remove it after the run, since the code needs it while running.
    const rt::Value made = rt::deref(rt::ClassInfo::byName("vorpalua.CustomInterp")).construct({});
    auto* in = made.as<CustomInterp>();
    in->setVar("me", made);
    in->setVar("endMe", rt::Value(rt::makeFunction("endMe", 0, [end = std::move(end)](std::span<const rt::Value>) {
        end();
        return rt::Value();
    })));
    return made;
}

// FAIL leaves only this helper, so the calling test goes on. The pointer must stay valid for the
// whole run even if endMe drops the test's own reference, which holds because the interpreter's
// variables hold it.
void run(CustomInterp* in, const char* code) {
    try {
        in->execute(rt::make<quorvex::hscript::Parser>()->parseString(code).get());
    } catch (const rt::Error& e) {
        FAIL() << e.value().toString();
    }
}

// An interpreter made by name and held through its own state, however the code closed the
// cycle, is freed once destroyed (as a script's end and the class walk destroy it) and let go;
// destroyed while it runs, it lets go as its run ends. A script's own interpreter holding itself
// goes with the script.
TEST_F(HScriptTest, AnInterpreterHeldThroughItsOwnStateIsFreedWhenDestroyed) {
    for (const auto& c : kHeldThroughItsOwnState) {
        SCOPED_TRACE(c.what);
        // Captured by reference and filled in below, because the interpreter doesn't exist yet
        // when endMe is made. endMe is called only from within run(), after the assignment.
        CustomInterp* in = nullptr;
        const rt::Value made = interpHoldingItself([&in] { in->destroy(); });
        in = made.as<CustomInterp>();
        run(in, c.code);
        // destroy gives the interpreter fresh variables, so a missing endMe means it was destroyed
        // during the run. No second destroy is needed then, and the count must already be down.
        if (!in->variables->exists("endMe")) {
            EXPECT_EQ(made.rawObject()->refCount(), 1) << "let go of as the run ended";
            continue;
        }
        // Removes the helper's own cycle, leaving the one that this row's code made. The assertion
        // that follows makes sure there is one, or the row would prove nothing.
        in->variables->remove("me");
        ASSERT_GT(made.rawObject()->refCount(), 1) << "the code closed no cycle";
        made.rawObject()->destroy();
        EXPECT_EQ(made.rawObject()->refCount(), 1);
        EXPECT_TRUE(in->variables->exists("trace")) << "usable again, with fresh variables";
    }
    rt::Value script = rt::deref(rt::ClassInfo::byName("vorpalua.HScript"))
                           .construct(std::vector<rt::Value>{rt::Value(), rt::Value("1"), rt::Value(), rt::Value(true)});
    const rt::Ref<rt::Object> interp(rt::getProperty(script, "interp").rawObject());
    // A variable of the script holds the interpreter that holds the variables. After the script's
    // end only the local reference may remain.
    rt::callMethod(script, "set", std::vector<rt::Value>{rt::Value("me"), rt::Value(interp)});
    rt::callMethod(script, "destroy", {});
    script = rt::Value();
    EXPECT_EQ(interp->refCount(), 1);
}

// The same interpreters let go of without destroy are freed at the next look, running ones once
// their run ended, and so is one that another interpreter or a list it made holds back; one held
// from outside, or through a list held from outside, is left alone.
TEST_F(HScriptTest, AnInterpreterHeldThroughItsOwnStateIsFreedWhenLetGo) {
    using quorvex::hscript::Interp;
    std::vector<std::pair<const char*, const char*>> cases;
    for (const auto& c : kHeldThroughItsOwnState) cases.emplace_back(c.what, c.code);
    cases.emplace_back("a list that holds itself", "kept = [me]; kept.push(kept); 0");
    // Here the cycle runs through two interpreters: this one holds the other in kept, and the
    // other holds it in back.
    cases.emplace_back("another interpreter", "other.variables.set('back', me); kept = other; 0");
    for (const auto& [what, code] : cases) {
        SCOPED_TRACE(what);
        // endMe lets go of the test's reference in the middle of the run and asks for the look at
        // once. The running interpreter must survive that, as the rest of its code is still to be
        // executed.
        rt::Value made = interpHoldingItself([&made] {
            made = rt::Value();
            Interp::letGoOfSelfHeld();
        });
        // A weak reference does not count as a hold, so it can tell when the object is gone
        // without keeping it.
        const rt::Weak<rt::Object> alive(made.rawObject());
        rt::Value other = rt::deref(rt::ClassInfo::byName("vorpalua.CustomInterp")).construct({});
        const rt::Weak<rt::Object> otherAlive(other.rawObject());
        auto* in = made.as<CustomInterp>();
        in->setVar("other", other);
        run(in, code);
        const bool letGoInTheRun = made.isNull();
        ASSERT_TRUE(alive.get()) << "a running one waits";
        // Drops what the test put in, so that only the cycle made by the row's code is left. The
        // raw pointer is still valid, as the assertion above showed.
        for (const char* name : {"me", "other", "endMe"}) in->variables->remove(name);
        other = rt::Value();
        // If the test still has its reference, the look is made once with it to show that nothing
        // held from outside is touched, and only then is the reference dropped.
        if (!letGoInTheRun) {
            Interp::letGoOfSelfHeld();
            ASSERT_TRUE(alive.get()) << "held from outside, left alone";
            made = rt::Value();
        }
        // Nothing outside holds it now and no look was made since, so being alive here proves that
        // it holds itself.
        ASSERT_TRUE(alive.get()) << "the code closed no cycle";
        Interp::letGoOfSelfHeld();
        EXPECT_FALSE(alive.get());
        EXPECT_FALSE(otherAlive.get());
    }

    // A list held from outside keeps what it holds; interpreters made by name bring the look about.
    rt::Value made = interpHoldingItself([] {});
    const rt::Weak<rt::Object> alive(made.rawObject());
    run(made.as<CustomInterp>(), "kept = [me]; 0");
    // Taken out while the interpreter is still held, because the variables can't be reached
    // through made afterwards. From here on the list alone keeps it alive from outside.
    rt::Value list = made.as<CustomInterp>()->variables->get("kept");
    made.as<CustomInterp>()->variables->remove("me");
    made = rt::Value();
    Interp::letGoOfSelfHeld();
    ASSERT_TRUE(alive.get());
    list = rt::Value();
    // No look is asked for directly: making interpreters by name must bring one about. The bound
    // of 1000 ends the loop if that does not happen, and the last check then fails.
    for (int count = 0; alive.get() && count < 1000; ++count) rt::deref(rt::ClassInfo::byName("vorpalua.CustomInterp")).construct({});
    EXPECT_FALSE(alive.get());
}

// A script's `this` holds it through its own variables: one let go without destroy is destroyed,
// and so freed, when the next script is made; one still held elsewhere is left alone.
TEST_F(HScriptTest, AScriptOnlyItselfHoldsIsFreedWhenTheNextIsMade) {
    // Placed among a script's variables, it reports through a flag when those are released, which
    // shows that the script let go of them. The flag must outlive the probe, so it is declared
    // before the script.
    class Probe : public rt::Object {
    public:
        explicit Probe(bool& freed) : freed(freed) {}
        ~Probe() override { freed = true; }
        bool& freed;
    };
    const rt::ClassInfo& scriptClass = rt::deref(rt::ClassInfo::byName("vorpalua.HScript"));
    const struct {
        const char* what;
        const char* text;
        bool manualRun;
    } cases[] = {
        {"never run", "this", true},
        {"run to a result that is itself, then taken out of the registry", "this", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool freed = false;
        rt::Value made = scriptClass.construct(std::vector<rt::Value>{rt::Value(), rt::Value(c.text), rt::Value(), rt::Value(c.manualRun)});
        rt::callMethod(made, "set", std::vector<rt::Value>{rt::Value("probe"), rt::Value(rt::make<Probe>(freed))});
        if (!c.manualRun) {
            EXPECT_EQ(rt::getProperty(made, "returnValue").rawObject(), made.rawObject());
            // The registry holds a script that has run, which would count as being held elsewhere.
            // Taking it out leaves only the script's hold on itself.
            Rune::instances()->remove(rt::callMethod(made, "get_name", {}).toString());
        }
        // Made while made is still held, so that making this one can't be what frees it.
        const rt::Value kept = scriptClass.construct(std::vector<rt::Value>{rt::Value(), rt::Value("1"), rt::Value(), rt::Value(true)});
        made = rt::Value();
        // Letting go alone frees nothing, because this still holds the script. The check has to
        // come before next is made.
        EXPECT_FALSE(freed);
        const rt::Value next = scriptClass.construct(std::vector<rt::Value>{rt::Value(), rt::Value("2"), rt::Value(), rt::Value(true)});
        EXPECT_TRUE(freed);
        EXPECT_TRUE(kept.as<HScript>()->interp) << "the kept script was left alone";
        // Neither script was run, so neither is in the registry and the teardown would not destroy
        // them. Both still hold themselves through this.
        for (const rt::Value& script : {kept, next}) script.as<HScript>()->destroy();
    }
}

TEST_F(HScriptTest, FilesReachOnlyTheGameFoldersAndWriteOnlyMods) {
    write("assets/data/a.txt", "game text");
    // The file exists, so reading it can fail only because the path is refused.
    write("../secret.txt", "secret");
    // save reads the file back, so its answer shows that the text was written. list reports the
    // number of entries and whether the two made by the earlier calls are among them.
    auto s = HScript::create(rt::Value(), "function read(p) return File.getContent(p);"
                                          "function save(p) { File.saveContent(p, 'saved'); return File.getContent(p); }"
                                          "function dir(p) { FileSystem.createDirectory(p); return FileSystem.isDirectory(p); }"
                                          "function list(p) { var l = FileSystem.readDirectory(p); return [l.length, Lambda.has(l, 'new'), Lambda.has(l, 'out.txt')]; }"
                                          "import Lambda;");
    std::vector<std::string> reports;
    const rt::Value saved = Rune::error();
    Rune::error() = rt::Value(rt::makeFunction("capture", 2, [&reports](std::span<const rt::Value> a) {
        reports.push_back(a[0].toString());
        return rt::Value();
    }));
    const auto one = [](const char* p) { return rt::Value(rt::make<rt::Array>(std::vector<rt::Value>{rt::Value(p)})); };
    EXPECT_EQ(shown(s->call("read", one("assets/data/a.txt"))).toString(), "game text");
    // The order counts: this makes mods/cur/new and the next call writes out.txt beside it, so the
    // list that follows must have exactly those two entries.
    EXPECT_EQ(shown(s->call("dir", one("mods/cur/new"))).toString(), "true");
    EXPECT_EQ(shown(s->call("save", one("mods/cur/out.txt"))).toString(), "saved");
    EXPECT_EQ(shown(s->call("list", one("mods/cur"))).toString(), "[2,true,true]");
    EXPECT_EQ(s->call("read", one("../secret.txt")), nullptr);
    EXPECT_EQ(s->call("read", one("/etc/hostname")), nullptr);
    // The same file was read without trouble above: the assets folder is open for reading but not
    // for writing.
    EXPECT_EQ(s->call("save", one("assets/data/a.txt")), nullptr);
    EXPECT_EQ(s->call("dir", one("assets/new")), nullptr);
    // The capturing handler refers to the local reports, so the saved channel must be back before
    // this test ends.
    Rune::error() = saved;
    // One message for each of the four refused calls, in call order. The calls that were allowed
    // reported nothing.
    EXPECT_EQ(reports, (std::vector<std::string>{"Access outside the game's folders refused: ../secret.txt",
                                                 "Access outside the game's folders refused: /etc/hostname",
                                                 "Writing outside the mods folder refused: assets/data/a.txt",
                                                 "Writing outside the mods folder refused: assets/new"}));
    // The refusal has to come before anything is done on disk, not just be reported afterwards.
    EXPECT_FALSE(std::filesystem::exists("assets/new"));
}

}  // namespace
