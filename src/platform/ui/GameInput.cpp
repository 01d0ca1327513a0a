/*
 * Keeps two lists for the whole program, the open controllers and the live GameInput objects, and
 * carries device changes from the first to the second. connect and disconnect change the device
 * list before they announce, so a listener that asks numDevices or getDeviceAt already sees the
 * new state. Neither list is locked, so the calls belong on one thread.
 */
#include "platform/ui/GameInput.h"

#include <algorithm>

#include "platform/events/GameInputEvent.h"

namespace platform {
namespace {

std::vector<rt::Ref<GameInputDevice>>& devices() {
    static std::vector<rt::Ref<GameInputDevice>> list;
    return list;
}

// Every live GameInput object; each hears every device event.
std::vector<GameInput*>& inputs() {
    static std::vector<GameInput*> list;
    return list;
}

}  // namespace

// The list holds plain pointers and owns nothing, so the destructor must take this object out
// again.
GameInput::GameInput() { inputs().push_back(this); }

GameInput::~GameInput() { std::erase(inputs(), this); }

int32_t GameInput::numDevices() { return static_cast<int32_t>(devices().size()); }

GameInputDevice* GameInput::getDeviceAt(int32_t index) {
    return index >= 0 && index < numDevices() ? devices()[index].get() : nullptr;
}

void GameInput::addEventListener(const std::string& type, const Listener& listener, bool useCapture, int32_t priority) {
    EventDispatcher::addEventListener(type, listener, useCapture, priority);
    if (type != GameInputEvent::DEVICE_ADDED || !listener) return;
    // Walks a copy, as the listener may connect or disconnect devices; the copy's references also
    // keep each device alive meanwhile.
    for (const auto& device : std::vector(devices())) {
        auto event = rt::make<GameInputEvent>(GameInputEvent::DEVICE_ADDED, false, false, device);
        // Calls the new listener directly instead of dispatching, so listeners added earlier do
        // not hear of the same device again.
        rt::callValue(rt::Value(listener), rt::Value(event));
    }
}

GameInputDevice* GameInput::connect(int32_t deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return nullptr;
    // deviceIndex is only SDL's current position, while the instance id stays with the connection,
    // so duplicates are found by id.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const auto& device : devices())
        if (device->instanceID() == id) {
            SDL_GameControllerClose(controller);  // already open: SDL counts the opens
            return device.get();
        }
    devices().push_back(rt::make<GameInputDevice>(controller));
    rt::Ref<GameInputDevice> device = devices().back();
    announce(GameInputEvent::DEVICE_ADDED, device);
    return device.get();
}

void GameInput::disconnect(SDL_JoystickID instanceID) {
    auto& list = devices();
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& d) { return d->instanceID() == instanceID; });
    if (it == list.end()) return;
    // Keeps the device alive after erase drops the list's own reference.
    const rt::Ref<GameInputDevice> device = *it;
    list.erase(it);
    // Announced before closing, so listeners can still read the device's controls.
    announce(GameInputEvent::DEVICE_REMOVED, device);
    device->disconnect();
}

void GameInput::disconnectAll() {
    // Closed explicitly, since a reference held elsewhere would keep a device open after the list
    // is cleared.
    for (const auto& device : devices()) device->disconnect();
    devices().clear();
}

void GameInput::announce(const char* type, const rt::Ref<GameInputDevice>& device) {
    // Walks a copy, so a listener that creates a GameInput does not upset the loop; the new object
    // does not hear this event.
    for (GameInput* input : std::vector(inputs()))
        input->dispatchEvent(rt::make<GameInputEvent>(type, false, false, device));
}

RT_REFLECT(GameInput, "openfl.ui.GameInput", EventDispatcher) {
    r.construct([](rt::Args) { return rt::make<GameInput>(); });
    r.staticProperty("numDevices", &GameInput::numDevices);
    r.staticMethod("getDeviceAt", &GameInput::getDeviceAt);
    r.method("addEventListener", &GameInput::addEventListener, {false, 0});
}

}  // namespace platform
