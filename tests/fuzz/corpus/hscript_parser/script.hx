var a = [1, 2.5, "x"];
var m = ["k" => a];
if (a[0] > 0) a[1] else { -a[0]; }
switch (m.get("k")) { case [x, _]: x; default: null; }
function f(n:Int):Int return n * 2;
@:meta var o = {x: 1, y: [for (i in 0...3) i]};