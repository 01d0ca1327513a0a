#pragma once

#include <optional>
#include <string>

#include "orb/OrbSprite.h"
#include "orb/util/OrbAxes.h"

// A sprite whose graphic repeats to fill each camera's view along `repeatAxes`, with `spacing`
// between copies. The copies are laid out from the sprite's own screen position, so moving it
// scrolls an endless pattern; scale, rotation, flips, colour, blend and shader apply to every
// copy. Directly, every copy is one quad; with `drawBlit` a block of copies, already scaled and
// rotated, is pre-rendered once (again only when what shapes it changes) and repeated instead.
// A copy count is computed in closed form from the view and the step, and bounded.
class OrbBackdrop : public OrbSprite {
    RT_CLASS(OrbBackdrop);

public:
    OrbBackdrop(const rt::Value& graphic = {}, int32_t repeatAxes = OrbAxes::XY, double spacingX = 0, double spacingY = 0);

    int32_t repeatAxes = OrbAxes::XY;
    rt::Ref<OrbBasePoint> spacing;
    bool drawBlit;
    // A BackdropBlitMode value.
    rt::Value blitMode;
    // Where the sprite's position lies in the block, for axes that do not repeat.
    rt::Ref<OrbBasePoint> _blitOffset;
    rt::Ref<OrbGraphic> _blitGraphic;

    // What `_blitGraphic` was last rendered from.
    struct DrawParams {
        std::optional<std::string> graphicKey;
        int32_t tilesX = -1, tilesY = -1;
        double scaleX = 0, scaleY = 0, spacingX = 0, spacingY = 0;
        int32_t repeatAxes = OrbAxes::XY;
        double angle = 0;
    };
    DrawParams _prevDrawParams;
    // `_prevDrawParams` as a record of its nine named fields, for scripts.
    rt::Value get_prevDrawParams() const;
    rt::Value set_prevDrawParams(const rt::Value& record);

    void draw() override;
    bool isOnScreen(rt::Ref<OrbCamera> camera = nullptr) override;
    bool isSimpleRenderBlit(rt::Ref<OrbCamera> camera = nullptr) override;
    void drawSimple(rt::Ref<OrbCamera> camera) override;
    void drawComplex(rt::Ref<OrbCamera> camera) override;
    void destroy() override;
    void drawToLargestCamera();
    void regenGraphic(const rt::Ref<OrbCamera>& camera);
    rt::Ref<OrbRect> getFrameScreenBounds(const rt::Ref<OrbCamera>& camera);
    bool matchPrevDrawParams(int32_t tilesX, int32_t tilesY) const;
    void setDrawParams(int32_t tilesX, int32_t tilesY);
    // The most copies one draw lays out on a camera, and one block holds: more than a 1280 × 720
    // view holds of copies a pixel wide. Copies far under a pixel (a script's tiny scale or zoom)
    // would ask for billions; past the bound they cover only part of the view.
    static constexpr int32_t kMaxCopies = 1 << 20;
    // Lowers the counts so that tilesX × tilesY stays within kMaxCopies: the columns are kept
    // and the rows cut, and a single row longer than the bound is cut to it.
    static void boundCopies(int32_t& tilesX, int32_t& tilesY);
    // The value moved by whole steps into [lower, lower + step), or into (upper - step, upper].
    static double modMin(double value, double step, double lower);
    static double modMax(double value, double step, double upper);

private:
    bool repeatsX() const { return OrbAxes::get_x(repeatAxes); }
    bool repeatsY() const { return OrbAxes::get_y(repeatAxes); }
    // The frame drawn: the block's when pre-rendered, else the current one.
    OrbFrame* drawnFrame();
};
