/*
 * Plays one loaded sound through a platform channel and keeps its position, volume, pan and fades.
 * A load resets the object, sets `_sound` and ends in `init`; `play` then opens a channel through
 * `startSound`, and `update` follows it until the channel completes or `endTime` is reached. Both
 * endings meet in `stopped`, which calls `onComplete` and then loops or cleans up. Volume changes
 * go through `updateTransform`, which multiplies the separate factors. `cleanup` either closes
 * just the channel or resets the whole object.
 */
#include "orb/sound/OrbSound.h"

#include <algorithm>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/math/OrbPoint.h"
#include "orb/sound/OrbSoundGroup.h"
#include "orb/system/debug/log/LogStyle.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/misc/NumTween.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"
#include "platform/assets/Assets.h"
#include "platform/events/Event.h"
#include "runtime/Record.h"
#include "runtime/Weak.h"

// The listeners reach the sound weakly: a script may write `_channel` or `_sound` by name, and the
// channel or sound it let go of may outlive the sound with the listener still on it.
OrbSound::OrbSound()
    : _completeListener(platform::EventListener::make([self = rt::Weak<OrbSound>(this)](platform::Event&) {
          if (OrbSound* sound = self.get()) sound->stopped();
      })),
      _id3Listener(platform::EventListener::make([self = rt::Weak<OrbSound>(this)](platform::Event&) {
          if (OrbSound* sound = self.get()) sound->gotID3();
      })) {
    reset();
}

// A channel still playing must not call back into a sound that is gone.
OrbSound::~OrbSound() {
    dropChannel();
    dropSound();
}

void OrbSound::dropChannel() {
    if (!_channel) return;
    // The listener comes off before the stop, so that nothing the stop sets off can reach
    // `stopped` and be taken for a natural end.
    _channel->removeEventListener(platform::Event::SOUND_COMPLETE, _completeListener);
    _channel->stop();
    _channel = nullptr;
}

// Setter for writes by name. A channel that is no longer playing is stored as null, since no
// completion would come from it, and the active flag follows what was stored. Writing the current
// channel again changes nothing, so the listener is not added twice.
platform::SoundChannel* OrbSound::set__channel(platform::SoundChannel* channel) {
    if (channel == _channel.get()) return channel;
    const rt::Ref<platform::SoundChannel> taken(channel && channel->playing() ? channel : nullptr);
    dropChannel();
    _channel = taken;
    if (_channel) _channel->addEventListener(platform::Event::SOUND_COMPLETE, _completeListener);
    set_active(_channel != nullptr);
    return channel;
}

platform::Sound* OrbSound::set__sound(platform::Sound* sound) {
    if (sound == _sound.get()) return sound;
    // The new sound is held before the old one is dropped. It is not marked as a stream, so
    // dropping it later will not close it.
    const rt::Ref<platform::Sound> taken(sound);
    dropSound();
    _sound = taken;
    return sound;
}

void OrbSound::dropSound() {
    if (!_sound) return;
    _sound->removeEventListener("id3", _id3Listener);
    // Only the sound that `loadStream` opened is closed; an asset or a sound handed in by a caller
    // may have other users and is just let go. `_stream` is a bare pointer kept for this
    // comparison.
    if (_sound.get() == _stream) _sound->close();
    _stream = nullptr;
    _sound = nullptr;
}

void OrbSound::reset() {
    // `destroy` goes first because it clears the transform, which is made anew further down. The
    // group and the pitch are not touched here; `init` puts the pitch back to 1 on a load.
    destroy();
    x = y = 0;
    _time = 0;
    _paused = false;
    _volume = 1;
    _volumeAdjust = 1;
    looped = false;
    loopTime = 0;
    endTime = 0.0;
    _target = nullptr;
    _radius = 0;
    _proximityPan = false;
    set_visible(false);
    amplitude = amplitudeLeft = amplitudeRight = 0;
    autoDestroy = false;
    if (!_transform) _transform = rt::make<platform::SoundTransform>();
    _transform->pan = 0;
}

OrbSound* OrbSound::loadEmbedded(const rt::Value& source, bool loop, bool destroyOnEnd, const rt::Value& complete) {
    // A null source leaves the current sound loaded and playing.
    if (source.isNull()) return this;
    // The full reset has to come before `init`: it clears `looped`, `autoDestroy` and
    // `onComplete`, which `init` then sets from the arguments.
    cleanup(true);
    if (auto* sound = source.as<platform::Sound>()) {
        _sound = rt::Ref<platform::Sound>(sound);
    } else if (const rt::ClassInfo* cls = source.asClass()) {
        const rt::Value instance = cls->construct({});
        _sound = rt::Ref<platform::Sound>(instance.as<platform::Sound>());
    } else if (source.isString()) {
        // An unknown key is logged and the load goes on without a sound: the length is then 0 and
        // `startSound` returns at once.
        const std::string key = source.toString();
        if (platform::Assets::exists(key, "SOUND") || platform::Assets::exists(key, "MUSIC"))
            _sound = platform::Assets::getSound(key);
        else
            OrbG::log->advanced(rt::Value("Could not find a Sound asset with an ID of '" + key + "'."), LogStyle::ERROR,
                                true);
    }
    return init(loop, destroyOnEnd, complete);
}

OrbSound* OrbSound::loadStream(const std::string& url, bool loop, bool destroyOnEnd, const rt::Value& complete,
                               const rt::Value& onLoad) {
    cleanup(true);
    _sound = rt::make<platform::Sound>();
    // Marks the sound as opened here, so that `dropSound` closes it.
    _stream = _sound.get();
    _sound->addEventListener("id3", _id3Listener);
    // One shot: it takes itself off, and a stream that another load has replaced since changes
    // nothing. It holds the sound until then, or until the platform sound that holds it goes (a
    // stream that fails or is dropped never completes); it knows itself only by a raw pointer,
    // so that it does not keep itself alive.
    auto itself = std::make_shared<platform::EventListener*>(nullptr);
    const rt::Ref<platform::EventListener> listener =
        platform::EventListener::make([self = rt::Ref<OrbSound>(this), itself, onLoad](platform::Event& event) {
            // Held locally, because taking the listener off may release its last other holder, and
            // with it the captures this function is still using.
            const rt::Ref<platform::EventListener> listener(*itself);
            event.target()->removeEventListener(event.type(), listener);
            if (event.target() != self->_sound.get()) return;
            // `init` read the length before the stream had loaded, so it is read again now.
            self->_length = self->_sound->length();
            if (!onLoad.isNull()) rt::callValue(onLoad);
        });
    *itself = listener.get();
    // Added before `load`, so that a completion cannot come too early to be heard.
    _sound->addEventListener(platform::Event::COMPLETE, listener);
    _sound->load(url);
    return init(loop, destroyOnEnd, complete);
}

void OrbSound::gotID3(const rt::Value&) {
    if (!_sound) return;
    name = rt::Value(_sound->id3()->songName);
    artist = rt::Value(_sound->id3()->artist);
    // The tags are taken once per load. The sound is checked above because this method can also be
    // called by name, with nothing loaded.
    _sound->removeEventListener("id3", _id3Listener);
}

OrbSound* OrbSound::init(bool loop, bool destroyOnEnd, const rt::Value& complete) {
    looped = loop;
    autoDestroy = destroyOnEnd;
    updateTransform();
    // `destroy` cleared this flag during the reset, and `play` refuses to run without it.
    set_exists(true);
    onComplete = complete;
    set_pitch(1);
    _length = _sound ? _sound->length() : 0;
    // Holds until `play`, which replaces it with its own `end`.
    endTime = _length;
    return this;
}

// Only stores the settings; `update` turns them into volume and pan while a channel is open. The
// target is held until the next reset or destroy.
OrbSound* OrbSound::proximity(double atX, double atY, OrbObject* target, double radius, bool pan) {
    x = atX;
    y = atY;
    _target = rt::Ref<OrbObject>(target);
    _radius = radius;
    _proximityPan = pan;
    return this;
}

void OrbSound::setPosition(double atX, double atY) {
    x = atX;
    y = atY;
}

OrbSound* OrbSound::play(bool forceRestart, double startTime, std::optional<double> end) {
    if (!exists) return this;
    // A forced restart drops the channel and the pause, so `startTime` counts. Otherwise a playing
    // sound is left as it is, its `endTime` included, and a paused one goes on from its stored
    // position: paused at 1500, `play(false, 0)` continues at 1500 while `play(true, 0)` begins at
    // 0.
    if (forceRestart) cleanup(false);
    else if (_channel) return this;
    if (_paused) resume();
    else startSound(startTime);
    // Null means no early end: the sound then runs until its channel completes.
    endTime = end;
    return this;
}

// Expects that no channel is open: the assignment below would replace one without stopping it or
// taking its listener off. The callers here check for that or clean up first.
void OrbSound::startSound(double startTime) {
    if (!_sound) return;
    _time = startTime;
    _paused = false;
    _channel = _sound->play(_time, 0, _transform.get());
    if (_channel) {
        // Pitch is set on the channel, so each new channel has to be given the stored value.
        set_pitch(_pitch);
        _channel->addEventListener(platform::Event::SOUND_COMPLETE, _completeListener);
        set_active(true);
    } else {
        // Without a channel the sound counts as gone, and `play` does nothing until `exists` is
        // set again, as a load does.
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
    // The position is read while the channel still exists. The clean-up is told to keep it, along
    // with the pause flag, because `resume` needs both.
    _time = _channel->position();
    _paused = true;
    cleanup(false, false);
    return this;
}

OrbSound* OrbSound::stop() {
    // Unlike a natural end, this does not call `onComplete`. Without `autoDestroy` the sound stays
    // loaded and can be played again.
    cleanup(autoDestroy);
    return this;
}

void OrbSound::stopped(const rt::Value&) {
    // The completion's function may let go of the sound (destroy it, drop the last holder of it):
    // it is held until its own clean-up after the call is done.
    const rt::Ref<OrbSound> self(this);
    // Called at the end of each round of a looped sound too, before the next one starts.
    if (!onComplete.isNull()) rt::callValue(onComplete);
    if (looped) {
        // The channel must go first, or the unforced `play` would return at once. `endTime` is
        // passed back in because `play` overwrites it: with a loop time of 2000 and an end of
        // 8000, each later round runs from 2000 to 8000. If the function above destroyed the
        // sound, `exists` is false and `play` does nothing.
        cleanup(false);
        play(false, loopTime, endTime);
    } else {
        cleanup(autoDestroy);
    }
}

// With `destroySound` the reset covers everything and `resetPosition` is not looked at. Otherwise
// the loaded sound, its volume and its settings stay.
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
    // Without a target the factor is 1, so the sound is not faded by distance.
    double factor = 1;
    if (_target) {
        OrbPoint::Ref at = _target->getPosition();
        const double distance = OrbPoint::distanceTo(at, OrbPoint::weak(x, y));
        at->put();
        // A radius of 0 gives no distance to fade over: the sound is then silent.
        factor = _radius > 0 ? 1 - std::min(1.0, std::max(0.0, distance / _radius)) : 0.0;
        // A sound at x = 300 with the target at 200 and a radius of 200 is panned to 0.5, towards
        // the right. This runs before `updateTransform`, which hands the pan to the channel along
        // with the volume.
        if (_proximityPan && _transform && _radius > 0)
            _transform->pan = std::min(1.0, std::max(-1.0, (x - _target->x) / _radius));
    }
    _volumeAdjust = factor;
    updateTransform();
    const double volume = _transform ? _transform->volume : 0;
    if (volume > 0 && _channel) {
        // Dividing by the volume makes the amplitude independent of how loud the sound is set: a
        // peak of 0.3 at volume 0.5 reads 0.6. At volume 0 there is nothing to divide by, and the
        // amplitudes are 0.
        amplitudeLeft = _channel->leftPeak() / volume;
        amplitudeRight = _channel->rightPeak() / volume;
        amplitude = (amplitudeLeft + amplitudeRight) * 0.5;
    } else {
        amplitude = amplitudeLeft = amplitudeRight = 0;
    }
    // Comes last, since `stopped` may close the channel or reset the object. The end is noticed at
    // an update, so playback can run slightly past it.
    if (endTime && _time >= *endTime) stopped();
}

void OrbSound::updateTransform() {
    // A destroyed sound has no transform until its next load.
    if (!_transform) return;
    const SoundFrontEnd* front = OrbG::sound.get();
    // Muting counts as 0, and a missing front end as full volume. With master 0.8, group 0.5, own
    // volume 0.5 and distance factor 0.75 the result is 0.15.
    const double master = front ? (front->muted ? 0.0 : front->volume) : 1.0;
    _transform->volume = master * (group ? group->volume : 1.0) * _volume * _volumeAdjust;
    if (_channel) _channel->setSoundTransform(_transform.get());
}

double OrbSound::set_volume(double value) {
    // The stored value is clamped but the argument is returned as given: setting 1.5 stores 1 and
    // returns 1.5.
    _volume = std::clamp(value, 0.0, 1.0);
    updateTransform();
    return value;
}

double OrbSound::get_pan() const { return _transform ? _transform->pan : 0.0; }

double OrbSound::set_pan(double pan) {
    // The next `updateTransform` passes the pan on to the channel. While proximity panning is on,
    // `update` overwrites it.
    if (_transform) _transform->pan = pan;
    return pan;
}

double OrbSound::set_pitch(double value) {
    if (_channel) _channel->setPitch(value);
    // Kept even without a channel, so that `startSound` can apply it to the next one.
    _pitch = value;
    return value;
}

double OrbSound::set_time(double value) {
    // A playing sound is moved by closing its channel and opening another at the new position.
    // Without a channel the time is just stored, and a paused sound resumes from it.
    if (_channel) {
        cleanup(false);
        startSound(value);
    }
    _time = value;
    return value;
}

OrbSoundGroup* OrbSound::set_group(OrbSoundGroup* value) {
    if (group == value) return value;
    // Both groups are held through the change.
    const rt::Ref<OrbSoundGroup> old(group);
    const rt::Ref<OrbSoundGroup> next(value);
    // Set before the groups are told, so that a call back into this setter with the same group
    // returns at the top.
    group = value;
    if (old) old->remove(this);
    if (next) next->add(this);
    updateTransform();
    return value;
}

rt::Ref<OrbTween> OrbSound::startFade(double from, double to, double duration, const rt::Value& complete) {
    // The earlier fade is cancelled so that two tweens do not write the volume in turn.
    if (fadeTween) fadeTween->cancel();
    auto options = rt::make<rt::Record>(std::initializer_list<std::pair<rt::Name, rt::Value>>{{"onComplete", complete}});
    // The tween's target function is looked up by name, so `volumeTween` has to stay registered
    // below.
    return OrbTween::num(from, to, duration, rt::Value(options), rt::getField(rt::Value(this), "volumeTween"));
}

OrbSound* OrbSound::fadeOut(double duration, double to, const rt::Value& complete) {
    // Starts from the sound's own volume, without the master, group and distance factors.
    fadeTween = startFade(_volume, to, duration, complete);
    return this;
}

OrbSound* OrbSound::fadeIn(double duration, double from, double to, const rt::Value& complete) {
    // A paused sound is resumed by this call, from where it stopped.
    if (!_channel) play();
    fadeTween = startFade(from, to, duration, complete);
    return this;
}

void OrbSound::onFocusLost() {
    // Remembers a pause that was there before focus was lost, so that `onFocus` does not resume a
    // sound that was paused on purpose. A sound that was not playing has no pause to lift, and
    // `resume` leaves it alone.
    _alreadyPaused = _paused;
    pause();
}

void OrbSound::onFocus() {
    if (!_alreadyPaused) resume();
}

void OrbSound::kill() {
    OrbBasic::kill();
    // Closes the channel but keeps the loaded sound and the transform, unlike `destroy`.
    cleanup(false);
}

void OrbSound::destroy() {
    // A fade's functions may hold the sound (a closure that stops it when the fade ends).
    if (const rt::Ref<OrbTween> fade = std::move(fadeTween)) fade->cancel();
    _transform = nullptr;
    set_exists(false);
    set_active(false);
    _target = nullptr;
    name = artist = rt::Value();
    dropChannel();
    dropSound();
    // Also lets go of whatever the function holds, which may be this sound.
    onComplete = rt::Value();
    OrbBasic::destroy();
}

std::string OrbSound::toString() const {
    return OrbStringUtil::getDebugString({LabelValuePair::weak("playing", get_playing()), LabelValuePair::weak("time", _time),
                                          LabelValuePair::weak("length", _length), LabelValuePair::weak("volume", _volume)});
}

RT_REFLECT(OrbSound, "orb.sound.OrbSound", OrbBasic) {
    r.construct([](rt::Args) { return rt::make<OrbSound>(); });
    r.field("x", &OrbSound::x);
    r.field("y", &OrbSound::y);
    r.field("persist", &OrbSound::persist);
    r.field("name", &OrbSound::name);
    r.field("artist", &OrbSound::artist);
    r.field("amplitude", &OrbSound::amplitude);
    r.field("amplitudeLeft", &OrbSound::amplitudeLeft);
    r.field("amplitudeRight", &OrbSound::amplitudeRight);
    r.field("autoDestroy", &OrbSound::autoDestroy);
    r.functionField("onComplete", &OrbSound::onComplete);
    r.property("pan", &OrbSound::get_pan, &OrbSound::set_pan);
    r.property("playing", &OrbSound::get_playing);
    r.property("volume", &OrbSound::get_volume, &OrbSound::set_volume);
    r.property("pitch", &OrbSound::get_pitch, &OrbSound::set_pitch);
    r.property("time", &OrbSound::get_time, &OrbSound::set_time);
    r.property("length", &OrbSound::get_length);
    r.property("group", &OrbSound::get_group, &OrbSound::set_group);
    r.field("looped", &OrbSound::looped);
    r.field("loopTime", &OrbSound::loopTime);
    r.field("endTime", &OrbSound::endTime);
    r.field("fadeTween", &OrbSound::fadeTween);
    // These two are written by name through their setters, so that the old channel or sound is
    // properly dropped. The plain fields after them are stored directly: `_volume` written this
    // way is neither clamped nor passed to the channel.
    r.property("_sound", &OrbSound::_sound, nullptr, &OrbSound::set__sound);
    r.property("_channel", &OrbSound::_channel, nullptr, &OrbSound::set__channel);
    r.field("_transform", &OrbSound::_transform);
    r.field("_paused", &OrbSound::_paused);
    r.field("_volume", &OrbSound::_volume);
    r.field("_time", &OrbSound::_time);
    r.field("_length", &OrbSound::_length);
    r.field("_pitch", &OrbSound::_pitch);
    r.field("_volumeAdjust", &OrbSound::_volumeAdjust);
    r.field("_target", &OrbSound::_target);
    r.field("_radius", &OrbSound::_radius);
    r.field("_proximityPan", &OrbSound::_proximityPan);
    r.field("_alreadyPaused", &OrbSound::_alreadyPaused);
    r.method("loadEmbedded", &OrbSound::loadEmbedded, {false, false, rt::Value()});
    r.method("loadStream", &OrbSound::loadStream, {false, false, rt::Value(), rt::Value()});
    // The defaults belong to the last parameters: here `pan`, and for `cleanup` the
    // `resetPosition` flag.
    r.method("proximity", &OrbSound::proximity, {true});
    r.method("play", &OrbSound::play, {false, 0.0, rt::Value()});
    r.method("resume", &OrbSound::resume);
    r.method("pause", &OrbSound::pause);
    r.method("stop", &OrbSound::stop);
    r.method("fadeOut", &OrbSound::fadeOut, {1.0, 0.0, rt::Value()});
    r.method("fadeIn", &OrbSound::fadeIn, {1.0, 0.0, 1.0, rt::Value()});
    r.method("getActualVolume", &OrbSound::getActualVolume);
    r.method("setPosition", &OrbSound::setPosition, {0.0, 0.0});
    r.method("updateTransform", &OrbSound::updateTransform);
    r.method("onFocus", &OrbSound::onFocus);
    r.method("onFocusLost", &OrbSound::onFocusLost);
    r.method("toString", &OrbSound::toString);
    r.method("reset", &OrbSound::reset);
    r.method("init", &OrbSound::init, {false, false, rt::Value()});
    r.method("startSound", &OrbSound::startSound);
    r.method("stopped", &OrbSound::stopped, {rt::Value()});
    r.method("cleanup", &OrbSound::cleanup, {true});
    r.method("gotID3", &OrbSound::gotID3, {rt::Value()});
    r.method("volumeTween", &OrbSound::volumeTween);
    r.method("get_playing", &OrbSound::get_playing);
    r.method("get_volume", &OrbSound::get_volume);
    r.method("set_volume", &OrbSound::set_volume);
    r.method("get_pitch", &OrbSound::get_pitch);
    r.method("set_pitch", &OrbSound::set_pitch);
    r.method("get_pan", &OrbSound::get_pan);
    r.method("set_pan", &OrbSound::set_pan);
    r.method("get_time", &OrbSound::get_time);
    r.method("set_time", &OrbSound::set_time);
    r.method("get_length", &OrbSound::get_length);
    r.method("set_group", &OrbSound::set_group);
}
