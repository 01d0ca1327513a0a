#pragma once

namespace rt {
class Object;
class Value;
}

// Whether an object the game holds can be used as it is: present, and not missing a part its
// class always holds while it lives. A script may have destroyed it (a destroy drops those parts:
// a sprite's animation and points, a group's members, a camera's canvas) or nulled such a field
// by name. The game's per-frame code asks before it uses an object a script can reach.
bool intact(const rt::Object* object);

// Whether a value is an object held for its holder: an instance, a list, a map, a record or a
// function (no text, class or enum).
bool heldObject(const rt::Value& value) noexcept;
