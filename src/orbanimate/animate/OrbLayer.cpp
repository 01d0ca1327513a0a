/*
 * Keeps a layer's keyframes as a list ordered by index, finds the one covering a frame and follows
 * it during playback. Loading feeds the frame records to add(), which splits, stretches or
 * replaces the keyframe already covering the new index. Keyframe setters call back into get(),
 * add() and remove(), so the list can change in the middle of an edit. On drawing, updateRender()
 * selects the current keyframe, takes over the dirty mark of a clipping layer and then hands the
 * frame down.
 */
#include "orbanimate/animate/OrbLayer.h"

#include <algorithm>
#include <cstdlib>

#include "orbanimate/animate/OrbSymbol.h"
#include "orbanimate/animate/OrbTimeline.h"
#include "orbanimate/data/AnimationRecords.h"
#include "runtime/Function.h"

using namespace orbanimate::data;

// Given keyframes are stored as they are, without the placing, labels and layer link that add()
// provides, so they must already be in order.
OrbLayer::OrbLayer(std::optional<std::string> layerName, std::vector<rt::Ref<OrbKeyFrame>> keyframes)
    : OrbObject(0, 0, 0, 0), name(std::move(layerName)), _keyframes(std::move(keyframes)) {
    set_visible(true);
}

// The layer right before this one in its timeline's list: the clipper of a clipped layer.
static OrbLayer* layerBefore(const OrbLayer& layer) {
    if (!layer._parent) return nullptr;
    const std::vector<rt::Ref<OrbLayer>>& list = layer._parent->getList();
    const auto at = std::find(list.begin(), list.end(), rt::Ref<OrbLayer>(const_cast<OrbLayer*>(&layer)));
    return at == list.end() || at == list.begin() ? nullptr : (at - 1)->get();
}

void OrbLayer::set_type(const LayerType& value) {
    // Undoes what _get() does to the clipper: a layer that was clipped lets the one before it be
    // drawn again. This has to look at the old type, so it runs before the assignment.
    if (type.kind == LayerType::Clipped)
        if (OrbLayer* clipper = layerBefore(*this); clipper && clipper->type.kind == LayerType::Clipper)
            clipper->_renderable = true;
    type = value;
}

void OrbLayer::set__parent(OrbTimeline* timeline) {
    _parent = timeline;
    rename();
}

// If the timeline already has "arm", the layer becomes "arm copy". When the resulting text is
// empty, the current name stays.
void OrbLayer::rename(const std::string& newName) {
    _correctClip = false;
    std::string taken = newName;
    if (_parent && _parent->get(taken)) taken += " copy";
    if (!taken.empty()) name = taken;
}

rt::Ref<OrbLayer> OrbLayer::fromJSON(const rt::Value& record) {
    if (record.isNull()) return nullptr;
    auto layer = rt::make<OrbLayer>(Layers::get_LN(record));
    // The clipper mark wins when a record also names a clipper of its own.
    if (Layers::get_LT(record)) {
        layer->set_type({LayerType::Clipper, {}});
    } else if (const std::optional<std::string> clipper = Layers::get_Clpb(record)) {
        layer->set_type({LayerType::Clipped, *clipper});
    }
    if (rt::Ref<rt::Array> frames = Layers::get_FR(record))
        for (const rt::Value& frame : frames->items) layer->add(OrbKeyFrame::fromJSON(frame));
    return layer;
}

// One past the last frame: a last keyframe at 10 lasting 5 gives 15.
int32_t OrbLayer::get_length() const {
    return _keyframes.empty() ? 0 : _keyframes.back()->index + _keyframes.back()->duration;
}

// Takes the first keyframe that ends after the frame, which is right only while the list is in
// order. With keyframes at 0 and 5 lasting 5 each, frame 5 skips the first (5 is not above 5) and
// gives the second. Negative frames count as 0; a frame equal to the length gives null.
rt::Ref<OrbKeyFrame> OrbLayer::get(int32_t frame) const {
    frame = std::max(frame, 0);
    if (frame > get_length()) return nullptr;
    for (const rt::Ref<OrbKeyFrame>& keyframe : _keyframes)
        if (keyframe->index + keyframe->duration > frame) return keyframe;
    return nullptr;
}

rt::StringMap& OrbLayer::labels() {
    if (!_labels) _labels = rt::make<rt::StringMap>();
    return *_labels;
}

rt::Ref<OrbKeyFrame> OrbLayer::getLabel(const std::string& label) const {
    return _labels ? rt::Ref<OrbKeyFrame>(_labels->get(label).as<OrbKeyFrame>()) : nullptr;
}

// With `flag` set, the lookup also hides the clipper right before a clipped layer. A string is
// taken as a label even if it spells a number.
rt::Ref<OrbKeyFrame> OrbLayer::_get(const rt::Value& frame, bool flag) {
    if (flag && type.kind == LayerType::Clipped)
        if (OrbLayer* clipper = layerBefore(*this); clipper && clipper->type.kind == LayerType::Clipper)
            clipper->_renderable = false;
    if (frame.isString()) return getLabel(frame.toString());
    return get(frame.toInt());
}

rt::Ref<OrbKeyFrame> OrbLayer::add(rt::Ref<OrbKeyFrame> keyframe) {
    if (!keyframe) return nullptr;
    if (keyframe->name) labels().set(*keyframe->name, rt::Value(keyframe));
    const int32_t length = get_length();
    // Clamping to the last frame makes the last keyframe the covering one for an index beyond the
    // end, so it gets stretched up to the new one. In an empty layer, a keyframe at 5 lasting 3
    // first gets a blank one at 0, which is then stretched to 5 frames.
    rt::Ref<OrbKeyFrame> covering = get(std::min(std::max(keyframe->index, 0), length - 1));
    if (length == 0) {
        covering = rt::make<OrbKeyFrame>(0, 1);
        _keyframes.push_back(covering);
    }
    const auto position = std::find(_keyframes.begin(), _keyframes.end(), covering);
    if (keyframe->index == covering->index) {
        // The new keyframe takes over the whole span: lasting 1 and replacing one of 10, it lasts
        // 1 + 10 - 1 = 10.
        keyframe->set_duration(keyframe->duration + covering->duration - 1);
        *position = keyframe;
        covering->destroy();
    } else {
        // Both the old duration and the position are saved, as a number rather than an iterator,
        // because set_duration() overwrites the first and may rearrange the list. Splitting a last
        // keyframe at 0 lasting 10 with a one-frame keyframe at 4 leaves 4 frames and gives the
        // new one 1 + 5 = 6.
        const int32_t coveringDuration = covering->duration;
        const int32_t distance = std::abs(keyframe->index - covering->index);
        const size_t at = static_cast<size_t>(position - _keyframes.begin()) + 1;
        covering->set_duration(distance);
        keyframe->set_duration(keyframe->duration + std::max(0, coveringDuration - distance - 1));
        _keyframes.insert(_keyframes.begin() + static_cast<std::ptrdiff_t>(std::min(at, _keyframes.size())), keyframe);
    }
    // Linked last, so that for a keyframe new to any layer the set_duration() calls above just
    // store the length.
    keyframe->_parent = this;
    return keyframe;
}

// Takes out the list entry alone: neighbours, label and the keyframe's layer link stay, and
// OrbKeyFrame::set_index() adds it back right after.
rt::Ref<OrbKeyFrame> OrbLayer::remove(const rt::Ref<OrbKeyFrame>& keyframe) {
    const auto found = std::find(_keyframes.begin(), _keyframes.end(), keyframe);
    if (found == _keyframes.end()) return nullptr;
    _keyframes.erase(found);
    return keyframe;
}

rt::Ref<OrbKeyFrame> OrbLayer::removeFrame(int32_t frame) {
    if (frame >= get_length()) return nullptr;
    rt::Ref<OrbKeyFrame> covering = get(frame);
    if (!covering) return nullptr;
    if (covering->duration > 1)
        covering->set_duration(covering->duration - 1);
    else
        _keyframes.erase(std::find(_keyframes.begin(), _keyframes.end(), covering));
    return covering;
}

void OrbLayer::relabel(OrbKeyFrame* keyframe, const std::optional<std::string>& from,
                       const std::optional<std::string>& to) {
    // The label is dropped only if it still points to this keyframe, since another one may have
    // taken the same name.
    if (from && _labels && _labels->get(*from).as<OrbKeyFrame>() == keyframe) _labels->remove(*from);
    if (to) labels().set(*to, rt::Value(keyframe));
}

// Leaving the layer's range and the first selection do not call `onFrameUpdate`; later changes of
// keyframe do.
void OrbLayer::_setCurFrame(int32_t frame) {
    const int32_t length = get_length();
    if (length == 0 || frame > length) {
        _currFrame = nullptr;
        return;
    }
    if (!_currFrame) {
        _currFrame = get(frame);
        return;
    }
    if (frame >= _currFrame->index && frame < _currFrame->index + _currFrame->duration) return;
    auto at = std::find(_keyframes.begin(), _keyframes.end(), _currFrame);
    rt::Ref<OrbKeyFrame> found;
    if (at != _keyframes.end()) {
        if (frame >= _currFrame->index) {
            for (; at != _keyframes.end(); ++at)
                if ((*at)->index + (*at)->duration > frame) {
                    found = *at;
                    break;
                }
        } else {
            // The reverse iterator starts at the current keyframe itself and walks towards the
            // first.
            for (auto back = std::make_reverse_iterator(at + 1); back != _keyframes.rend(); ++back)
                if ((*back)->index <= frame) {
                    found = *back;
                    break;
                }
        }
    }
    // Holds the old keyframe for the callback, which runs when `_currFrame` has already changed.
    const rt::Ref<OrbKeyFrame> previous = _currFrame;
    _currFrame = found;
    if (!onFrameUpdate.isNull()) rt::callValue(onFrameUpdate, rt::Value(previous), rt::Value(found));
}

void OrbLayer::updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary) {
    OrbObject::update(elapsed);
    const rt::Ref<OrbKeyFrame> previous = _currFrame;
    _setCurFrame(frame);
    // The clipper is looked up by name once and then remembered. Marking it makes its own
    // updateRender() draw through a cached bitmap; on later calls its dirty keyframe makes this
    // one dirty too.
    if (type.kind == LayerType::Clipped && _parent) {
        if (!_clipper) {
            if (rt::Ref<OrbLayer> clipper = _parent->get(type.clipper)) {
                clipper->_correctClip = true;
                _clipper = clipper.get();
            }
        } else if (_clipper->_currFrame && _clipper->_currFrame->_renderDirty && _currFrame) {
            _currFrame->_renderDirty = true;
        }
    }
    if (!_currFrame) return;
    if (_correctClip) _currFrame->_cacheAsBitmap = true;
    // A cached picture would still show the previous keyframe.
    if (_currFrame != previous) _currFrame->_renderDirty = true;
    _currFrame->updateRender(elapsed, frame, dictionary);
}

void OrbLayer::destroy() {
    OrbObject::destroy();
    releaseCache();
    // Keyframes unlink themselves first in destroy(), so their setters do not alter this list
    // during the loop.
    for (const rt::Ref<OrbKeyFrame>& keyframe : _keyframes) keyframe->destroy();
    _keyframes.clear();
    if (_labels) _labels->clear();
    _currFrame = nullptr;
    _clipper = nullptr;
    _parent = nullptr;
}

RT_REFLECT(OrbLayer, "orbanimate.animate.OrbLayer", OrbObject) {
    r.construct([](rt::Args a) {
        std::vector<rt::Ref<OrbKeyFrame>> keyframes;
        if (const rt::Array* given = a.value(1).asArray())
            for (const rt::Value& entry : given->items)
                if (auto* keyframe = entry.as<OrbKeyFrame>()) keyframes.emplace_back(keyframe);
        return rt::make<OrbLayer>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt, std::move(keyframes));
    });
    r.staticMethod("fromJSON", &OrbLayer::fromJSON);
    r.field("_filterCamera", &OrbLayer::_filterCamera);
    r.functionField("onFrameUpdate", &OrbLayer::onFrameUpdate);
    r.field("_mcMap", &OrbLayer::_mcMap);
    r.field("_filterFrame", &OrbLayer::_filterFrame);
    r.field("_bmp1", &OrbLayer::_bmp1);
    r.field("_bmp2", &OrbLayer::_bmp2);
    r.field("_filterMatrix", &OrbLayer::_filterMatrix);
    r.field("_renderable", &OrbLayer::_renderable);
    r.property("_parent", &OrbLayer::_parent, nullptr,
               [](OrbLayer* l, rt::Value v) { l->set__parent(v.as<OrbTimeline>()); return v; });
    r.field("name", &OrbLayer::name);
    r.field("_labels", &OrbLayer::_labels);
    r.property("type", &OrbLayer::get_type,
               [](OrbLayer* l, rt::Value v) { l->set_type(LayerType::fromValue(v)); return v; });
    r.field("_keyframes", &OrbLayer::_keyframes);
    r.field("_correctClip", &OrbLayer::_correctClip);
    r.field("_clipper", &OrbLayer::_clipper);
    r.property("length", &OrbLayer::get_length);
    r.field("_currFrame", &OrbLayer::_currFrame);
    r.method("get", [](OrbLayer* l, rt::Value frame) { return l->_get(frame, false); });
    // Leaving out the flag counts as true, so the clipper is hidden.
    r.method("_get", [](OrbLayer* l, rt::Value frame, rt::Value flag) { return l->_get(frame, flag.isNull() || flag.toBool()); });
    r.method("add", &OrbLayer::add);
    // A keyframe is taken out whole, while a number removes a single frame and shortens the
    // keyframe covering it.
    r.method("remove", [](OrbLayer* l, rt::Value target) {
        if (auto* keyframe = target.as<OrbKeyFrame>()) return l->remove(rt::Ref<OrbKeyFrame>(keyframe));
        return l->removeFrame(target.toInt());
    });
    r.method("rename", [](OrbLayer* l, rt::Value to) { l->rename(to.isNull() ? std::string() : to.toString()); });
    r.method("hide", &OrbLayer::hide);
    r.method("show", &OrbLayer::show);
    r.method("_setCurFrame", &OrbLayer::_setCurFrame);
    r.method("updateRender", [](OrbLayer* l, double elapsed, int32_t frame, rt::Value dictionary) {
        l->updateRender(elapsed, frame, symbolMapOf(dictionary));
    });
    r.method("updateBitmaps", [](OrbLayer* l, const rt::Value& rect) {
        l->updateBitmaps(rt::deref(rect.as<platform::RectangleObject>()));
    });
    r.method("destroy", &OrbLayer::destroy);
}
