#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/display/BitmapData.h"
#include "runtime/Ref.h"

struct FT_FaceRec_;

namespace platform {

// Glyph images of one face at one pixel size, rasterised by FreeType on first use and packed in
// rows onto pages (transparent BitmapData of white pixels whose alpha is the coverage), so one
// texture serves many glyphs. Bold and italic are synthesised (emboldened, slanted outlines)
// when asked for; faces that are bold or italic themselves are drawn as they are.
class GlyphAtlas {
public:
    // The side of a shared page for the largest sizes; smaller sizes take smaller pages.
    static constexpr int kMaxPageSize = 512;

    struct Glyph {
        int page = -1;     // -1: nothing to draw (a space, or a glyph that failed to load)
        int x = 0, y = 0;  // top-left on the page
        int width = 0, height = 0;
        int left = 0, top = 0;  // image offset from the pen: right, and up from the baseline
    };

    GlyphAtlas(FT_FaceRec_* face, int pixelSize, bool bold, bool italic);

    // How much synthesised bold widens a glyph, in pixels.
    static double emboldening(double pixelSize);

    const Glyph& glyph(uint32_t index);
    const std::vector<rt::Ref<BitmapData>>& pages() const { return pages_; }
    int pixelSize() const { return pixelSize_; }

private:
    Glyph rasterise(uint32_t index);
    // Room for a width × height image; starts a new row or page when needed.
    void place(int width, int height, Glyph& out);

    FT_FaceRec_* face_;
    int pixelSize_;
    int pageSize_;
    bool bold_, italic_;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<rt::Ref<BitmapData>> pages_;
    int penX_ = 0, penY_ = 0, rowHeight_ = 0;
};

}  // namespace platform
