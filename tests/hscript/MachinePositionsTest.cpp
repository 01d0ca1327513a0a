// A step makes its position current by pointing at it in its program: whatever reads the current
// node (a failure's position and line, `curExpr` read by name from the script and from native
// code, the node left current after the run) finds what the tree walk finds, in every kind of
// step, in a try, in a callee frames down, through native code that fails, and after steps that
// keep the node another left current.
#include "MachineHost.h"

namespace hscript_test {
namespace {

// A failure in each kind of step, at the top level (its position and line are the outcome).
INSTANTIATE_TEST_SUITE_P(PositionsOfFailures, SameAsTheTreeWalk, testing::Values(
    "var o = null;\nvar r = 1;\nr = o.x;",
    "var o = null;\nvar r = [1];\no.x = r;",
    "var o = null;\nvar k = 0;\nvar r = o[k];",
    "var o = null;\no[0] = 2;",
    "var o = null;\no.x++;",
    "var o = null;\no.x += 3;",
    "var f = null;\nvar r = [1, 2];\nr.push(f());",
    "var o = null;\nvar r = o.m(1);",
    "var r = new Nowhere(1);",
    "var r = 0;\nfor (i in 0...3) {\n  r += i;\n  if (i == 2) throw 'at ' + r;\n}",
    "var a = [1];\nvar r = 0;\nfor (i in 0...3)\n  r = (a[0] + 1) * a[i].x;",
    "var s = 'a';\nswitch (s) {\n  case 'b': 1;\n  default: null.x;\n}",
    "var k = 2;\nswitch (k) {\n  case 1: 1;\n  case 2: [][0].y;\n}",
    "var r = [3, 1];\nr.sort(null);",
    "var t = 'abc';\nvar r = t.charAt(1) + t.nothere();",
    "function f(k) {\n  var t = k;\n  return k < 1\n    ? null.x\n    : f(k - 1) + t;\n}\nf(3);",
    "function g(k) return [k].map(function(v) return v.y.z);\nfunction f(k) return k < 1 ? g(k) : f(k - 1);\nf(2);",
    "var r = hostCall(function(k) return k.nothing.here, null);"));

// The node current as native code and the script read it, and after a failure caught: read by
// name in every kind of step's neighbourhood, inside a try's handler, in a callee, after a
// native call that failed, and after a run that ended in a callee.
INSTANTIATE_TEST_SUITE_P(CurrentNodesRead, SameValueWithTheHost, testing::Values(
    "var r = [];\nvar o = {x: 1};\nr.push(self.curExpr.pmin);\nr.push(o.x + self.curExpr.pmax);\n"
    "for (i in 0...2) r.push(hostCall(function() return self.curExpr.pmin) + i);\nr",
    "var r = [];\ntry {\n  null.x;\n} catch (e:Dynamic) {\n  r.push(self.curExpr.line);\n}\n"
    "try {\n  [1].sort(null);\n} catch (e:Dynamic) {\n  r.push(self.curExpr.pmin);\n}\nr",
    "function f(k) return k < 1 ? hostCall(function() return [self.curExpr.pmin, self.curExpr.line]) : f(k - 1);\n"
    "var r = [f(3)];\nr.push(self.curExpr.pmin);\nr",
    "function f(k) { var t = k * 2; return t; }\nvar r = [];\nfor (i in 0...3) { r.push(f(i)); r.push(self.curExpr.pmin); }\nr",
    "var r = [];\nvar s = 'b';\nswitch (s) { case 'a': r.push(0); case 'b': r.push(self.curExpr.pmin); }\n"
    "var k = 3;\nswitch (k) { case 3: r.push(self.curExpr.pmax); default: }\nr",
    "var r = [attempt(function() return null.x)];\nr.push(self.curExpr.pmin);\n"
    "function f() return 1;\nr.push(f());\nr.push(self.curExpr.line);\nr",
    "var o = {x: 1};\nvar r = [];\nfor (i in 0...3) {\n  o.x += i;\n  r.push(hostCall(function() return self.curExpr.pmin));\n}\nr"));

}  // namespace
}  // namespace hscript_test
