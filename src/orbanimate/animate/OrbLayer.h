#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbObject.h"
#include "orbanimate/IFilterable.h"
#include "orbanimate/animate/OrbKeyFrame.h"
#include "orbanimate/animate/OrbSymbolMap.h"
#include "orbanimate/data/AtlasEnums.h"
#include "runtime/Link.h"

class OrbTimeline;

// One layer of a timeline: keyframes in ascending `index` order covering frames 0 to
// `length - 1`, the keyframe shown at the current frame, its labels and its mask links.
class OrbLayer : public OrbObject, public IFilterable {
    RT_CLASS(OrbLayer);

public:
    explicit OrbLayer(std::optional<std::string> name = std::nullopt);

    // A layer record of "Animation.json".
    static rt::Ref<OrbLayer> fromJSON(const rt::Value& record);

    rt::Link<OrbTimeline> _parent;
    std::optional<std::string> name;
    // Named keyframes: the frame labels of the layer.
    std::map<std::string, rt::Ref<OrbKeyFrame>> _labels;
    LayerType type;
    std::vector<rt::Ref<OrbKeyFrame>> _keyframes;
    // A clipped layer has linked this clipper.
    bool _correctClip = false;
    // The layer that clips this one, found by name on update.
    rt::Link<OrbLayer> _clipper;
    rt::Ref<OrbKeyFrame> _currFrame;

    int32_t get_length() const;
    // `type` as a value of the registered enumeration.
    rt::Value get_type() const { return type.toValue(); }
    // The keyframe covering the frame (null past the end); a negative frame counts as 0.
    rt::Ref<OrbKeyFrame> get(int32_t frame) const;
    rt::Ref<OrbKeyFrame> getLabel(const std::string& label) const;
    // Inserts at the keyframe's index, splitting or replacing the keyframe that covered it.
    rt::Ref<OrbKeyFrame> add(rt::Ref<OrbKeyFrame> keyframe);
    rt::Ref<OrbKeyFrame> remove(const rt::Ref<OrbKeyFrame>& keyframe);
    // Moves a keyframe's label from its old name to the new one.
    void relabel(OrbKeyFrame* keyframe, const std::optional<std::string>& from, const std::optional<std::string>& to);
    void hide() { set_visible(false); }
    void show() { set_visible(true); }
    // Makes `_currFrame` the keyframe shown at the frame, walking from the current one.
    void _setCurFrame(int32_t frame);
    void updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary);
    void updateBitmaps(const platform::Rectangle& rect) override { sizeBitmaps(rect, true); }
    void destroy() override;
};
