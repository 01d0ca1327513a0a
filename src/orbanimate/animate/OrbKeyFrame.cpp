/*
 * Holds the elements, effects and callbacks of one span of frames and passes render updates down
 * to the elements. The setters do more than store: while the keyframe is linked to a layer, a new
 * index, duration or name calls back into that layer, which may change this keyframe or its
 * neighbours in turn. updateRender() first lets update() mark the cached rendering dirty, then
 * gives the elements the frame counted from the keyframe's own start.
 */
#include "orbanimate/animate/OrbKeyFrame.h"

#include <algorithm>
#include <string>

#include "orbanimate/AtlasLog.h"
#include "orbanimate/animate/OrbLayer.h"
#include "orbanimate/animate/OrbSymbol.h"
#include "orbanimate/data/AnimationRecords.h"
#include "platform/filters/BitmapFilter.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Numbers.h"

using namespace orbanimate::data;

// There is no layer yet, so the setters just store; set_duration() still raises a duration below 1
// to 1.
OrbKeyFrame::OrbKeyFrame(int32_t index, int32_t duration, std::optional<std::string> name) {
    set_index(index);
    set_duration(duration);
    set_name(std::move(name));
}

rt::Ref<OrbKeyFrame> OrbKeyFrame::fromJSON(const rt::Value& record) {
    if (record.isNull()) return nullptr;
    // Durations have no lower check because the constructor turns 0 or a negative one into 1. A
    // rejected record yields null, which OrbLayer::add() skips.
    const int32_t index = Frame::get_I(record), duration = Frame::get_DU(record);
    if (index < -MAX_FILE_FRAMES || index > MAX_FILE_FRAMES || duration > MAX_FILE_FRAMES) {
        atlasError("Keyframe at " + std::to_string(index) + " lasting " + std::to_string(duration) +
                   " frames is out of range");
        return nullptr;
    }
    auto keyframe = rt::make<OrbKeyFrame>(index, duration, Frame::get_N(record));
    keyframe->set_colorEffect(AnimationData::fromColorJson(Frame::get_C(record)));
    if (rt::Ref<rt::Array> elements = Frame::get_E(record))
        for (const rt::Value& element : elements->items) keyframe->add(OrbElement::fromJSON(element));
    keyframe->set_filters(AnimationData::fromFilterJson(Frame::get_F(record)));
    return keyframe;
}

// Moves the keyframe by taking it out of the layer and adding it again, so that add() fits it in
// at the new index and may lengthen it. `self` keeps the object alive between the two calls, when
// the list may have held the last reference.
int32_t OrbKeyFrame::set_index(int32_t value) {
    index = value;
    if (_parent) {
        rt::Ref<OrbKeyFrame> self(this);
        OrbLayer* layer = _parent;
        layer->remove(self);
        layer->add(self);
    }
    return index;
}

// The follower is looked up with the new duration already stored. With index 0 and a duration
// going from 5 to 8, frame 8 is looked up, and a keyframe found there that started at 5 is moved
// by 3 to 8. The value returned is the one passed in, even where 1 was stored instead.
int32_t OrbKeyFrame::set_duration(int32_t value) {
    const int32_t old = duration;
    duration = std::max(value, 1);
    if (_parent) {
        if (rt::Ref<OrbKeyFrame> next = _parent->get(index + duration); next && next.get() != this)
            next->set_index(next->index + (duration - old));
    }
    return value;
}

std::optional<std::string> OrbKeyFrame::set_name(std::optional<std::string> value) {
    // Runs before the name is overwritten, because the layer needs the old one to drop its label.
    if (_parent) _parent->relabel(this, name, value);
    name = value;
    return value;
}

// `_tFrame` is looked up once, at this call, and is null for the last keyframe. Without a layer it
// stays as it was.
bool OrbKeyFrame::set_classicTween(bool value) {
    classicTween = value;
    if (!_parent) return value;
    _tFrame = nullptr;
    const std::vector<rt::Ref<OrbKeyFrame>>& keyframes = _parent->_keyframes;
    const auto self = std::find(keyframes.begin(), keyframes.end(), rt::Ref<OrbKeyFrame>(this));
    if (value && self != keyframes.end() && self + 1 != keyframes.end()) _tFrame = *(self + 1);
    return value;
}

rt::Ref<rt::Array> OrbKeyFrame::set_filters(rt::Ref<rt::Array> value) {
    _renderDirty = true;
    if (value && value->length() > 0) _cacheAsBitmap = true;
    filters = value;
    return value;
}

void OrbKeyFrame::add(rt::Ref<OrbElement> element) {
    if (!element) return;
    element->_parent = this;
    _elements.push_back(element);
}

rt::Ref<OrbElement> OrbKeyFrame::remove(const rt::Ref<OrbElement>& element) {
    if (!element) return nullptr;
    const auto found = std::find(_elements.begin(), _elements.end(), element);
    if (found == _elements.end()) {
        atlasError("this element doesn't exist!");
        return nullptr;
    }
    _elements.erase(found);
    return element;
}

// The element vector is copied, but the elements in it are shared and their parent link is not
// changed. `callbacks` is one array for both keyframes, so a callback added to either fires for
// both until removeCallbacks() gives one a new list.
rt::Ref<OrbKeyFrame> OrbKeyFrame::clone() const {
    auto copy = rt::make<OrbKeyFrame>(index, duration, name);
    copy->_elements = _elements;
    copy->colorEffect = colorEffect;
    copy->callbacks = callbacks;
    return copy;
}

bool OrbKeyFrame::addCallback(const rt::Value& callback) {
    if (callback.isNull()) {
        atlasError("this callback is null!");
        return false;
    }
    callbacks->items.push_back(callback);
    return true;
}

// Index 3 with duration 4 gives 3, 4, 5, 6. The limit is lower than MAX_FILE_FRAMES, so a keyframe
// accepted from a file can still be refused here.
std::vector<int32_t> OrbKeyFrame::getFrameIndices() const {
    // A duration a script set beyond any animation (hours of frames) would ask for a list larger
    // than memory.
    constexpr int32_t kLongest = 1 << 20;
    if (duration > kLongest) throw rt::Error(rt::Value("Key frame too long: " + std::to_string(duration) + " frames"));
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < duration; ++i) frames.push_back(rt::wrapAdd(index, i));
    return frames;
}

void OrbKeyFrame::fireCallbacks() {
    rt::callEach(callbacks);
}

// One changed filter is enough, so the scan stops there. The filter's own flag is read, not reset.
void OrbKeyFrame::update(int32_t) {
    if (filters && !_renderDirty)
        for (const rt::Value& filter : filters->items)
            if (auto* f = filter.as<platform::BitmapFilter>(); f && f->renderDirty) {
                _renderDirty = true;
                break;
            }
}

void OrbKeyFrame::updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary) {
    // A keyframe at index 10 drawn for frame 13 hands 3 to its elements.
    const int32_t within = rt::wrapSub(frame, index);
    update(within);
    for (const rt::Ref<OrbElement>& element : _elements) element->updateRender(elapsed, within, dictionary);
}

std::string OrbKeyFrame::toString() const {
    return "{index: " + std::to_string(index) + ", duration: " + std::to_string(duration) + "}";
}

void OrbKeyFrame::destroy() {
    // Unlinking comes first: with `_parent` set, the setters below would add this keyframe to the
    // layer again. The duration ends as 1, not 0.
    _parent = nullptr;
    set_name(std::nullopt);
    set_index(0);
    set_duration(0);
    callbacks = nullptr;
    colorEffect = nullptr;
    _tFrame = nullptr;
    for (const rt::Ref<OrbElement>& element : _elements) element->destroy();
}

RT_REFLECT(OrbKeyFrame, "orbanimate.animate.OrbKeyFrame", rt::Object) {
    r.construct([](rt::Args a) {
        auto keyframe = rt::make<OrbKeyFrame>(a.integer(0), a.integer(1, 1),
                                              a.has(4) ? std::optional<std::string>(a.str(4)) : std::nullopt);
        if (const rt::Array* elements = a.value(2).asArray())
            for (const rt::Value& entry : elements->items)
                if (auto* element = entry.as<OrbElement>()) keyframe->_elements.emplace_back(element);
        keyframe->set_colorEffect(a.value(3));
        return keyframe;
    });
    r.staticMethod("fromJSON", &OrbKeyFrame::fromJSON);
    r.property("name", &OrbKeyFrame::name, nullptr, &OrbKeyFrame::set_name);
    r.field("_filterFrame", &OrbKeyFrame::_filterFrame);
    r.property("classicTween", &OrbKeyFrame::classicTween, nullptr, &OrbKeyFrame::set_classicTween);
    r.field("_tFrame", &OrbKeyFrame::_tFrame);
    r.field("_bitmapMatrix", &OrbKeyFrame::_bitmapMatrix);
    r.field("callbacks", &OrbKeyFrame::callbacks);
    r.field("_parent", &OrbKeyFrame::_parent);
    r.property("index", &OrbKeyFrame::index, nullptr, &OrbKeyFrame::set_index);
    r.property("duration", &OrbKeyFrame::duration, nullptr, &OrbKeyFrame::set_duration);
    r.property("colorEffect", &OrbKeyFrame::colorEffect, nullptr,
               [](OrbKeyFrame* k, rt::Value v) { return k->set_colorEffect(v); });
    r.field("_elements", &OrbKeyFrame::_elements);
    r.field("_renderDirty", &OrbKeyFrame::_renderDirty);
    r.field("_cacheAsBitmap", &OrbKeyFrame::_cacheAsBitmap);
    r.field("_ff", &OrbKeyFrame::_ff);
    r.field("clTMat", &OrbKeyFrame::clTMat);
    r.property("filters", &OrbKeyFrame::filters, nullptr, &OrbKeyFrame::set_filters);
    r.field("_curFrame", &OrbKeyFrame::_curFrame);
    // add(item): an element joins the keyframe; anything else is a callback.
    r.method("add", [](OrbKeyFrame* k, rt::Value item) {
        if (auto* element = item.as<OrbElement>()) k->add(rt::Ref<OrbElement>(element));
        else if (!k->addCallback(item)) return rt::Value();
        return item;
    });
    r.method("get", [](OrbKeyFrame* k, rt::Value at) {
        // Comparing as a double keeps NaN and huge values out of the cast; 1.7 gives element 1.
        const double i = at.toFloat();
        return i >= 0 && i < static_cast<double>(k->_elements.size()) ? k->_elements[static_cast<size_t>(i)] : nullptr;
    });
    r.method("clone", &OrbKeyFrame::clone);
    r.method("update", &OrbKeyFrame::update);
    r.method("remove", [](OrbKeyFrame* k, rt::Value item) {
        if (item.isNull()) return rt::Value();
        if (auto* element = item.as<OrbElement>()) return rt::Value(k->remove(rt::Ref<OrbElement>(element)));
        // Anything that is not an element is looked for among the callbacks, and the first equal
        // one goes.
        auto& list = k->callbacks->items;
        const auto found = std::find(list.begin(), list.end(), item);
        if (found == list.end()) {
            atlasError("this callback doesn't exist!");
            return rt::Value();
        }
        list.erase(found);
        return item;
    });
    r.method("destroy", &OrbKeyFrame::destroy);
    r.method("getList", [](OrbKeyFrame* k) { return k->getList(); });
    r.method("toString", &OrbKeyFrame::toString);
    r.method("updateRender", [](OrbKeyFrame* k, double elapsed, int32_t frame, rt::Value dictionary) {
        k->updateRender(elapsed, frame, symbolMapOf(dictionary));
    });
    r.method("fireCallbacks", &OrbKeyFrame::fireCallbacks);
    r.method("getFrameIndices", &OrbKeyFrame::getFrameIndices);
    r.method("removeCallbacks", &OrbKeyFrame::removeCallbacks);
}
