#pragma once

#include "objects/BGSprite.h"

// The mall's lower crowd: bobs on its idle, or cheers ("hey") for `heyTimer` seconds, ignoring
// beats meanwhile.
class MallCrowd : public BGSprite {
    RT_CLASS(MallCrowd);

public:
    explicit MallCrowd(double x = 0, double y = 0, const std::string& sprite = "christmas/bottomBop",
                       const std::string& idle = "Bottom Level Boppers Idle",
                       const std::string& hey = "Bottom Level Boppers HEY");

    // Seconds of cheering left.
    double heyTimer = 0;

    void update(double elapsed) override;
    void dance(bool force = false) override;
};
