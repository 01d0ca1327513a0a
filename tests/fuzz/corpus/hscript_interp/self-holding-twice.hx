var a = [0, 0];
a[0] = a;
a[1] = a;
var b = [a, a];
var s = "" + b;
var o = {x: 1, y: "z" + 2};
try { throw o; } catch (e:Dynamic) { s + o.y; }
(a.length > 1 ? 1 : 2) * 3.5 % 2;