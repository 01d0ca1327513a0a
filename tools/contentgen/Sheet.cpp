/*
 * Collects named draw callbacks and turns them into one packed image with a description beside it.
 * Adding a frame only stores its callback; drawing happens inside pack, which write and
 * writeSpriteMap both call before they print the placements as XML or JSON. Anything a callback
 * captures by reference must therefore live until the sheet is written. Single pictures skip the
 * packing and are drawn at once.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <stdexcept>

namespace {

constexpr int kPadding = 2;
// Caps the row limit in pack. std::clamp needs its lower bound not to exceed this, so a frame may
// be at most 4094 pixels wide with its padding of 2.
constexpr int kMaxWidth = 4096;

// Works in a single pass over the input, so the ampersand of a replacement is not escaped again:
// a<b becomes a&lt;b.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

void savePng(cairo_surface_t* surface, const std::string& path) {
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

// Pads with zeros but does not cut: 7 gives "0007" and 12345 keeps its five digits. The buffer has
// room for any int.
std::string frameNumber(int index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", index);
    return digits;
}

void Sheet::frame(std::string name, int width, int height, Draw draw) {
    frames_.push_back({std::move(name), width, height, std::move(draw)});
}

void Sheet::animation(const std::string& prefix, int count, int width, int height,
                      const std::function<void(cairo_t*, int)>& draw) {
    // Every frame holds its own copy of `draw` and of its number, so neither the loop variable nor
    // the caller's function has to outlive this call.
    for (int i = 0; i < count; ++i) frame(prefix + frameNumber(i), width, height, [draw, i](cairo_t* cr) { draw(cr, i); });
}

std::vector<Sheet::Placed> Sheet::pack(const Output& out, const std::string& pngPath, int& width, int& height) const {
    // Shelf packing, tallest frames first, into a sheet about as wide as it is tall.
    std::vector<size_t> order(frames_.size());
    // Sorts indices instead of frames, so that `placed` can be filled in the order of adding. The
    // stable sort keeps frames of equal height in that order too.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frames_[a].height > frames_[b].height; });
    double area = 0;
    int widest = 1;
    for (const Frame& f : frames_) {
        area += double(f.width + kPadding) * (f.height + kPadding);
        widest = std::max(widest, f.width + kPadding);
    }
    // Eight frames of 158x158 count as 160x160 each: the area is 204800, its root about 452.5, and
    // a tenth more gives a limit of 498. Three frames fit a row, and the image becomes 480x478.
    const int limit = std::clamp(int(std::ceil(std::sqrt(area) * 1.1)), widest, kMaxWidth);
    std::vector<Placed> placed(frames_.size());
    int x = 0, y = 0, shelf = 0;
    width = 1;
    for (size_t i : order) {
        const Frame& f = frames_[i];
        // The limit is never below the widest frame, so the first frame of a row fits and no row
        // stays empty.
        if (x + f.width > limit) {
            x = 0;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed[i] = {f.name, x, y, f.width, f.height};
        x += f.width + kPadding;
        shelf = std::max(shelf, f.height);
        width = std::max(width, x);
    }
    // Together with the starting width of 1, this gives a sheet without frames a valid 1x1 image.
    height = std::max(1, y + shelf);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    for (size_t i = 0; i < frames_.size(); ++i) {
        // Saving and restoring around each frame keeps its clip, transform and colours from
        // reaching the next one; the clip stops strokes from running into neighbours.
        cairo_save(cr);
        cairo_translate(cr, placed[i].x, placed[i].y);
        cairo_rectangle(cr, 0, 0, frames_[i].width, frames_[i].height);
        cairo_clip(cr);
        frames_[i].draw(cr);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    savePng(surface, out.path(pngPath).string());
    cairo_surface_destroy(surface);
    return placed;
}

void Sheet::write(const Output& out, const std::string& path) const {
    int width = 0, height = 0;
    const std::vector<Placed> placed = pack(out, path + ".png", width, height);
    // The XML names the image without folders, as both lie side by side: "shared/images/alphabet"
    // gives "alphabet.png".
    const std::string fileName = std::filesystem::path(path).filename().string() + ".png";
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"" + escaped(fileName) + "\">\n";
    for (const Placed& p : placed)
        xml += "\t<SubTexture name=\"" + escaped(p.name) + "\" x=\"" + std::to_string(p.x) + "\" y=\"" + std::to_string(p.y) +
               "\" width=\"" + std::to_string(p.width) + "\" height=\"" + std::to_string(p.height) + "\"/>\n";
    xml += "</TextureAtlas>\n";
    out.text(path + ".xml", xml);
}

void Sheet::writeSpriteMap(const Output& out, const std::string& folder) const {
    int width = 0, height = 0;
    const std::vector<Placed> placed = pack(out, folder + "/spritemap.png", width, height);
    nlohmann::json sprites = nlohmann::json::array();
    for (const Placed& p : placed)
        sprites.push_back({{"SPRITE", {{"name", p.name}, {"x", p.x}, {"y", p.y}, {"w", p.width}, {"h", p.height}, {"rotated", false}}}});
    out.json(folder + "/spritemap.json",
             {{"ATLAS", {{"SPRITES", sprites}}}, {"meta", {{"image", "spritemap.png"}, {"size", {{"w", width}, {"h", height}}}}}});
}

void writePicture(const Output& out, const std::string& pngPath, int width, int height, const Draw& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr);
    cairo_destroy(cr);
    savePng(surface, out.path(pngPath).string());
    cairo_surface_destroy(surface);
}
