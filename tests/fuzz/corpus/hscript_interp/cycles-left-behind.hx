{ var a = [0]; a[0] = a; }
{ var m = ['k' => null]; m['k'] = m; var o = {x: 1}; o.x = [o, m]; }
var kept = [[], {}];
kept[0][0] = kept;
kept[1].up = kept[0];
g = {};
g.me = g;
try { var t = [0]; t[0] = t; throw t; } catch (e:Dynamic) { e[0] == e; }
kept.length;
