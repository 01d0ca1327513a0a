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
#include "runtime/Weak.h"
#include "runtime/Maps.h"

class OrbTimeline;

// One layer of a timeline: keyframes in ascending `index` order covering frames 0 to
// `length - 1`, the keyframe shown at the current frame, its labels and its mask links.
class OrbLayer : public OrbObject, public IFilterable {
    RT_CLASS(OrbLayer);

public:
    // The keyframe list is taken as it is given (its keyframes' parents are not set).
    explicit OrbLayer(std::optional<std::string> name = std::nullopt, std::vector<rt::Ref<OrbKeyFrame>> keyframes = {});

    // A layer record of "Animation.json".
    static rt::Ref<OrbLayer> fromJSON(const rt::Value& record);

    // Called with (previous keyframe, new keyframe) when playback moves to another keyframe.
    rt::Value onFrameUpdate;
    rt::Ref<rt::StringMap> _mcMap = rt::make<rt::StringMap>();
    // Cleared on a clipper by a flagged lookup of the clipped layer right after it.
    bool _renderable = true;
    rt::Weak<OrbTimeline> _parent;
    std::optional<std::string> name;
    // Named keyframes: the frame labels of the layer, the map scripts read and change by name.
    rt::Ref<rt::StringMap> _labels = rt::make<rt::StringMap>();
    LayerType type;
    std::vector<rt::Ref<OrbKeyFrame>> _keyframes;
    // A clipped layer has linked this clipper.
    bool _correctClip = false;
    // The layer that clips this one, found by name on update.
    rt::Weak<OrbLayer> _clipper;
    rt::Ref<OrbKeyFrame> _currFrame;

    int32_t get_length() const;
    // `type` as a value of the registered enumeration.
    rt::Value get_type() const { return type.toValue(); }
    // Leaving the clipped type gives the clipper right before this layer its rendering back.
    void set_type(const LayerType& value);
    // Attaches to a timeline, then renames with the empty name (which clears `_correctClip`).
    void set__parent(OrbTimeline* timeline);
    // Takes the name, with " copy" appended when the timeline already holds a layer of that
    // name; an empty name keeps the current one.
    void rename(const std::string& newName = "");
    // Calls f with each keyframe registered under a label; entries a script set to anything
    // else count as none.
    template <class F>
    void forEachLabel(F&& f) const {
        if (_labels)
            for (const auto& entry : _labels->entries())
                if (auto* keyframe = entry.second.as<OrbKeyFrame>()) f(*keyframe);
    }
    // The keyframe covering the frame (null past the end); a negative frame counts as 0.
    rt::Ref<OrbKeyFrame> get(int32_t frame) const;
    rt::Ref<OrbKeyFrame> getLabel(const std::string& label) const;
    // A label (text) or a frame (anything else, cut to an integer). With the flag, a clipped
    // layer first takes the rendering from the clipper right before it.
    rt::Ref<OrbKeyFrame> _get(const rt::Value& frame, bool flag = true);
    // Inserts at the keyframe's index, splitting or replacing the keyframe that covered it.
    rt::Ref<OrbKeyFrame> add(rt::Ref<OrbKeyFrame> keyframe);
    rt::Ref<OrbKeyFrame> remove(const rt::Ref<OrbKeyFrame>& keyframe);
    // Shortens the keyframe covering the frame by one, or takes it out when one frame long.
    rt::Ref<OrbKeyFrame> removeFrame(int32_t frame);
    // Moves a keyframe's label from its old name to the new one.
    void relabel(OrbKeyFrame* keyframe, const std::optional<std::string>& from, const std::optional<std::string>& to);
    void hide() { set_visible(false); }
    void show() { set_visible(true); }
    // Makes `_currFrame` the keyframe shown at the frame, walking from the current one.
    void _setCurFrame(int32_t frame);
    void updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary);
    void updateBitmaps(const platform::Rectangle& rect) override { sizeBitmaps(rect, true); }
    void destroy() override;

private:
    // The label map, made again when a script cleared the field.
    rt::StringMap& labels();
};
