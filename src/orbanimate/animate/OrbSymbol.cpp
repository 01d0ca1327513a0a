/*
 * Answers queries about one timeline by walking its layers from the front. The label queries
 * narrow the layers through `searched`; the callback edits start from `getFrameLabel`, which
 * reports a miss itself, so they just return when it gives null. The element queries ask each
 * layer for the keyframe covering a frame and treat the elements found as one running sequence.
 * Rendering is handed to the timeline, and the reflection block fills in the current frame where a
 * script names none.
 */
#include "orbanimate/animate/OrbSymbol.h"

#include <algorithm>

#include "orbanimate/AtlasLog.h"
#include "runtime/Function.h"
#include "runtime/Maps.h"

// A null timeline is replaced by an empty one, so a new symbol has a timeline to query. The back
// link set here is weak, so the two objects do not keep each other alive.
OrbSymbol::OrbSymbol(std::string symbolName, rt::Ref<OrbTimeline> symbolTimeline)
    : timeline(symbolTimeline ? symbolTimeline : rt::make<OrbTimeline>()), name(std::move(symbolName)) {
    timeline->_parent = this;
}

// Null selects the whole list, while a position or name yields one layer or an empty list. Callers
// can therefore loop over the result without treating a missing layer as a special case.
std::vector<rt::Ref<OrbLayer>> OrbSymbol::searched(const rt::Value& layer) const {
    if (layer.isNull()) return timeline->getList();
    rt::Ref<OrbLayer> one = timeline->select(layer);
    return one ? std::vector<rt::Ref<OrbLayer>>{one} : std::vector<rt::Ref<OrbLayer>>{};
}

// The first match wins: with a null layer and the label present on layers 1 and 2, the keyframe of
// layer 1 is returned.
rt::Ref<OrbKeyFrame> OrbSymbol::getFrameLabel(const std::string& label, const rt::Value& layer) const {
    for (const rt::Ref<OrbLayer>& each : searched(layer))
        if (rt::Ref<OrbKeyFrame> found = each->getLabel(label)) return found;
    atlasError("The frame label \"" + label + "\" does not exist! maybe you misspelled it?");
    return nullptr;
}

std::vector<rt::Ref<OrbKeyFrame>> OrbSymbol::getFrameLabels(const rt::Value& layer) const {
    std::vector<rt::Ref<OrbKeyFrame>> labels;
    for (const rt::Ref<OrbLayer>& each : searched(layer))
        each->forEachLabel([&](OrbKeyFrame& keyframe) { labels.emplace_back(&keyframe); });
    // The sort is stable, so labels sharing an index stay in layer order. With labels at 10 and 0
    // on the front layer and one at 0 behind it, the result is front 0, back 0, front 10.
    std::stable_sort(labels.begin(), labels.end(), [](const auto& l, const auto& r) { return l->index < r->index; });
    return labels;
}

std::vector<std::string> OrbSymbol::getFrameLabelNames(const rt::Value& layer) const {
    std::vector<std::string> names;
    for (const rt::Ref<OrbKeyFrame>& keyframe : getFrameLabels(layer)) names.push_back(keyframe->name.value_or(""));
    return names;
}

// The label's keyframe must lie on the selected layer, otherwise the result is null. For keyframes
// named intro, unnamed, intro, loop, a search from "intro" passes over the unnamed one and the
// repeat and returns loop.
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

// False means either that the label is missing or that an equal callback is already listed; both
// cases are reported, and the list stays as it was.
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
    auto& list = keyframe->callbacks->items;
    rt::Value target = callback;
    // An integer is a position in the list, so it is first turned into the callback stored there;
    // the search below then works the same way for both kinds of argument.
    if (callback.isInt()) target = keyframe->callbacks->get(callback.rawInt());
    // A null target counts as not found, so it never erases an entry.
    const auto found = target.isNull() ? list.end() : std::find(list.begin(), list.end(), target);
    if (found == list.end()) {
        atlasError("this callback doesn't exist!");
        return false;
    }
    list.erase(found);
    return true;
}

// True tells that the label exists, not that it had callbacks to remove.
bool OrbSymbol::removeAllCallbacksFrom(const std::string& label, const rt::Value& layer) {
    const rt::Ref<OrbKeyFrame> keyframe = getFrameLabel(label, layer);
    if (!keyframe) return false;
    keyframe->removeCallbacks();
    return true;
}

// Only a missing label is reported here; a callback that is not in the list quietly gives null,
// which lets a script use this as a test.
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
        // The index becomes relative to the next layer. With 3 elements on the front layer and 2
        // on the second, index 4 becomes 1 and picks the second layer's last element. Layers
        // without a keyframe at the frame take up no positions.
        index -= count;
    }
    return nullptr;
}

// The inverse of `getElement` for the same frame: positions run on across layers, and -1 means the
// element is not shown there.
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
                    // Overwriting the slot keeps the positions of all other elements. The new
                    // element must also point to this keyframe, and the keyframe is marked dirty
                    // because its content changed.
                    each = newElement;
                    newElement->_parent = keyframe.get();
                    keyframe->_renderDirty = true;
                    // Only the first match is replaced. Leaving here also skips the report below,
                    // which is reached when nothing matched or an argument was null.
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
        // Elements without symbol data cannot match and are passed over before their names are
        // read.
        for (const rt::Ref<OrbElement>& element : keyframe->getList())
            if (element->symbol && (element->symbol->name == name || element->symbol->instance == name)) return element;
    }
    return nullptr;
}

void OrbSymbol::fireCallbacks(int32_t frame) {
    for (const rt::Ref<OrbLayer>& layer : timeline->getList())
        layer->forEachLabel([frame](OrbKeyFrame& keyframe) {
            // A label fires on its first frame only: one starting at 5 and lasting through 9 fires
            // for 5 and not for 6.
            if (keyframe.index == frame) keyframe.fireCallbacks();
        });
    // Runs after the label callbacks, and also when no label begins on this frame.
    if (!onCallback.isNull()) rt::callValue(onCallback);
}

void OrbSymbol::updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary) {
    timeline->updateRender(elapsed, frame, dictionary);
}

// The timeline object stays in place but loses its layers, so the length reads 0 afterwards.
void OrbSymbol::destroy() {
    name.clear();
    if (timeline) timeline->destroy();
}

// The plain pointer holds no reference of its own; wrap it in a `rt::Ref` to keep the symbol
// beyond a change of the map.
OrbSymbol* symbolIn(const OrbSymbolMap& dictionary, const std::string& name) {
    return dictionary.get(name).as<OrbSymbol>();
}

// The reference points into the map held by `value`, so that value must outlive its use. The empty
// fallback is one shared object, which is why the result is const.
const OrbSymbolMap& symbolMapOf(const rt::Value& value) {
    static const rt::Ref<rt::StringMap> none = rt::make<rt::StringMap>();
    const rt::StringMap* map = value.asStringMap();
    return map ? *map : *none;
}

namespace {

// The frame a query names, or the symbol's current frame when it names none.
int32_t frameOr(const OrbSymbol* symbol, const rt::Value& frame) {
    // Only null falls back: passing 0 while `_curFrame` is 12 queries frame 0.
    return frame.isNull() ? symbol->_curFrame : frame.toInt();
}

}  // namespace

RT_REFLECT(OrbSymbol, "orbanimate.animate.OrbSymbol", rt::Object) {
    r.construct([](rt::Args a) {
        // A second argument that is not a timeline becomes null here, and the constructor then
        // supplies an empty one.
        return rt::make<OrbSymbol>(a.str(0), rt::Ref<OrbTimeline>(a.value(1).as<OrbTimeline>()));
    });
    r.field("filterPool", &OrbSymbol::filterPool);
    r.field("_sprite", &OrbSymbol::_sprite);
    r.field("_checking", &OrbSymbol::_checking);
    r.field("activeCount", &OrbSymbol::activeCount);
    r.field("_sprites", &OrbSymbol::_sprites);
    r.field("timeline", &OrbSymbol::timeline);
    r.property("length", &OrbSymbol::get_length);
    r.field("name", &OrbSymbol::name);
    r.field("labels", &OrbSymbol::labels);
    r.functionField("onCallback", &OrbSymbol::onCallback);
    r.property("layers", &OrbSymbol::get_layers);
    r.property("curFrame", &OrbSymbol::get_curFrame, &OrbSymbol::set_curFrame);
    r.field("_curFrame", &OrbSymbol::_curFrame);
    r.field("_tick", &OrbSymbol::_tick);
    r.method("getFrameLabel", &OrbSymbol::getFrameLabel, {rt::Value()});
    r.method("getFrameLabels", &OrbSymbol::getFrameLabels, {rt::Value()});
    r.method("getFrameLabelNames", &OrbSymbol::getFrameLabelNames, {rt::Value()});
    r.method("getNextToFrameLabel", &OrbSymbol::getNextToFrameLabel, {rt::Value(0)});
    r.method("addCallbackTo", &OrbSymbol::addCallbackTo, {rt::Value()});
    r.method("removeCallbackFrom", &OrbSymbol::removeCallbackFrom, {rt::Value()});
    r.method("removeAllCallbacksFrom", &OrbSymbol::removeAllCallbacksFrom, {rt::Value(), rt::Value()});
    r.method("getCallbackFrom", &OrbSymbol::getCallbackFrom, {rt::Value(), rt::Value(), rt::Value()});
    r.method("fireCallbacks", [](OrbSymbol* s, rt::Value frame) { s->fireCallbacks(frameOr(s, frame)); }, {rt::Value()});
    r.method(
        "getElement", [](OrbSymbol* s, int32_t index, rt::Value frame) { return s->getElement(index, frameOr(s, frame)); },
        {rt::Value()});
    r.method(
        "getElementIndex",
        [](OrbSymbol* s, rt::Value element, rt::Value frame) {
            return s->getElementIndex(rt::Ref<OrbElement>(element.as<OrbElement>()), frameOr(s, frame));
        },
        {rt::Value()});
    r.method(
        "getElementByName",
        [](OrbSymbol* s, std::string name, rt::Value frame, rt::Value layer) {
            return s->getElementByName(name, frameOr(s, frame), layer);
        },
        {rt::Value(), rt::Value()});
    r.method(
        "swapElements",
        [](OrbSymbol* self, const rt::Value& oldElement, const rt::Value& newElement, const rt::Value&) {
            // Arguments that are not elements become null and end in the report of `swapElements`.
            // The last script argument is accepted and ignored.
            self->swapElements(rt::Ref<OrbElement>(oldElement.as<OrbElement>()),
                               rt::Ref<OrbElement>(newElement.as<OrbElement>()));
        },
        {rt::Value(), rt::Value(), rt::Value()});
    r.method("hideLayer", &OrbSymbol::hideLayer);
    r.method("showLayer", &OrbSymbol::showLayer);
    r.method(
        "updateRender",
        [](OrbSymbol* s, double elapsed, int32_t frame, rt::Value dictionary, rt::Value) {
            s->updateRender(elapsed, frame, symbolMapOf(dictionary));
        },
        {rt::Value(false)});
    r.method("destroy", &OrbSymbol::destroy);
}
