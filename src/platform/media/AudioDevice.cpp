#include "platform/media/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/media/SoundMixer.h"
#include "runtime/ThreadsAtExit.h"

namespace platform {

namespace {

struct DeviceState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool tried = false;
    // The process is exiting: the device stays closed.
    bool exited = false;
    uint32_t generation = 0;
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

// Closes the context and the device, whose driver mixes on a thread of its own.
void closeDevice(DeviceState& s) {
    if (s.context) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        ++s.generation;
    }
    s.context = nullptr;
    s.device = nullptr;
}

}  // namespace

bool AudioDevice::open() {
    DeviceState& s = state();
    if (s.tried || s.exited) return s.context != nullptr;
    s.tried = true;
    // The driver's mixing thread ends with the process's exit, not after it.
    static const bool closedAtExit = [] {
        rt::ThreadsAtExit::add([] {
            DeviceState& exiting = state();
            exiting.exited = true;
            closeDevice(exiting);
        });
        return true;
    }();
    (void)closedAtExit;
    s.device = alcOpenDevice(nullptr);
    if (!s.device) return false;
    s.context = alcCreateContext(s.device, nullptr);
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        return false;
    }
    ++s.generation;
    // Sources are not attenuated by distance: their position only pans them.
    alDistanceModel(AL_NONE);
    SoundMixer::applyMasterVolume();
    return true;
}

bool AudioDevice::isOpen() { return state().context != nullptr; }

void AudioDevice::close() {
    DeviceState& s = state();
    SoundMixer::stopAll();
    closeDevice(s);
    s.tried = false;
}

uint32_t AudioDevice::generation() { return state().generation; }

}  // namespace platform
