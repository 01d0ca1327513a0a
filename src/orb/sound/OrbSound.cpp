#include "orb/sound/OrbSound.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"
#include "platform/assets/Assets.h"
#include "platform/events/Event.h"

OrbSound::OrbSound()
    : _completeListener(platform::EventListener::make([this](platform::Event&) { stopped(); })) {
    reset();
}

// A channel still playing must not call back into a sound that is gone.
OrbSound::~OrbSound() { dropChannel(); }

void OrbSound::dropChannel() {
    if (!_channel) return;
    _channel->removeEventListener(platform::Event::SOUND_COMPLETE, _completeListener);
    _channel->stop();
    _channel = nullptr;
}

void OrbSound::reset() {
    destroy();
    _time = 0;
    _paused = false;
    _volume = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    set_visible(false);
    autoDestroy = false;
    if (!_transform) _transform = rt::make<platform::SoundTransform>();
    _transform->pan = 0;
}

OrbSound* OrbSound::loadEmbedded(const rt::Value& source, bool loop, bool destroyOnEnd, const rt::Value& complete) {
    if (source.isNull()) return this;
    cleanup(true);
    if (auto* sound = source.as<platform::Sound>()) {
        _sound = rt::Ref<platform::Sound>(sound);
    } else if (const rt::ClassInfo* cls = source.asClass()) {
        const rt::Value instance = cls->construct({});
        _sound = rt::Ref<platform::Sound>(instance.as<platform::Sound>());
    } else if (source.isString()) {
        const std::string key = source.toString();
        if (platform::Assets::exists(key, "SOUND") || platform::Assets::exists(key, "MUSIC"))
            _sound = platform::Assets::getSound(key);
        else
            OrbG::log->advanced(rt::Value("Could not find a Sound asset with an ID of '" + key + "'."), LogStyle::ERROR,
                                true);
    }
    return init(loop, destroyOnEnd, complete);
}

OrbSound* OrbSound::init(bool loop, bool destroyOnEnd, const rt::Value& complete) {
    looped = loop;
    autoDestroy = destroyOnEnd;
    updateTransform();
    set_exists(true);
    onComplete = complete;
    _length = _sound ? _sound->length() : 0;
    endTime = _length;
    return this;
}

OrbSound* OrbSound::play(bool forceRestart, double startTime, std::optional<double> end) {
    if (!exists) return this;
    if (forceRestart) cleanup(false);
    else if (_channel) return this;
    if (_paused) resume();
    else startSound(startTime);
    endTime = end;
    return this;
}

void OrbSound::startSound(double startTime) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    _channel = _sound->play(_time, 0, _transform.get());
    if (_channel) {
        _channel->addEventListener(platform::Event::SOUND_COMPLETE, _completeListener);
        set_active(true);
    } else {
        set_exists(false);
        set_active(false);
    }
}

OrbSound* OrbSound::resume() {
    if (_paused) startSound(_time);
    return this;
}

OrbSound* OrbSound::pause() {
    if (!_channel) return this;
    _time = _channel->position();
    _paused = true;
    cleanup(false, false);
    return this;
}

OrbSound* OrbSound::stop() {
    cleanup(autoDestroy);
    return this;
}

void OrbSound::stopped(const rt::Value&) {
    if (!onComplete.isNull()) rt::callValue(onComplete);
    if (looped) {
        cleanup(false);
        play(false, loopTime, endTime);
    } else {
        cleanup(autoDestroy);
    }
}

void OrbSound::cleanup(bool destroySound, bool resetPosition) {
    if (destroySound) {
        reset();
        return;
    }
    dropChannel();
    set_active(false);
    if (resetPosition) {
        _time = 0;
        _paused = false;
    }
}

void OrbSound::update(double) {
    if (!_channel) return;
    _time = _channel->position();
    updateTransform();
    if (endTime && _time >= *endTime) stopped();
}

void OrbSound::updateTransform() {
    // A destroyed sound has no transform until its next load.
    if (!_transform) return;
    const SoundFrontEnd* front = OrbG::sound.get();
    const double master = front ? (front->muted ? 0.0 : front->volume) : 1.0;
    _transform->volume = master * _volume;
    if (_channel) _channel->setSoundTransform(_transform.get());
}

double OrbSound::set_volume(double value) {
    _volume = std::clamp(value, 0.0, 1.0);
    updateTransform();
    return value;
}

void OrbSound::onFocusLost() {
    _alreadyPaused = _paused;
    pause();
}

void OrbSound::onFocus() {
    if (!_alreadyPaused) resume();
}

void OrbSound::kill() {
    OrbBasic::kill();
    cleanup(false);
}

void OrbSound::destroy() {
    _transform = nullptr;
    set_exists(false);
    set_active(false);
    dropChannel();
    _sound = nullptr;
    onComplete = rt::Value();
    OrbBasic::destroy();
}

std::string OrbSound::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("playing", get_playing()), LabelValuePair::weak("time", _time),
                                          LabelValuePair::weak("length", _length), LabelValuePair::weak("volume", _volume)});
}

RT_REFLECT(OrbSound, "orb.sound.OrbSound", OrbBasic) {
    r.construct([](rt::Args) { return rt::make<OrbSound>(); });
    r.field("persist", &OrbSound::persist);
    r.field("autoDestroy", &OrbSound::autoDestroy);
    r.functionField("onComplete", &OrbSound::onComplete);
    r.property("playing", &OrbSound::get_playing);
    r.property("volume", &OrbSound::get_volume, &OrbSound::set_volume);
    r.property("length", &OrbSound::get_length);
    r.field("looped", &OrbSound::looped);
    r.field("loopTime", &OrbSound::loopTime);
    r.field("endTime", &OrbSound::endTime);
    r.field("_sound", &OrbSound::_sound);
    r.field("_channel", &OrbSound::_channel);
    r.field("_transform", &OrbSound::_transform);
    r.field("_paused", &OrbSound::_paused);
    r.field("_volume", &OrbSound::_volume);
    r.field("_time", &OrbSound::_time);
    r.field("_length", &OrbSound::_length);
    r.field("_alreadyPaused", &OrbSound::_alreadyPaused);
    r.method("loadEmbedded", &OrbSound::loadEmbedded, {false, false, rt::Value()});
    r.method("play", &OrbSound::play, {false, 0.0, rt::Value()});
    r.method("resume", &OrbSound::resume);
    r.method("pause", &OrbSound::pause);
    r.method("stop", &OrbSound::stop);
    r.method("updateTransform", &OrbSound::updateTransform);
    r.method("onFocus", &OrbSound::onFocus);
    r.method("onFocusLost", &OrbSound::onFocusLost);
    r.method("toString", &OrbSound::toString);
    r.method("reset", &OrbSound::reset);
    r.method("init", &OrbSound::init, {false, false, rt::Value()});
    r.method("startSound", &OrbSound::startSound);
    r.method("stopped", &OrbSound::stopped, {rt::Value()});
    r.method("cleanup", &OrbSound::cleanup, {true});
}
