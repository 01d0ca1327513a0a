#include "orbanimate/animate/OrbSymbol.h"

#include <algorithm>

#include "orbanimate/AtlasLog.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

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

std::vector<std::string> OrbSymbol::getFrameLabelNames(const rt::Value& layer) const {
    std::vector<std::string> names;
    for (const rt::Ref<OrbKeyFrame>& keyframe : getFrameLabels(layer)) names.push_back(keyframe->name.value_or(""));
    return names;
}

rt::Ref<OrbKeyFrame> OrbSymbol::getNextToFrameLabel(const std::string& label, const rt::Value& layer) const {
    const rt::Ref<OrbKeyFrame> start = getFrameLabel(label, layer);
    const rt::Ref<OrbLayer> searchedLayer = timeline->select(layer);
    if (!start || !searchedLayer) return nullptr;
    const std::vector<rt::Ref<OrbKeyFrame>>& keyframes = searchedLayer->_keyframes;
    auto at = std::find(keyframes.begin(), keyframes.end(), start);
    if (at == keyframes.end()) return nullptr;
    for (++at; at != keyframes.end(); ++at)
        if ((*at)->name && (*at)->name != start->name) return *at;
    return nullptr;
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

bool OrbSymbol::removeAllCallbacksFrom(const std::string& label, const rt::Value& layer) {
    const rt::Ref<OrbKeyFrame> keyframe = getFrameLabel(label, layer);
    if (!keyframe) return false;
    keyframe->removeCallbacks();
    return true;
}

rt::Value OrbSymbol::getCallbackFrom(const std::string& label, const rt::Value& callback,
                                     const rt::Value& layer) const {
    const rt::Ref<OrbKeyFrame> keyframe = getFrameLabel(label, layer);
    if (!keyframe) return rt::Value();
    if (callback.isInt()) return keyframe->callbacks->get(callback.rawInt());
    for (const rt::Value& existing : keyframe->callbacks->items)
        if (existing == callback) return existing;
    return rt::Value();
}

rt::Ref<OrbElement> OrbSymbol::getElement(int32_t index, int32_t frame) const {
    if (index < 0) return nullptr;
    for (const rt::Ref<OrbLayer>& layer : timeline->getList()) {
        const rt::Ref<OrbKeyFrame> keyframe = layer->get(frame);
        if (!keyframe) continue;
        const int32_t count = static_cast<int32_t>(keyframe->getList().size());
        if (index < count) return keyframe->getList()[static_cast<size_t>(index)];
        index -= count;
    }
    return nullptr;
}

int32_t OrbSymbol::getElementIndex(const rt::Ref<OrbElement>& element, int32_t frame) const {
    int32_t position = 0;
    for (const rt::Ref<OrbLayer>& layer : timeline->getList()) {
        const rt::Ref<OrbKeyFrame> keyframe = layer->get(frame);
        if (!keyframe) continue;
        for (const rt::Ref<OrbElement>& each : keyframe->getList()) {
            if (each == element) return position;
            ++position;
        }
    }
    return -1;
}

void OrbSymbol::swapElements(const rt::Ref<OrbElement>& oldElement, const rt::Ref<OrbElement>& newElement) {
    if (oldElement && newElement)
        for (const rt::Ref<OrbLayer>& layer : timeline->getList()) {
            const rt::Ref<OrbKeyFrame> keyframe = layer->get(_curFrame);
            if (!keyframe) continue;
            for (rt::Ref<OrbElement>& each : keyframe->_elements)
                if (each == oldElement) {
                    each = newElement;
                    newElement->_parent = keyframe.get();
                    keyframe->_renderDirty = true;
                    return;
                }
        }
    atlasError("oldElement doesnt exist in this symbol!");
}

rt::Ref<OrbElement> OrbSymbol::getElementByName(const std::string& name, int32_t frame,
                                                const rt::Value& layer) const {
    for (const rt::Ref<OrbLayer>& each : searched(layer)) {
        const rt::Ref<OrbKeyFrame> keyframe = each->get(frame);
        if (!keyframe) continue;
        for (const rt::Ref<OrbElement>& element : keyframe->getList())
            if (element->symbol && (element->symbol->name == name || element->symbol->instance == name)) return element;
    }
    return nullptr;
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

rt::Value symbolMapToValue(const OrbSymbolMap& dictionary) {
    auto map = rt::make<rt::StringMap>();
    for (const auto& [name, symbol] : dictionary) map->set(name, rt::Value(symbol));
    return rt::Value(map);
}

OrbSymbolMap symbolMapOf(const rt::Value& value) {
    OrbSymbolMap dictionary;
    if (const rt::StringMap* map = value.asStringMap())
        for (const auto& [name, entry] : map->entries())
            if (auto* symbol = entry.as<OrbSymbol>()) dictionary[name] = rt::Ref<OrbSymbol>(symbol);
    return dictionary;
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
    r.method("removeAllCallbacksFrom", &OrbSymbol::removeAllCallbacksFrom, {rt::Value(), rt::Value()});
    r.method("getCallbackFrom", &OrbSymbol::getCallbackFrom, {rt::Value(), rt::Value(), rt::Value()});
    r.method("getElement", &OrbSymbol::getElement);
    r.method("getElementIndex", &OrbSymbol::getElementIndex);
    r.method(
        "swapElements",
        [](OrbSymbol* self, const rt::Value& oldElement, const rt::Value& newElement, const rt::Value&) {
            self->swapElements(rt::Ref<OrbElement>(oldElement.as<OrbElement>()),
                               rt::Ref<OrbElement>(newElement.as<OrbElement>()));
        },
        {rt::Value(), rt::Value(), rt::Value()});
    r.method("getElementByName", &OrbSymbol::getElementByName, {rt::Value(), rt::Value(), rt::Value()});
    r.method("hideLayer", &OrbSymbol::hideLayer);
    r.method("showLayer", &OrbSymbol::showLayer);
    r.method("destroy", &OrbSymbol::destroy);
}
