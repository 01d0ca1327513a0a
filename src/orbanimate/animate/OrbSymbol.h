#pragma once

#include <string>
#include <vector>

#include "orbanimate/animate/OrbTimeline.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

// One named timeline of the atlas, with its current frame and the queries on its frame labels
// (keyframes that have a name) and their callbacks.
class OrbSymbol : public rt::Object {
    RT_CLASS(OrbSymbol);

public:
    OrbSymbol(std::string name, rt::Ref<OrbTimeline> timeline);

    // Storage kept for scripts; the player does not read these.
    rt::Ref<rt::ObjectMap> filterPool = rt::make<rt::ObjectMap>();
    rt::Value _sprite;
    bool _checking = false;
    int32_t activeCount = 0;
    rt::Ref<rt::Array> _sprites = rt::make<rt::Array>();

    rt::Ref<OrbTimeline> timeline;
    std::string name;
    // Kept for scripts; labels live in the layers.
    rt::Ref<rt::StringMap> labels;
    // Called after every `fireCallbacks`.
    rt::Value onCallback;
    int32_t _curFrame = 0;
    // Kept for scripts.
    double _tick = 0;

    int32_t get_length() const { return timeline ? timeline->get_totalFrames() : 0; }
    // The layers' names, front first.
    std::vector<std::optional<std::string>> get_layers() const { return timeline->getListNames(); }
    // The current frame as stored: bounding it is the controller's work.
    int32_t get_curFrame() const { return _curFrame; }
    int32_t set_curFrame(int32_t value) { return _curFrame = value; }
    // The labelled keyframe on the given layer (position or name), or on any layer from the
    // front when the layer is null; a missing label is reported.
    rt::Ref<OrbKeyFrame> getFrameLabel(const std::string& label, const rt::Value& layer = rt::Value()) const;
    // The labelled keyframes, ascending by index.
    std::vector<rt::Ref<OrbKeyFrame>> getFrameLabels(const rt::Value& layer = rt::Value()) const;
    std::vector<std::string> getFrameLabelNames(const rt::Value& layer = rt::Value()) const;
    // The next keyframe after the label's run with another name, on the layer (0 by default).
    rt::Ref<OrbKeyFrame> getNextToFrameLabel(const std::string& label, const rt::Value& layer = rt::Value(0)) const;
    bool addCallbackTo(const std::string& label, const rt::Value& callback, const rt::Value& layer = rt::Value());
    bool removeCallbackFrom(const std::string& label, const rt::Value& callback, const rt::Value& layer = rt::Value());
    bool removeAllCallbacksFrom(const std::string& label, const rt::Value& layer = rt::Value());
    // The callback (a function, or its position in the label's list), or null.
    rt::Value getCallbackFrom(const std::string& label, const rt::Value& callback,
                              const rt::Value& layer = rt::Value()) const;
    // The elements shown at the frame form one sequence, the front layer's first.
    rt::Ref<OrbElement> getElement(int32_t index, int32_t frame) const;
    int32_t getElementIndex(const rt::Ref<OrbElement>& element, int32_t frame) const;
    // Puts the new element in the old one's place in its keyframe at the current frame; an old
    // element the symbol does not show there is reported.
    void swapElements(const rt::Ref<OrbElement>& oldElement, const rt::Ref<OrbElement>& newElement);
    // The first symbol instance whose symbol name or instance name is `name`.
    rt::Ref<OrbElement> getElementByName(const std::string& name, int32_t frame,
                                         const rt::Value& layer = rt::Value()) const;
    void hideLayer(const std::string& layer) { timeline->hide(rt::Value(layer)); }
    void showLayer(const std::string& layer) { timeline->show(rt::Value(layer)); }
    // The callbacks of the labels that begin on the frame.
    void fireCallbacks(int32_t frame);
    void updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary);
    void destroy() override;

private:
    std::vector<rt::Ref<OrbLayer>> searched(const rt::Value& layer) const;
};
