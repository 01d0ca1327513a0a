#pragma once

#include "orbanimate/filters/MaskShader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/BlendMode.h"
#include "platform/display/Graphics.h"
#include "platform/filters/ShaderFilter.h"
#include "platform/geom/Rectangle.h"
#include "platform/render/Renderer.h"
#include "runtime/Array.h"

// Turns an atlas symbol's recorded drawing into a bitmap and runs bitmap filters over it as GPU
// shader passes on the game's GL context, optionally clipping the result by a mask bitmap (one more
// pass through `maskShader`, after every other filter). Without a GL context the drawing is made
// on the CPU and left unfiltered, as the platform draws filtered display objects there.
class OrbAnimateFilterRenderer : public rt::Object {
    RT_CLASS(OrbAnimateFilterRenderer);

public:
    OrbAnimateFilterRenderer();

    // Kept for scripts; the renderer does not read it.
    rt::Value context;
    rt::Ref<MaskShader> maskShader;
    rt::Ref<platform::ShaderFilter> maskFilter;

    // The GPU renderer of the running game's context, or null.
    static platform::Renderer* renderer();

    // Draws `source` into `target` at (|rect.x|, |rect.y|), runs the filters over the target in
    // list order (pass i reads pass i − 1's result), then the mask when one is given (`maskPos` is
    // where the mask's coordinates start, in units of the target's size), and reads the result
    // back into the target's pixels. `scratch` and `preserved` are work space of the target's size;
    // `scratch` may be the source. With neither filters nor a mask the drawing stays on the GPU.
    void applyFilter(platform::BitmapData& source, platform::BitmapData& target, platform::BitmapData& scratch,
                     platform::BitmapData& preserved, const rt::Array* filters, const platform::Rectangle& rect,
                     platform::BitmapData* mask = nullptr, const platform::Point& maskPos = {});
    // Renders recorded drawing commands with their top-left corner at the bitmap's origin into
    // `target`, or into a new transparent bitmap of their bounds' size; null when nothing was drawn.
    rt::Ref<platform::BitmapData> graphicstoBitmapData(const platform::Graphics& gfx,
                                                       rt::Ref<platform::BitmapData> target = nullptr);
    // Readies a script's renderer state (an object with the fields below) to draw into a bitmap
    // whose origin is the rectangle's corner, rounded away from zero: "__worldTransform" becomes
    // that translation, "__worldAlpha" and "__pixelRatio" 1, "__allowSmoothing" true and
    // "__blendMode" normal; a missing transform comes with a "__worldColorTransform".
    void setRenderer(const rt::Value& state, const platform::Rectangle& rect) const;
    // A new bitmap of the source's size holding the source drawn with the blend mode.
    rt::Ref<platform::BitmapData> applyBlend(platform::BlendMode blend, const platform::BitmapData& source) const;

private:
    // Runs one filter's passes over the target.
    void runFilter(platform::Renderer& gpu, platform::BitmapFilter& filter, platform::BitmapData& target,
                   platform::BitmapData& scratch, platform::BitmapData& preserved);
};
