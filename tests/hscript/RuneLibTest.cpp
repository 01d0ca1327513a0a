/*
 * Runs short scripts through the Rune front end and compares the printed form of their value, or
 * the text of the error they raise, with an expected string. One helper creates, executes and
 * destroys a script for each text, so the cases share no script variables. The tables cover the
 * helper classes called by name, the same helpers applied to a receiver through `using`, and the
 * limits on sizes and ids that a script passes in.
 */
#include "InterpFixture.h"

#include <string>
#include <string_view>

#include "quorvex/rune/Rune.h"

namespace hscript_test {
namespace {

using quorvex::rune::Rune;

// Runs text in a script with the front end's presets.
rt::Value runScript(const std::string& text) {
    // The value is taken out before destroy, so the caller can still print it once the script has
    // ended. An error raised by the script passes through here uncaught, and the limits table
    // relies on that.
    auto s = Rune::create(text, rt::Value(rt::make<quorvex::rune::RuneConfig>("lib")));
    const rt::Value v = s->execute();
    s->destroy();
    return v;
}

TEST(RuneLib, PresetClassesAnswerByTheirMemberNames) {
    const EvalCase cases[] = {
        {"[Std.string(1.5), Std.int(-2.7), Std.parseInt(' 42px'), Std.parseInt('0x1F'), Std.parseInt('x'), Std.parseFloat('2.5e1z')]",
         "Array:[1.5,-2,42,31,null,25]"},
        {"var r = Std.random(3); r >= 0 && r < 3", "Bool:true"},
        {"[Math.floor(-1.5), Math.ceil(1.2), Math.round(-0.5), Math.round(2.5), Math.abs(-3), Math.max(1, 4), Math.isNaN(Math.NaN)]",
         "Array:[-2,2,0,3,3,4,true]"},
        {"[StringTools.trim(' a b '), StringTools.replace('a.b.c', '.', '/'), StringTools.lpad('7', '0', 3), "
         "StringTools.rpad('ab', 'xy', 5), StringTools.hex(255, 4), StringTools.startsWith('abc', 'ab'), StringTools.contains('abc', 'd')]",
         "Array:[a b,a/b/c,007,abxyxy,00FF,true,false]"},
        {"import Lambda; [Lambda.count([1, 2, 3]), Lambda.count([1, 2, 3], x -> x > 1), Lambda.has([1, 2], 2), Lambda.fold([1, 2, 3], (x, a) -> x + a, 10), "
         "Lambda.filter([1, 2, 3, 4], x -> x % 2 == 0), Lambda.find([5, 6], x -> x > 5), Lambda.indexOf(['a', 'b'], 'b'), Lambda.empty([])]",
         "Array:[3,2,true,16,[2,4],6,1,true]"},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(shown(runScript(c.text)), c.expected) << c.text;
}

TEST(RuneLib, UsingAppliesTheHelpersToTheirReceivers) {
    EXPECT_EQ(shown(runScript("using StringTools; using Lambda; ['  x '.trim(), 'abc'.endsWith('bc'), [1, 2, 3].map(x -> x * 2), [1, 2].exists(x -> x == 3)]")),
              "Array:[x,true,[2,4,6],false]");
    // "isEof" is never applied; strings keep their own methods for the names the helpers lack.
    EXPECT_EQ(shown(runScript("using StringTools; 'abc'.charAt(1)")), "String:b");
}

// A size or place a script gives for what is made ends in a script error when it is beyond any
// use, before the memory is taken; one within reach is made.
TEST(RuneLib, HugeCountsAreScriptErrorsAndSmallOnesAreMade) {
    // A float too big for an Int is clamped before the limit is checked, which is why 1e308 shows
    // up as 2147483647 in the messages. At the other end -1e308 asks for nothing: no padding, or
    // the fewest hex digits that hold the number.
    const struct {
        const char* text;
        const char* outcome;  // what it gives, or the start of what it raises
    } cases[] = {
        {"StringTools.lpad('7', '0', 1e308)", "thrown:Padded length 2147483647 is over the limit"},
        {"StringTools.rpad('7', 'ab', 1e308)", "thrown:Padded length 2147483647 is over the limit"},
        {"[StringTools.lpad('7', '0', 4), StringTools.rpad('7', 'ab', 4)]", "Array:[0007,7abab]"},
        {"StringTools.hex(255, 1e308)", "thrown:Hex digits 2147483647 is over the limit"},
        {"[StringTools.hex(255, 4), StringTools.hex(255, -1e308)]", "Array:[00FF,FF]"},
        {"[StringTools.lpad('7', '', 1e308), StringTools.rpad('abc', '0', -1e308)]", "Array:[7,abc]"},
        {"new orb.system.debug.completion.CompletionList(1).createPopupEntries(1e308)",
         "thrown:Popup rows 2147483647 is over the limit"},
        {"new orb.system.debug.completion.CompletionList(1).createPopupEntries(3)", "null"},
        {"new orb.input.gamepad.OrbGamepadManager().createByID(1e308)", "thrown:Gamepad id 2147483647 is over the limit"},
        {"new orb.input.gamepad.OrbGamepadManager().createByID(3).id", "Int:3"},
        {"new orb.input.gamepad.OrbGamepad(0, new orb.input.gamepad.OrbGamepadManager()).getButton(1e308)",
         "thrown:Button id 2147483647 is over the limit"},
        {"new orb.input.gamepad.OrbGamepad(0, new orb.input.gamepad.OrbGamepadManager()).getButton(40).value", "Float:0"},
        {"new haxe.io.Bytes(1e308)", "thrown:Bytes length 2147483647 is over the limit"},
        {"[new haxe.io.Bytes(5).length, new haxe.io.Bytes(-3).length]", "Array:[5,0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string outcome;
        try {
            outcome = shown(runScript(c.text));
        } catch (const rt::Error& e) {
            // Values and errors share one string, told apart by this prefix, so a script that
            // returns where it should raise fails the comparison.
            outcome = "thrown:" + e.value().toString();
        }
        // Searching backwards from position 0 can match only at the start, so a raised message may
        // go on after the expected text. Values are compared whole.
        if (std::string_view(c.outcome).starts_with("thrown:")) EXPECT_EQ(outcome.rfind(c.outcome, 0), 0u) << outcome;
        else EXPECT_EQ(outcome, c.outcome);
    }
}

}  // namespace
}  // namespace hscript_test
