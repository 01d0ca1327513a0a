#include "FontFace.h"

#include <stdexcept>

namespace {

struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

const cairo_user_data_key_t kOwner{};

// cairo may keep the font in its caches after we let go of it; the FreeType face goes with it.
void release(void* data) {
    auto* owned = static_cast<FreeTypeFace*>(data);
    FT_Done_Face(owned->face);
    FT_Done_FreeType(owned->library);
    delete owned;
}

}  // namespace

FontFace::FontFace(const std::string& path) {
    auto* owned = new FreeTypeFace;
    if (FT_Init_FreeType(&owned->library) != 0 || FT_New_Face(owned->library, path.c_str(), 0, &owned->face) != 0) {
        if (owned->library) FT_Done_FreeType(owned->library);
        delete owned;
        throw std::runtime_error("cannot open the font " + path);
    }
    face_ = cairo_ft_font_face_create_for_ft_face(owned->face, 0);
    cairo_font_face_set_user_data(face_, &kOwner, owned, release);
}

FontFace::~FontFace() { cairo_font_face_destroy(face_); }

void FontFace::use(cairo_t* cr, double size) const {
    cairo_set_font_face(cr, face_);
    cairo_set_font_size(cr, size);
}
