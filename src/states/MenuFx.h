#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "runtime/Record.h"
#include "runtime/Value.h"

// What the menus share: their sounds by name, native callbacks for tweens, timers and fades,
// tween option records and the antialiasing setting their sprites take.
namespace menufx {

// Plays the named sound of the game's content once.
void playSound(const std::string& name, double volume = 1);
// A callable value running `fn`; its arguments are ignored.
rt::Value action(std::string name, std::function<void()> fn);
// Tween options: the ease (none: linear) and the completion callback (none: nothing).
rt::Value tweenOptions(double (*ease)(double) = nullptr, const rt::Value& onComplete = {});
// A record of the given fields, for tween targets.
rt::Value fields(std::initializer_list<std::pair<const char*, rt::Value>> entries);
bool antialiasing();

}  // namespace menufx
