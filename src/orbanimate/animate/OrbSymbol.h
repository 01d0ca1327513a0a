#pragma once

#include <string>
#include <vector>

#include "orbanimate/animate/OrbTimeline.h"
#include "runtime/Reflect.h"

// One named timeline of the atlas, with its current frame and the queries on its frame labels
// (keyframes that have a name) and their callbacks.
class OrbSymbol : public rt::Object {
    RT_CLASS(OrbSymbol);

public:
    OrbSymbol(std::string name, rt::Ref<OrbTimeline> timeline);

    rt::Ref<OrbTimeline> timeline;
    std::string name;
    int32_t _curFrame = 0;
    // Called after every `fireCallbacks`.
    rt::Value onCallback;

    int32_t get_length() const { return timeline ? timeline->get_totalFrames() : 0; }
    // The labelled keyframe on the given layer (position or name), or on any layer from the
    // front when the layer is null; a missing label is reported.
    rt::Ref<OrbKeyFrame> getFrameLabel(const std::string& label, const rt::Value& layer = rt::Value()) const;
    // The labelled keyframes, ascending by index.
    std::vector<rt::Ref<OrbKeyFrame>> getFrameLabels(const rt::Value& layer = rt::Value()) const;
    bool addCallbackTo(const std::string& label, const rt::Value& callback, const rt::Value& layer = rt::Value());
    bool removeCallbackFrom(const std::string& label, const rt::Value& callback, const rt::Value& layer = rt::Value());
    // The callbacks of the labels that begin on the frame.
    void fireCallbacks(int32_t frame);
    void updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary);
    void destroy();

private:
    std::vector<rt::Ref<OrbLayer>> searched(const rt::Value& layer) const;
};
