#pragma once

namespace quorvex::rune {

// Marks a class whose statics scripts may apply as extensions through `using`: it carries the
// static table "__runeUsing_" + its dotted path with "." as "_", from method name to the kind of
// receiver it takes (null: any).
struct RuneUsingClass {};

}  // namespace quorvex::rune
