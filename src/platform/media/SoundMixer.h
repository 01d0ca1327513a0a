#pragma once

#include "runtime/Ref.h"
#include "runtime/Reflect.h"

namespace platform {

class Sound;
class SoundChannel;
class SoundTransform;

// Every playing channel of the process, and the master volume applied on top of theirs.
// Main thread only. Only statics; it is an Object so that scripts find it by name.
class SoundMixer final : public rt::Object {
    RT_CLASS(SoundMixer);

public:
    SoundMixer() = delete;

    // Lets streaming sounds report what their streams did and take finished data (Sound::load),
    // then notices channels that reached their end: repeats them or lets them dispatch
    // "soundComplete". A channel started meanwhile (by a listener) is first looked at in the next
    // pass. The application runs it once per frame, before "enterFrame".
    static void update();
    // Stops every playing channel, without "soundComplete".
    static void stopAll();

    // The master volume, as a new transform; setting takes the transform's volume (not its pan).
    static rt::Ref<SoundTransform> soundTransform();
    static void setSoundTransform(SoundTransform* transform);

private:
    friend class AudioDevice;
    friend class Sound;
    friend class SoundChannel;

    static void add(const rt::Ref<SoundChannel>& channel);
    // Keeps a streaming sound until its data arrive.
    static void addLoading(const rt::Ref<Sound>& sound);
    static void remove(SoundChannel* channel);
    // Hands the master volume to the open device.
    static void applyMasterVolume();
};

}  // namespace platform
