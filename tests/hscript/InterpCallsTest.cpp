/*
 * Runs scripts that build engine objects, use their properties and methods, index arrays and maps,
 * and fail while doing so. The tables compare printed results through one fixture. The later tests
 * hold an interpreter themselves, either to look at its variables after a run or to call its map,
 * property and function operations directly from C++.
 */
#include "InterpFixture.h"

namespace hscript_test {
namespace {

class Calls : public testing::TestWithParam<EvalCase> {};

TEST_P(Calls, Evaluate) { EXPECT_EQ(shown(run(GetParam().text)), GetParam().expected); }

// Setting right to 10 with x at 1 leaves a width of 9, so the setter's effect shows in another
// field. A width reads back as a Float even when set from an Int, yet the product 5 * 6 prints as
// Int:30. A method taken as a value stays bound to its object, so f(7, 8) still resizes r. A field
// the object lacks reads as null; calling it is a failure, listed further down.
INSTANTIATE_TEST_SUITE_P(EngineClasses, Calls, testing::Values(
    EvalCase{"var r = new orb.math.OrbRect(1, 2, 3, 4); [r.x, r.y, r.width, r.height]", "Array:[1,2,3,4]"},
    // Properties run their accessors: right and bottom exist only through get_/set_.
    EvalCase{"var r = new orb.math.OrbRect(1, 2, 3, 4); [r.right, r.bottom, r.isEmpty]", "Array:[4,6,false]"},
    EvalCase{"var r = new orb.math.OrbRect(1, 2, 3, 4); r.right = 10; r.width", "Float:9"},
    EvalCase{"var r = new orb.math.OrbRect(); r.setSize(5, 6); r.width * r.height", "Int:30"},
    EvalCase{"var r = new orb.math.OrbRect(0, 0, 2, 2); r.width += 3; r.width", "Float:5"},
    EvalCase{"var r = new orb.math.OrbRect(0, 0, 2, 2); r.width++; r.width", "Float:3"},
    EvalCase{"var r = new orb.math.OrbRect(0, 0, 2, 2); var f = r.setSize; f(7, 8); r.height", "Float:8"},
    EvalCase{"var r = new orb.math.OrbRect(0, 0, 2, 2); (r.setSize)(7, 8); r.width", "Float:7"},
    EvalCase{"var o = new orb.OrbObject(3, 4, 10, 20); o.setPosition(7, 9); [o.x, o.y, o.width]", "Array:[7,9,10]"},
    EvalCase{"var o = new orb.OrbObject(); o.width = 12; o.width", "Float:12"},
    EvalCase{"var o = new orb.OrbObject(); (o.x = 5) + 1", "Int:6"},
    EvalCase{"import orb.math.OrbRect; new OrbRect(1, 1, 1, 1).x", "Float:1"},
    EvalCase{"Cls = 7; new Cls()", "null"},
    EvalCase{"var o = new orb.OrbObject(); o.noSuchField", "null"}));

// An array index is cut to an Int, so 1.9 reads item 1, and a null index reads item 0. Reading
// past the end gives null and does not fail.
INSTANTIATE_TEST_SUITE_P(ObjectsAndIndexing, Calls, testing::Values(
    EvalCase{"var o = {a: {b: 2}}; o.a.b", "Int:2"},
    EvalCase{"var o = null; o?.x", "null"},
    EvalCase{"var o = {x: 1}; o?.x", "Int:1"},
    EvalCase{"var o = {f: (a) -> a * 3}; o.f(2)", "Int:6"},
    EvalCase{"var a = [10, 20, 30]; [a[1.9], a[null], a[99], a.length]", "Array:[20,10,null,3]"},
    EvalCase{"'abc'.toUpperCase() + 'xyz'.charAt(1)", "String:ABCy"},
    EvalCase{"var a = [3, 1]; a.push(2); a.join('-')", "String:3-1-2"},
    EvalCase{"var o = {n: 1}; o.n = 5; o.m = 6; o.n + o.m", "Int:11"}));

// The key decides the kind of map, a String giving a StringMap and an Int an IntMap. A repeated
// key keeps its last value and a missing key reads as null. Two arrays used as keys find their own
// entries.
INSTANTIATE_TEST_SUITE_P(Maps, Calls, testing::Values(
    EvalCase{"var m = [1 => 'a', 2 => 'b']; [m[1], m[2], m[3]]", "Array:[a,b,null]"},
    EvalCase{"['x' => 1]", "StringMap:{x => 1}"},
    EvalCase{"[1 => 'a']", "IntMap:{1 => a}"},
    EvalCase{"['k' => 1, 'k' => 2]['k']", "Int:2"},
    EvalCase{"var a = [0]; var b = [1]; var m = [a => 'A', b => 'B']; m[b] + m[a]", "String:BA"},
    EvalCase{"var m = ['a' => 1]; m['b'] = 2; m['a'] += 10; [m['a'], m['b']]", "Array:[11,2]"},
    // Host enum values key by value: a value built again finds its entry.
    EvalCase{"import quorvex.hscript.ErrorDef; var m = [ErrorDef.EInvalidOp('+') => 1, ErrorDef.EInvalidOp('-') => 2];"
             "m[ErrorDef.EInvalidOp('-')] = 3; [m[ErrorDef.EInvalidOp('+')], m[ErrorDef.EInvalidOp('-')],"
             " m[ErrorDef.EInvalidOp('*')], m[ErrorDef.EUnterminatedString]]",
             "Array:[1,3,null,null]"}));

TEST(Calls, Failures) {
    // Reading a field of null and indexing null fail with different texts, so the two cannot share
    // an expectation. The last two cases cover a group added to itself and a cycle through another
    // group: b is already in a, so inserting a into b is refused with the same message.
    const EvalCase cases[] = {
        {"null.x", "Invalid access to field x"},
        {"var o = null; o.x = 1", "Invalid access to field x"},
        {"var a = null; a.b(1)", "Invalid access to field b"},
        {"var o = new orb.OrbObject(); o.missing()", "thrown:Null Function Pointer"},
        {"var o = {}; o.missing()", "thrown:Null Function Pointer"},
        {"var f = null; f()", "thrown:Null Function Pointer"},
        {"new Missing()", "Unknown variable: Missing"},
        {"var a = null; a[0]", "thrown:Null Object Reference"},
        {"['x' => 1, 2 => 3]", "thrown:Inconsistent key types"},
        {"[1 => 2, 3]", "thrown:=> expected"},
        {"[null => 1]", "thrown:Inconsistent key types"},
        {"var o = new orb.OrbObject(); o.velocity = null; o.updateMotion(0.1)", "thrown:Null Object Reference"},
        {"var g = new orb.group.OrbTypedGroup(); g.add(g)", "thrown:A group cannot become its own member."},
        {"var a = new orb.group.OrbTypedGroup(); var b = new orb.group.OrbTypedGroup(); a.add(b); b.insert(0, a)",
         "thrown:A group cannot become its own member."},
    };
    for (const EvalCase& c : cases) EXPECT_EQ(failure(c.text), c.expected) << c.text;
}

TEST(Calls, MapLiteralEvaluatesItsItemsBeforeFailing) {
    auto in = rt::make<Interp>();
    EXPECT_EQ(failure("log = []; [(log.push(1)) => (log.push(2)), 3]", false, in.get()), "thrown:=> expected");
    // The pair's key and value both ran, key first, before the bare 3 made the literal fail.
    EXPECT_EQ(shown(in->variables->get("log")), "Array:[1,2]");
}

// Asking whether null is a map just answers false, while reading from null or writing to an array
// as if it were a map throws.
TEST(Calls, MapOperationsRefuseOtherValues) {
    EXPECT_TRUE(Interp::isMap(rt::Value(rt::make<rt::ObjectMap>())));
    EXPECT_FALSE(Interp::isMap(rt::Value()));
    EXPECT_THROW(Interp::getMapValue(rt::Value(), rt::Value(1)), rt::Error);
    EXPECT_THROW(Interp::setMapValue(rt::Value(rt::make<rt::Array>()), rt::Value(1), rt::Value(1)), rt::Error);
}

TEST(Calls, SetGivesTheValueGivenEvenWhenTheSetterStoresAnother) {
    auto in = rt::make<Interp>();
    // The setter stores a Float; the assignment gives back the Int it was handed.
    const rt::Value o = run("new orb.OrbObject()", in.get());
    EXPECT_EQ(shown(in->set(o, "width", rt::Value(7))), "Int:7");
    // Reading the property back from the host shows what the object really holds, the Float.
    EXPECT_EQ(shown(rt::getProperty(o, "width")), "Float:7");
}

TEST(Calls, FunctionValuesAreCallableFromTheHost) {
    auto in = rt::make<Interp>();
    run("function greet(name, ?punct) return 'hi ' + name + (punct ?? '!');", in.get());
    const rt::Value greet = in->variables->get("greet");
    EXPECT_EQ(shown(rt::callValue(greet, rt::Value("bo"))), "String:hi bo!");
    EXPECT_EQ(shown(rt::callValue(greet, rt::Value("bo"), rt::Value("?"))), "String:hi bo?");
}

}  // namespace
}  // namespace hscript_test
