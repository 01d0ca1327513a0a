#include "orbanimate/animate/OrbSymbol.h"

#include <algorithm>

#include "orbanimate/AtlasLog.h"
#include "runtime/Function.h"

OrbSymbol::OrbSymbol(std::string symbolName, rt::Ref<OrbTimeline> symbolTimeline)
    : timeline(symbolTimeline ? symbolTimeline : rt::make<OrbTimeline>()), name(std::move(symbolName)) {
    timeline->_parent = this;
}

std::vector<rt::Ref<OrbLayer>> OrbSymbol::searched(const rt::Value& layer) const {
    if (layer.isNull()) return timeline->getList();
    rt::Ref<OrbLayer> one = timeline->select(layer);
    return one ? std::vector<rt::Ref<OrbLayer>>{one} : std::vector<rt::Ref<OrbLayer>>{};
}

rt::Ref<OrbKeyFrame> OrbSymbol::getFrameLabel(const std::string& label, const rt::Value& layer) const {
    for (const rt::Ref<OrbLayer>& each : searched(layer))
        if (rt::Ref<OrbKeyFrame> found = each->getLabel(label)) return found;
    atlasError("The frame label \"" + label + "\" does not exist! maybe you misspelled it?");
    return nullptr;
}

std::vector<rt::Ref<OrbKeyFrame>> OrbSymbol::getFrameLabels(const rt::Value& layer) const {
    std::vector<rt::Ref<OrbKeyFrame>> labels;
    for (const rt::Ref<OrbLayer>& each : searched(layer))
        for (const auto& entry : each->_labels) labels.push_back(entry.second);
    std::stable_sort(labels.begin(), labels.end(), [](const auto& l, const auto& r) { return l->index < r->index; });
    return labels;
}

bool OrbSymbol::addCallbackTo(const std::string& label, const rt::Value& callback, const rt::Value& layer) {
    const rt::Ref<OrbKeyFrame> keyframe = getFrameLabel(label, layer);
    if (!keyframe) return false;
    for (const rt::Value& existing : keyframe->callbacks->items)
        if (existing == callback) {
            atlasError("this callback already exists!");
            return false;
        }
    return keyframe->addCallback(callback);
}

bool OrbSymbol::removeCallbackFrom(const std::string& label, const rt::Value& callback, const rt::Value& layer) {
    const rt::Ref<OrbKeyFrame> keyframe = getFrameLabel(label, layer);
    if (!keyframe) return false;
    std::vector<rt::Value>& list = keyframe->callbacks->items;
    rt::Value target = callback;
    if (callback.isInt()) target = keyframe->callbacks->get(callback.rawInt());
    const auto found = target.isNull() ? list.end() : std::find(list.begin(), list.end(), target);
    if (found == list.end()) {
        atlasError("this callback doesn't exist!");
        return false;
    }
    list.erase(found);
    return true;
}

void OrbSymbol::fireCallbacks(int32_t frame) {
    for (const rt::Ref<OrbLayer>& layer : timeline->getList())
        for (const auto& entry : layer->_labels)
            if (entry.second->index == frame) entry.second->fireCallbacks();
    if (!onCallback.isNull()) rt::callValue(onCallback);
}

void OrbSymbol::updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary) {
    timeline->updateRender(elapsed, frame, dictionary);
}

void OrbSymbol::destroy() {
    name.clear();
    timeline->destroy();
}

RT_REFLECT(OrbSymbol, "orbanimate.animate.OrbSymbol", rt::Object) {
    r.construct([](rt::Args a) {
        return rt::make<OrbSymbol>(a.str(0), rt::Ref<OrbTimeline>(a.value(1).as<OrbTimeline>()));
    });
    r.field("timeline", &OrbSymbol::timeline);
    r.field("name", &OrbSymbol::name);
    r.property("length", &OrbSymbol::get_length);
    r.field("_curFrame", &OrbSymbol::_curFrame);
    r.field("onCallback", &OrbSymbol::onCallback);
    r.method("addCallbackTo", &OrbSymbol::addCallbackTo);
    r.method("removeCallbackFrom", &OrbSymbol::removeCallbackFrom);
    r.method("fireCallbacks", &OrbSymbol::fireCallbacks);
    r.method("destroy", &OrbSymbol::destroy);
}
