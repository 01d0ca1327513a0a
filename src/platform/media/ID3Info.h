#pragma once

#include <string>

#include "runtime/Reflect.h"

namespace platform {

// The song title and artist that a sound's file names in its tags; empty when it names none.
class ID3Info : public rt::Object {
    RT_CLASS(ID3Info);

public:
    ID3Info(std::string songName = {}, std::string artist = {}) : songName(std::move(songName)), artist(std::move(artist)) {}

    std::string songName;
    std::string artist;
};

}  // namespace platform
