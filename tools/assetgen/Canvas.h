#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// An RGBA picture in memory (straight 0xAARRGGBB), with the few drawing helpers the default
// pictures need. Shapes are sampled at pixel centres, 4 × 4 times per pixel for soft edges.
class Canvas {
public:
    Canvas(int width, int height, uint32_t fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    uint32_t get(int x, int y) const;
    void set(int x, int y, uint32_t argb);
    // Paints `argb` over the pixel with the given coverage (0..1), blending by alpha.
    void blend(int x, int y, uint32_t argb, double coverage = 1.0);

    // Paints every pixel of the rectangle whose coverage by `inside` (a test of a point in pixel
    // units) is above zero, with that coverage.
    void fillShape(int x0, int y0, int x1, int y1, const std::function<bool(double, double)>& inside,
                   uint32_t argb);
    // A closed polygon given as x, y pairs (even-odd rule).
    void fillPolygon(const std::vector<double>& points, uint32_t argb, double scale = 1.0,
                     double offsetX = 0, double offsetY = 0);
    void fillRect(int x, int y, int w, int h, uint32_t argb);
    void fillDisc(double cx, double cy, double radius, uint32_t argb);

    static bool insidePolygon(const std::vector<double>& points, double x, double y);

private:
    int width_, height_;
    std::vector<uint32_t> pixels_;
};
