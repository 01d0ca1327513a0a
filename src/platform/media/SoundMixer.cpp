#include "platform/media/SoundMixer.h"

#include <AL/al.h>

#include <algorithm>
#include <vector>

#include "platform/media/AudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundTransform.h"

namespace platform {

namespace {

struct MixerState {
    // Channels that stop during a walk over the list leave a null behind, swept afterwards.
    std::vector<rt::Ref<SoundChannel>> playing;
    // Sounds whose stream goes on, and the spare list that the finished ones swap with.
    std::vector<rt::Ref<Sound>> loading, stillLoading;
    int32_t walking = 0;
    double volume = 1;
};

MixerState& state() {
    static MixerState s;
    return s;
}

// Calls fn on every channel that was playing when the walk began and still is when it reaches it;
// safe against channels stopping or starting inside fn. Channels started meanwhile (a completion
// listener playing its sound again) wait for the next walk, so that a sound that ends as soon as
// it starts is advanced once a frame rather than without end.
// A listener's error ends the walk; the list is swept all the same.
template <class F>
void walk(F fn) {
    MixerState& s = state();
    struct Walking {
        MixerState& s;
        explicit Walking(MixerState& s) : s(s) { ++s.walking; }
        ~Walking() {
            if (--s.walking == 0) std::erase(s.playing, nullptr);
        }
    } walking(s);
    // Only appended to or nulled while walking, never shortened.
    const size_t count = s.playing.size();
    for (size_t i = 0; i < count; ++i) {
        const rt::Ref<SoundChannel> channel = s.playing[i];
        if (channel) fn(*channel);
    }
}

}  // namespace

void SoundMixer::update() {
    MixerState& s = state();
    if (!s.loading.empty()) {
        // Listeners may start more streams: they join the list while it is swapped out. A
        // listener's error leaves its sound and those not yet reached loading (one that has
        // finished leaves at its next turn).
        std::swap(s.loading, s.stillLoading);
        size_t next = 0;
        try {
            for (; next < s.stillLoading.size(); ++next)
                if (!s.stillLoading[next]->advanceLoad()) s.loading.push_back(std::move(s.stillLoading[next]));
        } catch (...) {
            for (; next < s.stillLoading.size(); ++next) s.loading.push_back(std::move(s.stillLoading[next]));
            s.stillLoading.clear();
            throw;
        }
        s.stillLoading.clear();
    }
    walk([](SoundChannel& channel) { channel.advance(); });
}

void SoundMixer::stopAll() {
    walk([](SoundChannel& channel) { channel.stop(); });
}

void SoundMixer::add(const rt::Ref<SoundChannel>& channel) { state().playing.push_back(channel); }

void SoundMixer::addLoading(const rt::Ref<Sound>& sound) { state().loading.push_back(sound); }

void SoundMixer::remove(SoundChannel* channel) {
    MixerState& s = state();
    const auto it = std::find(s.playing.begin(), s.playing.end(), channel);
    if (it == s.playing.end()) return;
    if (s.walking > 0) *it = nullptr;
    else s.playing.erase(it);
}

rt::Ref<SoundTransform> SoundMixer::soundTransform() {
    return rt::make<SoundTransform>(state().volume, 0.0);
}

void SoundMixer::setSoundTransform(SoundTransform* transform) {
    if (!transform) return;
    state().volume = transform->volume;
    applyMasterVolume();
}

void SoundMixer::applyMasterVolume() {
    if (AudioDevice::isOpen()) alListenerf(AL_GAIN, float(std::max(state().volume, 0.0)));
}


RT_REFLECT(SoundMixer, "openfl.media.SoundMixer", rt::Object) {
    r.staticMethod("stopAll", &SoundMixer::stopAll);
    r.staticProperty("soundTransform", &SoundMixer::soundTransform, &SoundMixer::setSoundTransform);
}

}  // namespace platform
