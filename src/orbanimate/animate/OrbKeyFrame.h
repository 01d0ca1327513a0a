#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orb/graphics/frames/OrbFrame.h"
#include "orb/math/OrbMatrix.h"
#include "orbanimate/animate/OrbElement.h"
#include "orbanimate/animate/OrbSymbolMap.h"
#include "orbanimate/data/AnimationData.h"
#include "orbanimate/effects/OrbColorEffect.h"
#include "runtime/Array.h"
#include "runtime/Reflect.h"
#include "runtime/Weak.h"

class OrbLayer;

// One keyframe of a layer: the elements shown on the frames `index` to `index + duration - 1`,
// with a colour effect, filters and, when it has a name, the callbacks of its frame label.
class OrbKeyFrame : public rt::Object {
    RT_CLASS(OrbKeyFrame);

public:
    // The furthest frame a file may place a keyframe at or make it last, so that frame
    // arithmetic cannot overflow and a frame list cannot exhaust memory.
    static constexpr int32_t MAX_FILE_FRAMES = 1 << 24;

    explicit OrbKeyFrame(int32_t index = 0, int32_t duration = 1, std::optional<std::string> name = std::nullopt);

    // A frame record of "Animation.json".
    static rt::Ref<OrbKeyFrame> fromJSON(const rt::Value& record);

    // Kept for scripts; the player does not read them.
    rt::Ref<OrbFrame> _filterFrame;
    rt::Ref<OrbMatrix> _bitmapMatrix = rt::make<OrbMatrix>();
    int32_t _ff = -1;
    rt::Ref<OrbMatrix> clTMat = rt::make<OrbMatrix>();
    int32_t _curFrame = 0;
    rt::Weak<OrbLayer> _parent;
    int32_t index = 0;
    int32_t duration = 1;
    std::optional<std::string> name;
    // Functions without arguments, called when playback steps onto `index`.
    rt::Ref<rt::Array> callbacks = rt::make<rt::Array>();
    rt::Ref<OrbColorEffect> colorEffect;
    std::vector<rt::Ref<OrbElement>> _elements;
    // The cached rendering that shows this keyframe must be drawn again.
    bool _renderDirty = false;
    // The keyframe is drawn through a cached bitmap.
    bool _cacheAsBitmap = false;
    rt::Ref<rt::Array> filters;
    // While set, `_tFrame` is the keyframe after this one in its layer.
    bool classicTween = false;
    rt::Ref<OrbKeyFrame> _tFrame;

    // Setters that keep the layer in order: a moved or resized keyframe is placed again.
    int32_t set_index(int32_t value);
    int32_t set_duration(int32_t value);
    std::optional<std::string> set_name(std::optional<std::string> value);
    void set_colorEffect(const ColorEffect& value) { colorEffect = AnimationData::parseColorEffect(value); }
    // A script's value: a ColorEffect value, or a runtime effect (anything else stores null).
    rt::Ref<OrbColorEffect> set_colorEffect(const rt::Value& value) {
        return colorEffect = AnimationData::colorEffectOf(value);
    }
    rt::Ref<rt::Array> set_filters(rt::Ref<rt::Array> value);
    bool set_classicTween(bool value);

    void add(rt::Ref<OrbElement> element);
    // Takes the element out (it keeps its keyframe link); a missing one is reported.
    rt::Ref<OrbElement> remove(const rt::Ref<OrbElement>& element);
    // A copy without layer sharing the element and callback lists.
    rt::Ref<OrbKeyFrame> clone() const;
    // A callback; a null one is reported and refused.
    bool addCallback(const rt::Value& callback);
    const std::vector<rt::Ref<OrbElement>>& getList() const { return _elements; }
    std::vector<int32_t> getFrameIndices() const;
    void fireCallbacks();
    void removeCallbacks() { callbacks = rt::make<rt::Array>(); }
    // Marks the keyframe dirty when one of its filters changed (the frame is not used).
    void update(int32_t frame);
    void updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary);
    std::string toString() const;
    void destroy() override;
};
