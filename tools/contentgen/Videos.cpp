/*
 * Draws short clips with cairo and streams their frames to an ffmpeg process that encodes them.
 * clips() lists three cutscenes followed by the gallery's videos, and videoSteps() makes one step
 * of each. When a step runs, encode() owns the process and the picture and calls scene() once per
 * frame. A clip's place in the list is its seed, which varies the colours and the path of the
 * light.
 */
#include "Videos.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

#include "Figure.h"
#include "Gallery.h"
#include "Lettering.h"

namespace {

constexpr int kWidth = 640, kHeight = 360, kFps = 24;

// Pipes raw frames into ffmpeg, which writes a small H.264 file; bit-exact flags and one thread
// keep the output the same from run to run.
void encode(const Context& context, const std::string& relative, int frames, const std::function<void(cairo_t*, int)>& draw) {
    const std::string path = context.out.path(relative).string();
    // The raw stream has no header, so size, rate and pixel format must match what is piped in.
    // ARGB32 is stored as B, G, R, A on little-endian machines, hence bgra. The yuv420p output
    // needs an even width and height.
    const std::string command = "'" + context.ffmpeg + "' -hide_banner -loglevel error -y -f rawvideo -pix_fmt bgra -s " +
                                std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r " + std::to_string(kFps) +
                                " -i - -c:v libx264 -preset veryfast -crf 30 -pix_fmt yuv420p -threads 1 -fflags +bitexact "
                                "-flags:v +bitexact -map_metadata -1 '" + path + "'";
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe) throw std::runtime_error("cannot start ffmpeg");
    // One surface serves all frames, so `draw` has to cover it fully or the previous frame shows
    // through.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    for (int f = 0; f < frames; ++f) {
        cairo_t* cr = cairo_create(surface);
        draw(cr, f);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // At 640 pixels of four bytes a row takes 2560 bytes with no padding, so a frame goes out
        // in one write of 921600 bytes.
        const size_t bytes = size_t(cairo_image_surface_get_stride(surface)) * kHeight;
        if (std::fwrite(data, 1, bytes, pipe) != bytes) break;
    }
    cairo_surface_destroy(surface);
    // pclose waits until ffmpeg has finished the file and returns its exit status.
    if (pclose(pipe) != 0) throw std::runtime_error("ffmpeg failed on " + relative);
}

// A short scene: a figure singing under a moving light, with a title card over it.
void scene(cairo_t* cr, const FontFace& font, const std::string& title, int seed, int f) {
    const double t = double(f) / kFps;
    cairo_set_source_rgb(cr, 0.08 + 0.04 * (seed % 3), 0.06, 0.14 + 0.05 * (seed % 4));
    cairo_paint(cr);
    // The small inner circle swings between x = 170 and 470 and stays inside the fixed outer one,
    // where the light has faded to nothing.
    cairo_pattern_t* light = cairo_pattern_create_radial(320 + 150 * std::sin(t * 1.3 + seed), 120, 10, 320, 200, 320);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 0.9, 0.6, 0.45);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 0.9, 0.6, 0);
    cairo_set_source(cr, light);
    cairo_paint(cr);
    cairo_pattern_destroy(light);
    Look look{{1, 0.86, 0.72}, {0.2, 0.45, 0.85}, {0.95, 0.2 + 0.1 * (seed % 5), 0.25}, {0.2, 0.4, 0.9},
              {0.9, 0.9, 0.95}, {0.25, 0.7, 0.95}, 220};
    look.cap = true;
    Pose pose;
    pose.leanX = 0.05 * std::sin(t * 4);
    pose.frontArm = 0.5 + 0.3 * std::sin(t * 6);
    pose.mouth = 0.5 + 0.5 * std::sin(t * 9);
    // The shift applies to the figure alone; the title is placed from the frame's own corner.
    cairo_save(cr);
    cairo_translate(cr, 220, 40);
    drawFigure(cr, look, pose, 200, 310);
    cairo_restore(cr);
    drawLettering(cr, font, 20, 20, {title, 36, {1, 0.85, 0.35}});
}

struct Clip {
    std::string path, title;
    double seconds;
};

// Inserting a clip changes the seeds, and so the look, of those after it.
std::vector<Clip> clips() {
    std::vector<Clip> list = {{"videos/deduvezCutscene.mp4", "DEDUVEZ", 4},
                              {"videos/scorchCutscene.mp4", "SCORCH", 4},
                              {"videos/darevuCutscene.mp4", "DAREVU", 4}};
    for (const GalleryEntry& entry : galleryVideos())
        list.push_back({std::string("videos/VideosG/") + entry.name + ".mp4", entry.caption, 3});
    return list;
}

}  // namespace

std::vector<Step> videoSteps() {
    std::vector<Step> steps;
    int seed = 0;
    for (const Clip& clip : clips()) {
        // Copies the clip and seed, because the step runs after the list is gone. The inner lambda
        // can use references, since encode() returns before they end.
        steps.push_back({"video " + clip.path, [clip, seed](const Context& context) {
                             const FontFace font(context.boldFont);
                             encode(context, clip.path, int(clip.seconds * kFps),
                                    [&](cairo_t* cr, int f) { scene(cr, font, clip.title, seed, f); });
                         }});
        ++seed;
    }
    return steps;
}
