#pragma once

#include <cstdint>
#include <string>

#include "runtime/Array.h"
#include "runtime/Reflect.h"

// One judgement a note hit can earn: its name and image, the largest timing difference in
// milliseconds that earns it (null for none), its accuracy credit, score and splash, and how
// often it was earned in the current song.
class Rating final : public rt::Object {
    RT_CLASS(Rating);

public:
    // The window is the settings field named `name` + "Window"; null when there is no such field.
    explicit Rating(const std::string& name);

    std::string name;
    std::string image;
    rt::Value hitWindow;
    double ratingMod = 1;
    int32_t score = 350;
    bool noteSplash = true;
    int32_t hits = 0;

    // "sick", "good", "bad" and "shit", best first; "shit" has no window.
    static rt::Ref<rt::Array> loadDefault();
};
