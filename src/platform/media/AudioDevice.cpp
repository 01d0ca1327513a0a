#include "platform/media/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/media/SoundMixer.h"
#include "runtime/ScriptStarts.h"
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

// Sources the game keeps for its own sounds (music, voices, hit and menu sounds) whatever scripts
// play: they can take their whole bound on sounds playing at once without leaving the game none.
constexpr ALCint kGamesOwnSources = 64;

// The context's attributes: sources for the scripts' bound and the game's own, more than the
// driver's default of 256 sources.
std::array<ALCint, 3> sourcesWanted() {
    return {ALC_MONO_SOURCES, rt::ScriptStarts::sounds.limit.load(std::memory_order_relaxed) + kGamesOwnSources, 0};
}

// A device that gave fewer sources than asked for lowers the scripts' bound to what leaves the
// game its own.
void leaveTheGameRoom(ALCdevice* device) {
    ALCint mono = 0, stereo = 0;
    alcGetIntegerv(device, ALC_MONO_SOURCES, 1, &mono);
    alcGetIntegerv(device, ALC_STEREO_SOURCES, 1, &stereo);
    const int32_t forScripts = std::max(0, mono + stereo - kGamesOwnSources);
    std::atomic<int32_t>& limit = rt::ScriptStarts::sounds.limit;
    for (int32_t now = limit.load(std::memory_order_relaxed); now > forScripts;)
        if (limit.compare_exchange_weak(now, forScripts, std::memory_order_relaxed)) break;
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
    s.context = alcCreateContext(s.device, sourcesWanted().data());
    if (!s.context || !alcMakeContextCurrent(s.context)) {
        if (s.context) alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        s.context = nullptr;
        s.device = nullptr;
        return false;
    }
    ++s.generation;
    leaveTheGameRoom(s.device);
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
