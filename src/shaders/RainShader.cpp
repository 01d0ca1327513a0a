/*
 * Builds the rain's GLSL program, keeps its uniforms in step with the plain fields, and repeats
 * the fragment program's arithmetic on the CPU in `shade`. The constructor hands both sources to
 * the base class, then looks the uniforms up by name and fills in start values. After that the
 * setters write field and uniform together, while `updateViewInfo` writes the view uniforms
 * directly. `shade` reads the uniforms, not the fields, and its steps follow the program's main
 * and rainDist one by one, so a change to one must be made in the other.
 */
#include "shaders/RainShader.h"

#include <cmath>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "platform/display/GraphicsShader.h"

int32_t RainShader::MAX_LIGHTS = 8;

namespace {

// The engine's vertex program plus the normalised screen position: over a filter's full-screen
// quad the texture coordinate is 0 at the top left and positive elsewhere.
std::string vertexSource() {
    // `vertexBody` is pasted inside main ahead of the lines written here, so the openfl_Alphav
    // assigned below is the one that reaches the fragment program.
    return std::string(platform::GraphicsShader::vertexHeader) + R"(
attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;
varying vec2 screenCoord;

void main(void)
{
)" + platform::GraphicsShader::vertexBody +
           R"(
	screenCoord = vec2(openfl_TextureCoord.x > 0.0 ? 1.0 : 0.0, openfl_TextureCoord.y > 0.0 ? 1.0 : 0.0);
	openfl_Alphav = openfl_Alpha * alpha;

	if (hasColorTransform)
	{
		openfl_ColorOffsetv = colorOffset / 255.0;
		openfl_ColorMultiplierv = colorMultiplier;
	}
}
)";
}

// The light array is declared through an alias of `uniform`, so it becomes no parameter; the
// line after the alias starts with '#' so the declaration scan finds nothing there either.
const char* const kRainProgram = R"(
#define UNIFORM uniform
#define MAX_LIGHTS 8

struct Light
{
	vec2 position;
	vec3 color;
	float radius;
};

UNIFORM Light lights[MAX_LIGHTS];
uniform int numLights;

uniform vec2 uScreenResolution;
uniform vec4 uCameraBounds;
uniform float uScale;
uniform float uIntensity;
uniform float uTime;
uniform float uPuddleY;
uniform float uPuddleScaleY;
uniform sampler2D uBlurredScreen;
uniform sampler2D uMask;
uniform sampler2D uLightMap;

varying vec2 screenCoord;

vec2 screenToWorld(vec2 screen)
{
	return screen * (uCameraBounds.zw - uCameraBounds.xy) + uCameraBounds.xy;
}

vec2 worldToScreen(vec2 world)
{
	return (world - uCameraBounds.xy) / (uCameraBounds.zw - uCameraBounds.xy);
}

vec2 screenToBitmap(vec2 screen)
{
	return screen * (openfl_TextureCoordv / screenCoord);
}

vec4 sampleBitmapWorld(vec2 world)
{
	return texture2D(bitmap, screenToBitmap(worldToScreen(world)));
}

float rand(vec2 a)
{
	a = mod(a, 1000.0);
	return fract(sin(dot(a, vec2(12.9898, 78.233))) * 43758.5453);
}

float rainDist(vec2 p, float scale, float intensity)
{
	p *= 0.1;
	p.x += p.y * 0.1;
	p.y -= uTime * 500.0 / scale;
	p.y *= 0.03;
	float ix = floor(p.x);
	p.y += mod(ix, 2.0) * 0.5 + (rand(vec2(ix, ix)) - 0.5) * 0.3;
	float iy = floor(p.y);
	vec2 index = vec2(ix, iy);
	p -= index;
	p.x += (rand(index.yx) * 2.0 - 1.0) * 0.35;
	vec2 a = abs(p - 0.5);
	float dist = max(a.x * 0.8, a.y * 0.5) - 0.1;
	bool empty = rand(index) < mix(1.0, 0.1, intensity);
	return empty ? 1.0 : dist;
}

void main(void)
{
	vec2 wpos = screenToWorld(screenCoord);
	vec3 add = vec3(0.0);
	float rainSum = 0.0;
	for (int i = 0; i < 4; i++)
	{
		float scale = i == 0 ? 1.0 : (i == 1 ? 1.8 : (i == 2 ? 2.6 : 4.8));
		float r = rainDist(wpos * scale / uScale + 500.0 * float(i), scale, uIntensity);
		if (r < 0.0)
		{
			float v = (1.0 - exp(r * 5.0)) / scale * 2.0;
			wpos.x += v * 10.0 * uScale;
			wpos.y -= v * 2.0 * uScale;
			add += vec3(0.1, 0.15, 0.2) * v;
			rainSum = (1.0 - rainSum) * 0.75 + rainSum;
		}
	}
	vec3 color = sampleBitmapWorld(wpos).rgb;
	color += add;
	color = mix(color, vec3(0.4, 0.5, 0.8), 0.1 * rainSum);
	gl_FragColor = vec4(color, 1.0);
}
)";

// The same four numbers as the chain of conditions in the program's loop, one for each layer.
constexpr float kLayerScales[4] = {1.0f, 1.8f, 2.6f, 4.8f};

// GLSL's mod, whose result takes the sign of `y`: floatMod(-1, 2) is 1, where std::fmod gives -1.
// Columns left of the world's origin have negative numbers and depend on this.
float floatMod(float x, float y) { return x - y * std::floor(x / y); }

float fract(float x) { return x - std::floor(x); }

// The program's rand, with the same constants. Both coordinates wrap at 1000 first, which keeps
// the sine's argument small enough for single precision; cells 1000 apart therefore get the same
// value.
float hash(float x, float y) {
    x = floatMod(x, 1000.0f);
    y = floatMod(y, 1000.0f);
    return fract(std::sin(x * 12.9898f + y * 78.233f) * 43758.5453f);
}

}  // namespace

RainShader::RainShader() : OrbGraphicsShader(defaultFragmentHeader() + kRainProgram, vertexSource()) {
    uScreenResolution = parameter("uScreenResolution");
    uCameraBounds = parameter("uCameraBounds");
    uScale = parameter("uScale");
    uIntensity = parameter("uIntensity");
    uTime = parameter("uTime");
    uPuddleY = parameter("uPuddleY");
    uPuddleScaleY = parameter("uPuddleScaleY");
    numLights = parameter("numLights");
    uBlurredScreen = input("uBlurredScreen");
    uMask = input("uMask");
    uLightMap = input("uLightMap");
    // These start values repeat the field initialisers in the header. The getters read the fields
    // and the program reads the uniforms, so the two sets must stay equal.
    uTime->value = {1.0};
    uScale->value = {1.0};
    uIntensity->value = {0.5};
    uPuddleY->value = {0.0};
    uPuddleScaleY->value = {0.0};
    numLights->value = {0.0};
    uScreenResolution->value = {double(OrbG::width), double(OrbG::height)};
    // Until the first view update the program sees the screen as the world.
    uCameraBounds->value = {0.0, 0.0, double(OrbG::width), double(OrbG::height)};
}

// Creates the element when the list is still empty, so the write to index 0 is valid; further
// elements are left as they are.
void RainShader::store(platform::ShaderParameter& parameter, double value) {
    if (parameter.value.empty()) parameter.value.resize(1);
    parameter.value[0] = value;
}

double RainShader::set_time(double value) {
    store(*uTime, value);
    return time = value;
}

double RainShader::set_scale(double value) {
    store(*uScale, value);
    return scale = value;
}

double RainShader::set_intensity(double value) {
    store(*uIntensity, value);
    return intensity = value;
}

double RainShader::set_puddleY(double value) {
    store(*uPuddleY, value);
    return puddleY = value;
}

double RainShader::set_puddleScaleY(double value) {
    store(*uPuddleScaleY, value);
    return puddleScaleY = value;
}

int32_t RainShader::set_numLightsSwag(int32_t value) {
    store(*numLights, value);
    return numLightsSwag = value;
}

rt::Ref<platform::BitmapData> RainShader::set_blurredScreen(const rt::Ref<platform::BitmapData>& value) {
    uBlurredScreen->input = value;
    return blurredScreen = value;
}

rt::Ref<platform::BitmapData> RainShader::set_mask(const rt::Ref<platform::BitmapData>& value) {
    uMask->input = value;
    return mask = value;
}

rt::Ref<platform::BitmapData> RainShader::set_lightMap(const rt::Ref<platform::BitmapData>& value) {
    uLightMap->input = value;
    return lightMap = value;
}

// Goes through `set_time` so that the uniform moves with the field: from 1, half a second gives
// 1.5 in both.
void RainShader::update(double elapsed) { set_time(time + elapsed); }

void RainShader::updateViewInfo(double screenWidth, double screenHeight, const rt::Ref<OrbCamera>& camera) {
    uScreenResolution->value.assign({screenWidth, screenHeight});
    // The order is left, top, right, bottom: the program takes xy as the origin and zw - xy as the
    // size of the visible rectangle.
    uCameraBounds->value.assign(
        {camera->get_viewLeft(), camera->get_viewTop(), camera->get_viewRight(), camera->get_viewBottom()});
}

rt::Ref<platform::ShaderParameter> RainShader::addFloatUniform(const std::string& name, int32_t length) {
    static const char* const kTypes[] = {"float", "vec2", "vec3", "vec4"};
    // Any other length returns before the program's source is touched, and also keeps the index
    // into `kTypes` within its four entries.
    if (length < 1 || length > 4) return rt::make<platform::ShaderParameter>(name, "", true);
    std::string source = glFragmentSource();
    // The declaration goes directly before main, so main can use it but the helper functions above
    // cannot. Length 3 inserts "uniform vec3" and the name. The source must contain a line
    // starting with "void main", or insert throws for a position past the end.
    source.insert(source.find("\nvoid main"), "\nuniform " + std::string(kTypes[length - 1]) + " " + name + ";");
    setGlFragmentSource(source);
    bindStandardInputs();
    // The lookup has to follow the new source, since the name is declared only there. The list is
    // then filled with one zero per component, so a caller can index each of them at once.
    auto* added = parameter(name);
    added->value.assign(static_cast<size_t>(length), 0.0);
    return rt::Ref<platform::ShaderParameter>(added);
}

std::array<float, 3> RainShader::shade(float screenX, float screenY, const Scene& scene) const {
    const auto& b = uCameraBounds->value;
    const float left = float(b[0]), top = float(b[1]), right = float(b[2]), bottom = float(b[3]);
    const float s = float(uScale->value[0]), intensityNow = float(uIntensity->value[0]);
    const float timeNow = float(uTime->value[0]);
    // From screen to world: with a view from 100 to 1380, a screenX of 0.5 gives 740. Each layer
    // that is hit shifts this position, and the next layer starts from the shifted one, so the
    // order of the layers matters.
    float wx = screenX * (right - left) + left, wy = screenY * (bottom - top) + top;
    float add[3] = {0, 0, 0};
    float rainSum = 0;
    for (int layer = 0; layer < 4; ++layer) {
        const float layerScale = kLayerScales[layer];
        float px = (wx * layerScale / s + 500.0f * float(layer)) * 0.1f;
        float py = (wy * layerScale / s + 500.0f * float(layer)) * 0.1f;
        // Slants the streaks. This comes before time is taken off `py`; after it, the whole
        // pattern would also slide sideways as time runs.
        px += py * 0.1f;
        // Subtracting time moves the pattern towards larger y. Layers with a larger scale fall
        // more slowly: with `s` at 1, the first covers 5000 world units per unit of time and the
        // second 5000 / 3.24, about 1543.
        py -= timeNow * 500.0f / layerScale;
        // Makes the cells tall: in the first layer with `s` at 1, a cell is 10 units wide and
        // about 333 high.
        py *= 0.03f;
        const float cx = std::floor(px);
        // Odd columns move by half a cell and each column by up to 0.15 more, so streaks in
        // neighbouring columns do not line up. The row number below must be taken after this
        // shift.
        py += floatMod(cx, 2.0f) * 0.5f + (hash(cx, cx) - 0.5f) * 0.3f;
        const float cy = std::floor(py);
        px -= cx;
        py -= cy;
        // Swapping the arguments gives a value other than the one that decides emptiness below.
        // The shift is at most 0.35 either way, and a streak reaches 0.125 from its centre, so it
        // stays inside its cell.
        px += (hash(cy, cx) * 2.0f - 1.0f) * 0.35f;
        // Negative inside the streak, which is 0.25 of a cell wide and 0.4 high, and lowest at its
        // centre with -0.1.
        const float dist = std::max(std::abs(px - 0.5f) * 0.8f, std::abs(py - 0.5f) * 0.5f) - 0.1f;
        // The threshold falls as intensity rises: at 0.5 it is 0.55, so roughly 45 of 100 cells
        // hold a streak.
        const bool empty = hash(cx, cy) < 1.0f + (0.1f - 1.0f) * intensityNow;
        const float r = empty ? 1.0f : dist;
        if (r >= 0) continue;
        // Strongest at the centre: r = -0.1 gives about 0.79 in the first layer and 0.16 in the
        // last. The first of these moves the sampled point about 7.9 units right and 1.6 up when
        // `s` is 1.
        const float v = (1.0f - std::exp(r * 5.0f)) / layerScale * 2.0f;
        wx += v * 10.0f * s;
        wy -= v * 2.0f * s;
        add[0] += 0.1f * v;
        add[1] += 0.15f * v;
        add[2] += 0.2f * v;
        // Closes three quarters of the remaining gap to 1 with each hit: 0.75 after one, 0.9375
        // after two.
        rainSum = (1.0f - rainSum) * 0.75f + rainSum;
    }
    // Back to a texture coordinate. Near an edge the shift can take it outside 0..1, so `scene`
    // has to accept such values.
    const float u = (wx - left) / (right - left), v = (wy - top) / (bottom - top);
    std::array<float, 3> color = scene(u, v);
    static constexpr float kTint[3] = {0.4f, 0.5f, 0.8f};
    for (int c = 0; c < 3; ++c) {
        color[c] += add[c];
        // Blends towards the tint after the streak's own light is added: one hit gives 7.5
        // percent, and the limit is 10. The result is not clamped.
        color[c] += (kTint[c] - color[c]) * 0.1f * rainSum;
    }
    return color;
}

RT_REFLECT(RainShader, "shaders.RainShader", OrbGraphicsShader) {
    using C = RainShader;
    r.construct([](rt::Args) { return rt::make<C>(); });
    r.staticField("MAX_LIGHTS", &C::MAX_LIGHTS);
    r.field("lights", &C::lights);
    r.property("time", &C::time, &C::get_time, &C::set_time);
    r.property("scale", &C::scale, &C::get_scale, &C::set_scale);
    r.property("intensity", &C::intensity, &C::get_intensity, &C::set_intensity);
    r.property("puddleY", &C::puddleY, &C::get_puddleY, &C::set_puddleY);
    r.property("puddleScaleY", &C::puddleScaleY, &C::get_puddleScaleY, &C::set_puddleScaleY);
    r.property("blurredScreen", &C::blurredScreen, &C::get_blurredScreen, &C::set_blurredScreen);
    r.property("mask", &C::mask, &C::get_mask, &C::set_mask);
    r.property("lightMap", &C::lightMap, &C::get_lightMap, &C::set_lightMap);
    r.property("numLightsSwag", &C::numLightsSwag, &C::get_numLightsSwag, &C::set_numLightsSwag);
    r.field("uScreenResolution", &C::uScreenResolution);
    r.field("uCameraBounds", &C::uCameraBounds);
    r.field("uScale", &C::uScale);
    r.field("uIntensity", &C::uIntensity);
    r.field("uTime", &C::uTime);
    r.field("uPuddleY", &C::uPuddleY);
    r.field("uPuddleScaleY", &C::uPuddleScaleY);
    r.field("uBlurredScreen", &C::uBlurredScreen);
    r.field("uMask", &C::uMask);
    r.field("uLightMap", &C::uLightMap);
    r.field("numLights", &C::numLights);
    r.method("update", &C::update);
    r.method("updateViewInfo", &C::updateViewInfo);
    r.method("addFloatUniform", &C::addFloatUniform);
}
