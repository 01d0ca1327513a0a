#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

#include "Output.h"

// Draws into a cairo context whose origin is the frame's top-left corner.
using Draw = std::function<void(cairo_t*)>;

// A sprite sheet: frames drawn with cairo, packed into one image and described by a Sparrow
// XML atlas ("<TextureAtlas>" of "<SubTexture>" rectangles) beside it.
class Sheet {
public:
    // One frame under its full name.
    void frame(std::string name, int width, int height, Draw draw);
    // `count` frames named `prefix` followed by their four-digit number; `draw` gets the number.
    void animation(const std::string& prefix, int count, int width, int height,
                   const std::function<void(cairo_t*, int)>& draw);

    // Writes `path` + ".png" and `path` + ".xml" ("shared/images/alphabet").
    void write(const Output& out, const std::string& path) const;
    // Writes the frames as a texture atlas's sprite map: `folder` + "/spritemap.png" and its
    // "spritemap.json" naming each frame as a sprite.
    void writeSpriteMap(const Output& out, const std::string& folder) const;

private:
    struct Frame {
        std::string name;
        int width, height;
        Draw draw;
    };
    struct Placed {
        std::string name;
        int x, y, width, height;
    };
    std::vector<Frame> frames_;

    // Packs and draws every frame into the image `pngPath`; where each frame went, in frame order,
    // and the image's size.
    std::vector<Placed> pack(const Output& out, const std::string& pngPath, int& width, int& height) const;
};

// A plain picture of the given size.
void writePicture(const Output& out, const std::string& pngPath, int width, int height, const Draw& draw);

// The frame number as the sheets write it: four digits.
std::string frameNumber(int index);
