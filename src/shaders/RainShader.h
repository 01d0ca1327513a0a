#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "orb/graphics/tile/OrbGraphicsShader.h"
#include "platform/display/BitmapData.h"
#include "platform/display/ShaderInput.h"
#include "platform/display/ShaderParameter.h"
#include "runtime/Array.h"

class OrbCamera;

// The street stages' rain: a full-screen post-process for a camera's shader filter. Four layers
// of falling streaks laid out in world coordinates (so they stay with the world while the camera
// scrolls or zooms) refract the camera image where they fall and tint it towards blue.
// `intensity` fills the streak grid (0: no drops, 10/9 and above: every cell), `scale` sizes
// the pattern and the refraction, `time` moves the streaks down.
//
// The puddle, light and mask inputs are accepted and kept, but the program draws none of them.
class RainShader : public OrbGraphicsShader {
    RT_CLASS(RainShader);

public:
    static int32_t MAX_LIGHTS;

    RainShader();

    rt::Ref<rt::Array> lights;
    double time = 1;
    double scale = 1;
    double intensity = 0.5;
    double puddleY = 0;
    double puddleScaleY = 0;
    rt::Ref<platform::BitmapData> blurredScreen;
    rt::Ref<platform::BitmapData> mask;
    rt::Ref<platform::BitmapData> lightMap;
    int32_t numLightsSwag = 0;

    // The program's declared uniforms.
    rt::Ref<platform::ShaderParameter> uScreenResolution;
    rt::Ref<platform::ShaderParameter> uCameraBounds;
    rt::Ref<platform::ShaderParameter> uScale;
    rt::Ref<platform::ShaderParameter> uIntensity;
    rt::Ref<platform::ShaderParameter> uTime;
    rt::Ref<platform::ShaderParameter> uPuddleY;
    rt::Ref<platform::ShaderParameter> uPuddleScaleY;
    rt::Ref<platform::ShaderInput> uBlurredScreen;
    rt::Ref<platform::ShaderInput> uMask;
    rt::Ref<platform::ShaderInput> uLightMap;
    rt::Ref<platform::ShaderParameter> numLights;

    double get_time() const { return time; }
    double set_time(double value);
    double get_scale() const { return scale; }
    double set_scale(double value);
    double get_intensity() const { return intensity; }
    double set_intensity(double value);
    double get_puddleY() const { return puddleY; }
    double set_puddleY(double value);
    double get_puddleScaleY() const { return puddleScaleY; }
    double set_puddleScaleY(double value);
    int32_t get_numLightsSwag() const { return numLightsSwag; }
    int32_t set_numLightsSwag(int32_t value);
    rt::Ref<platform::BitmapData> get_blurredScreen() const { return blurredScreen; }
    rt::Ref<platform::BitmapData> set_blurredScreen(const rt::Ref<platform::BitmapData>& value);
    rt::Ref<platform::BitmapData> get_mask() const { return mask; }
    rt::Ref<platform::BitmapData> set_mask(const rt::Ref<platform::BitmapData>& value);
    rt::Ref<platform::BitmapData> get_lightMap() const { return lightMap; }
    rt::Ref<platform::BitmapData> set_lightMap(const rt::Ref<platform::BitmapData>& value);

    // Advances `time` by the elapsed seconds.
    void update(double elapsed);
    // The screen size and the camera's visible world rectangle, every frame before drawing.
    void updateViewInfo(double screenWidth, double screenHeight, const rt::Ref<OrbCamera>& camera);
    // Declares one more float uniform of 1 to 4 components (float, vec2, vec3, vec4) in the
    // fragment program and returns its parameter; another length gives a parameter of no type
    // that no program reads.
    rt::Ref<platform::ShaderParameter> addFloatUniform(const std::string& name, int32_t length);

    // What the fragment program draws at a normalised screen position (0..1 from the top left),
    // with the uniforms as they are now and `scene` giving the camera image's rgb at a texture
    // coordinate; computed in single precision, as the GPU does.
    using Scene = std::function<std::array<float, 3>(float u, float v)>;
    std::array<float, 3> shade(float screenX, float screenY, const Scene& scene) const;

private:
    // Writes element 0 of a uniform's value list.
    static void store(platform::ShaderParameter& parameter, double value);
};
