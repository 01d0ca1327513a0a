#include "orbanimate/animate/OrbLayer.h"

#include <algorithm>
#include <cstdlib>

#include "orbanimate/animate/OrbTimeline.h"
#include "orbanimate/data/AnimationRecords.h"

using namespace orbanimate::data;

OrbLayer::OrbLayer(std::optional<std::string> layerName) : OrbObject(0, 0, 0, 0), name(std::move(layerName)) {
    set_visible(true);
}

rt::Ref<OrbLayer> OrbLayer::fromJSON(const rt::Value& record) {
    if (record.isNull()) return nullptr;
    auto layer = rt::make<OrbLayer>(Layers::get_LN(record));
    if (Layers::get_LT(record)) {
        layer->type = {LayerType::Clipper, {}};
    } else if (const std::optional<std::string> clipper = Layers::get_Clpb(record)) {
        layer->type = {LayerType::Clipped, *clipper};
    }
    if (rt::Ref<rt::Array> frames = Layers::get_FR(record))
        for (const rt::Value& frame : frames->items) layer->add(OrbKeyFrame::fromJSON(frame));
    return layer;
}

int32_t OrbLayer::get_length() const {
    return _keyframes.empty() ? 0 : _keyframes.back()->index + _keyframes.back()->duration;
}

rt::Ref<OrbKeyFrame> OrbLayer::get(int32_t frame) const {
    frame = std::max(frame, 0);
    if (frame > get_length()) return nullptr;
    for (const rt::Ref<OrbKeyFrame>& keyframe : _keyframes)
        if (keyframe->index + keyframe->duration > frame) return keyframe;
    return nullptr;
}

rt::Ref<OrbKeyFrame> OrbLayer::getLabel(const std::string& label) const {
    const auto found = _labels.find(label);
    return found == _labels.end() ? nullptr : found->second;
}

rt::Ref<OrbKeyFrame> OrbLayer::add(rt::Ref<OrbKeyFrame> keyframe) {
    if (!keyframe) return nullptr;
    if (keyframe->name) _labels[*keyframe->name] = keyframe;
    const int32_t length = get_length();
    rt::Ref<OrbKeyFrame> covering = get(std::min(std::max(keyframe->index, 0), length - 1));
    if (length == 0) {
        covering = rt::make<OrbKeyFrame>(0, 1);
        _keyframes.push_back(covering);
    }
    const auto position = std::find(_keyframes.begin(), _keyframes.end(), covering);
    if (keyframe->index == covering->index) {
        keyframe->set_duration(keyframe->duration + covering->duration - 1);
        *position = keyframe;
        covering->destroy();
    } else {
        const int32_t coveringDuration = covering->duration;
        const int32_t distance = std::abs(keyframe->index - covering->index);
        const size_t at = static_cast<size_t>(position - _keyframes.begin()) + 1;
        covering->set_duration(distance);
        keyframe->set_duration(keyframe->duration + std::max(0, coveringDuration - distance - 1));
        _keyframes.insert(_keyframes.begin() + static_cast<std::ptrdiff_t>(std::min(at, _keyframes.size())), keyframe);
    }
    keyframe->_parent = this;
    return keyframe;
}

rt::Ref<OrbKeyFrame> OrbLayer::remove(const rt::Ref<OrbKeyFrame>& keyframe) {
    const auto found = std::find(_keyframes.begin(), _keyframes.end(), keyframe);
    if (found == _keyframes.end()) return nullptr;
    _keyframes.erase(found);
    return keyframe;
}

void OrbLayer::relabel(OrbKeyFrame* keyframe, const std::optional<std::string>& from,
                       const std::optional<std::string>& to) {
    if (from) {
        const auto found = _labels.find(*from);
        if (found != _labels.end() && found->second.get() == keyframe) _labels.erase(found);
    }
    if (to) _labels[*to] = rt::Ref<OrbKeyFrame>(keyframe);
}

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
            for (auto back = std::make_reverse_iterator(at + 1); back != _keyframes.rend(); ++back)
                if ((*back)->index <= frame) {
                    found = *back;
                    break;
                }
        }
    }
    _currFrame = found;
}

void OrbLayer::updateRender(double elapsed, int32_t frame, const OrbSymbolMap& dictionary) {
    OrbObject::update(elapsed);
    const rt::Ref<OrbKeyFrame> previous = _currFrame;
    _setCurFrame(frame);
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
    if (_currFrame != previous) _currFrame->_renderDirty = true;
    _currFrame->updateRender(elapsed, frame, dictionary);
}

void OrbLayer::destroy() {
    OrbObject::destroy();
    releaseCache();
    for (const rt::Ref<OrbKeyFrame>& keyframe : _keyframes) keyframe->destroy();
    _keyframes.clear();
    _labels.clear();
    _currFrame = nullptr;
    _clipper = nullptr;
    _parent = nullptr;
}

RT_REFLECT(OrbLayer, "orbanimate.animate.OrbLayer", OrbObject) {
    r.construct([](rt::Args a) {
        return rt::make<OrbLayer>(a.has(0) ? std::optional<std::string>(a.str(0)) : std::nullopt);
    });
    r.staticMethod("fromJSON", &OrbLayer::fromJSON);
    r.field("name", &OrbLayer::name);
    r.property("type", &OrbLayer::get_type);
    r.field("_correctClip", &OrbLayer::_correctClip);
    r.field("_currFrame", &OrbLayer::_currFrame);
    r.property("length", &OrbLayer::get_length);
    r.method("hide", &OrbLayer::hide);
    r.method("show", &OrbLayer::show);
    r.method("_setCurFrame", &OrbLayer::_setCurFrame);
    r.method("destroy", &OrbLayer::destroy);
    IFilterable::reflect<OrbLayer>(r);
}
