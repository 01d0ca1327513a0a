#include <map>
#include <string>

#include "../sprite/SpriteFixture.h"
#include "BMFontFixture.h"
#include "orb/graphics/frames/OrbAtlasFrames.h"
#include "orb/math/OrbRect.h"

namespace {

using BMFontDraw = SpriteFixture;

// Text laid out with an AngelCode font and drawn through the engine: the page image is cached
// under the page's file name, each glyph is a named frame of it, and each character a sprite at
// the pen position plus the glyph's offsets, the pen moving by the advance and the kerning.
TEST_F(BMFontDraw, TextSetWithTheFontReachesTheScreen) {
    window();
    const rt::Ref<BMFont> font = BMFont::parse(rt::Value(bmfont_test::fixture("font.fnt")));
    const std::map<int32_t, uint32_t> colours = {{65, 0xFFFF0000}, {66, 0xFF00FF00}};

    auto page = rt::make<platform::BitmapData>(font->common->scaleW, font->common->scaleH, true, 0);
    std::map<int32_t, const BMFontChar*> glyphs;
    for (const rt::Ref<BMFontChar>& g : *font->chars) {
        glyphs[g->id] = g.get();
        if (colours.count(g->id))
            page->fillRect(platform::Rectangle{double(g->x), double(g->y), double(g->width), double(g->height)},
                           colours.at(g->id));
    }
    const rt::Ref<OrbGraphic> graphic = OrbG::bitmap->add(rt::Value(page), false, *font->pages->front()->file);
    auto frames = rt::make<OrbAtlasFrames>(graphic);
    for (const auto& [id, g] : glyphs)
        frames->addAtlasFrame(OrbRect::get(g->x, g->y, g->width, g->height), OrbBasePoint::get(g->width, g->height),
                              OrbBasePoint::get(0, 0), std::to_string(id));

    std::vector<rt::Ref<OrbSprite>> sprites;
    const auto write = [&](const std::string& line, int left, int top) {
        int pen = left, previous = -1;
        for (const char c : line) {
            for (const rt::Ref<BMFontKerning>& k : *font->kerning)
                if (k->first == previous && k->second == c) pen += k->amount;
            const BMFontChar& g = *glyphs.at(c);
            auto sprite = rt::make<OrbSprite>(pen + g.xoffset, top + g.yoffset);
            sprite->set_frames(frames);
            sprite->set_frame(frames->getByName(std::to_string(g.id)));
            sprite->draw();
            sprites.push_back(sprite);
            pen += g.xadvance;
            previous = c;
        }
    };
    write("AB", 4, 4);
    write("B A", 4, 4 + font->common->lineHeight);
    const auto shown = rendered();

    struct Probe {
        int x, y;
        uint32_t expected;
    };
    // A spans x 4..11 from y 6; the kerning pulls B (advance 9, amount -2, offset 1) to x 12..18.
    // The second line starts one line height lower, its A at x 16 after B's advance and the
    // space's.
    for (const Probe& p : {Probe{4, 6, 0xFFFF0000}, Probe{11, 15, 0xFFFF0000}, Probe{12, 6, 0xFF00FF00},
                           Probe{18, 15, 0xFF00FF00}, Probe{19, 10, 0xFF000000}, Probe{4, 5, 0xFF000000},
                           Probe{5, 24, 0xFF00FF00}, Probe{15, 24, 0xFF000000}, Probe{16, 24, 0xFFFF0000},
                           Probe{23, 33, 0xFFFF0000}, Probe{24, 33, 0xFF000000}})
        EXPECT_EQ(shown->getPixel32(p.x, p.y), p.expected) << p.x << "," << p.y;
}

}  // namespace
