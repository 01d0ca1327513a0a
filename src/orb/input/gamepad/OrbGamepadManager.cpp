/*
 * Keeps gamepads in step with the platform's device list and answers queries across all of them. A
 * scan in the constructor and later device events lead to addGamepad(), which guesses a model from
 * the device name and lets createByID() find or make the gamepad; removal ends in removeByID().
 * Two lists refer to the gamepads: `_gamepads` is indexed by gamepad id, `_activeGamepads` by the
 * place taken on connection, and both can hold nulls. destroy() drops `_gamepads`, after which the
 * queries over it answer as if nothing were connected.
 */
#include "orb/input/gamepad/OrbGamepadManager.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>

#include "runtime/SizeCheck.h"

namespace {

// Gamepad ids are places in the device list; a script's huge id is an error, not a list of
// gigabytes.
constexpr int32_t kMaxGamepadID = 255;

// Addresses of the managers that exist now, from constructor to destructor. They are bare pointers
// and keep no manager alive; the mutex guards the set.
struct LiveManagers {
    std::mutex mutex;
    std::unordered_set<const OrbGamepadManager*> managers;
};

LiveManagers& liveManagers() {
    static auto* const live = new LiveManagers();  // kept to the end, for managers destroyed late
    return *live;
}

}  // namespace

// Looks up the address without dereferencing it, so a pointer to a manager already gone can be
// asked about. Null gives false.
bool OrbGamepadManager::alive(const OrbGamepadManager* manager) {
    LiveManagers& live = liveManagers();
    std::lock_guard lock(live.mutex);
    return manager && live.managers.count(manager) != 0;
}

// One input object shared by all managers, made on first use. The heap-held reference is never
// deleted, so managers destroyed during program exit can still remove their listeners.
platform::GameInput& OrbGamepadManager::_gameInput() {
    static auto* const input = new rt::Ref<platform::GameInput>(rt::make<platform::GameInput>());
    return **input;
}

// Listens first, then scans, so devices already present get gamepads too. deviceConnected is
// dispatched for those during construction, before the caller has the manager to subscribe
// through.
OrbGamepadManager::OrbGamepadManager() {
    {
        LiveManagers& live = liveManagers();
        std::lock_guard lock(live.mutex);
        live.managers.insert(this);
    }
    // Kept in a member because the same listener object must be handed back to removeEventListener
    // later.
    added_ = platform::EventListener::make(
        [this](platform::Event& e) { onDeviceAdded(static_cast<platform::GameInputEvent&>(e)); });
    removed_ = platform::EventListener::make(
        [this](platform::Event& e) { onDeviceRemoved(static_cast<platform::GameInputEvent&>(e)); });
    _gameInput().addEventListener(platform::GameInputEvent::DEVICE_ADDED, added_);
    _gameInput().addEventListener(platform::GameInputEvent::DEVICE_REMOVED, removed_);
    for (int32_t i = 0; i < platform::GameInput::numDevices(); ++i) addGamepad(platform::GameInput::getDeviceAt(i));
}

// The listeners capture a bare `this` and the shared input outlives the manager, so they have to
// come off here even if destroy() was never called.
OrbGamepadManager::~OrbGamepadManager() {
    {
        LiveManagers& live = liveManagers();
        std::lock_guard lock(live.mutex);
        live.managers.erase(this);
    }
    _gameInput().removeEventListener(platform::GameInputEvent::DEVICE_ADDED, added_);
    _gameInput().removeEventListener(platform::GameInputEvent::DEVICE_REMOVED, removed_);
}

// Lookup by gamepad id. Null for an id out of range, for an empty place, and for every id once
// destroy() has dropped the list.
OrbGamepad* OrbGamepadManager::at(int32_t id) const {
    if (!_gamepads || id < 0 || id >= _gamepads->length()) return nullptr;
    return _gamepads->items[id].as<OrbGamepad>();
}

// Counts connected gamepads, whether or not they have input; getActiveGamepads() by contrast picks
// those with input. Empty places are skipped, so the count can be smaller than the list.
int32_t OrbGamepadManager::get_numActiveGamepads() const {
    int32_t count = 0;
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items) count += entry.as<OrbGamepad>() ? 1 : 0;
    return count;
}

// Walks by index and rereads the size on each pass, so a list that grows during a gamepad's update
// leaves no stale iterator behind.
void OrbGamepadManager::update() {
    if (!_gamepads) return;
    for (size_t i = 0; i < _gamepads->items.size(); ++i)
        if (auto* gamepad = _gamepads->items[i].as<OrbGamepad>()) gamepad->update();
}

void OrbGamepadManager::reset() {
    if (!_gamepads) return;
    for (const rt::Value& entry : _gamepads->items)
        if (auto* gamepad = entry.as<OrbGamepad>()) gamepad->reset();
}

// Gamepads are destroyed while the list still holds them, and no deviceDisconnected is dispatched.
void OrbGamepadManager::destroy() {
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (auto* gamepad = entry.as<OrbGamepad>()) gamepad->destroy();
    // The null list marks the manager as destroyed: at() then finds nothing and createByID() makes
    // nothing.
    _gamepads = nullptr;
    firstActive = nullptr;
    lastActive = nullptr;
    _gameInput().removeEventListener(platform::GameInputEvent::DEVICE_ADDED, added_);
    _gameInput().removeEventListener(platform::GameInputEvent::DEVICE_REMOVED, removed_);
}

// Takes a place in `_activeGamepads`, not a gamepad id. If gamepads 0 and 1 connect and 0 leaves,
// place 0 is null; a gamepad with id 2 connecting next fills it, so getByID(0) returns the one
// whose id is 2.
OrbGamepad* OrbGamepadManager::getByID(int32_t position) const {
    if (position < 0 || position >= _activeGamepads->length()) return nullptr;
    return _activeGamepads->items[position].as<OrbGamepad>();
}

// Active here means anyInput() holds. Ids are appended to a given `out` without clearing it, so a
// reused array keeps its old entries; null starts a new one.
rt::Ref<rt::Array> OrbGamepadManager::getActiveGamepadIDs(rt::Ref<rt::Array> out) const {
    if (!out) out = rt::make<rt::Array>();
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (const auto* gamepad = entry.as<OrbGamepad>(); gamepad && gamepad->anyInput())
                out->items.push_back(gamepad->id);
    return out;
}

// Same walk and same appending as getActiveGamepadIDs(), but it stores the gamepads themselves.
rt::Ref<rt::Array> OrbGamepadManager::getActiveGamepads(rt::Ref<rt::Array> out) const {
    if (!out) out = rt::make<rt::Array>();
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (const auto* gamepad = entry.as<OrbGamepad>(); gamepad && gamepad->anyInput())
                out->items.push_back(entry);
    return out;
}

// The lowest id with input wins, not the gamepad touched first. This is unrelated to the
// `firstActive` field, which createByID() sets.
OrbGamepad* OrbGamepadManager::getFirstActiveGamepad() const {
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (auto* gamepad = entry.as<OrbGamepad>(); gamepad && gamepad->anyInput()) return gamepad;
    return nullptr;
}

// -1 stands for no input anywhere, since 0 is a valid gamepad id.
int32_t OrbGamepadManager::getFirstActiveGamepadID() const {
    const OrbGamepad* gamepad = getFirstActiveGamepad();
    return gamepad ? gamepad->id : -1;
}

bool OrbGamepadManager::anyButton(int32_t state) const {
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (const auto* gamepad = entry.as<OrbGamepad>(); gamepad && gamepad->anyButton(state)) return true;
    return false;
}

bool OrbGamepadManager::anyInput() const {
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (const auto* gamepad = entry.as<OrbGamepad>(); gamepad && gamepad->anyInput()) return true;
    return false;
}

// `id` is a logical input, so gamepads of different models can be asked the same question;
// checkStatus() is called on each until one matches.
bool OrbGamepadManager::anyHasState(int32_t id, int32_t state) const {
    if (!_gamepads) return false;
    for (const rt::Value& entry : _gamepads->items) {
        if (const auto* gamepad = entry.as<OrbGamepad>(); gamepad && gamepad->checkStatus(id, state)) return true;
    }
    return false;
}

bool OrbGamepadManager::anyPressed(int32_t id) const { return anyHasState(id, OrbInput::PRESSED); }

bool OrbGamepadManager::anyJustPressed(int32_t id) const { return anyHasState(id, OrbInput::JUST_PRESSED); }

bool OrbGamepadManager::anyJustReleased(int32_t id) const { return anyHasState(id, OrbInput::JUST_RELEASED); }

// Returns the first nonzero value in id order, not the largest: 0.2 on gamepad 0 hides -0.9 on
// gamepad 1. The stick carries raw axis numbers, and the same ones are read on every gamepad.
double OrbGamepadManager::anyMovedXAxis(const OrbGamepadAnalogStick* stick) const {
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (const auto* gamepad = entry.as<OrbGamepad>())
                if (const double value = gamepad->getAnalogXAxisValue(stick); value != 0) return value;
    return 0;
}

double OrbGamepadManager::anyMovedYAxis(const OrbGamepadAnalogStick* stick) const {
    if (_gamepads)
        for (const rt::Value& entry : _gamepads->items)
            if (const auto* gamepad = entry.as<OrbGamepad>())
                if (const double value = gamepad->getYAxisRaw(stick); value != 0) return value;
    return 0;
}

// Drops '-' and '_' and lowers A to Z before searching, so the texts below must be lower case
// without those signs or they can never match. "Nintendo RVL-CNT-01" becomes "nintendo rvlcnt01"
// and gives WII_REMOTE. No name, or no match, gives UNKNOWN.
OrbGamepadModel OrbGamepadManager::getModelFromDeviceName(const std::optional<std::string>& name) {
    if (!name) return OrbGamepadModel::UNKNOWN;
    std::string cleaned;
    for (char c : *name) {
        if (c == '-' || c == '_') continue;
        cleaned += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    const auto has = [&](const char* text) { return cleaned.find(text) != std::string::npos; };
    // The first match wins, so the order of these tests matters for a name that contains several
    // of the texts.
    if (has("ouya")) return OrbGamepadModel::OUYA;
    if (has("wireless controller") || has("ps4")) return OrbGamepadModel::PS4;
    if (has("logitech")) return OrbGamepadModel::LOGITECH;
    if ((has("xbox") && has("360")) || has("xinput")) return OrbGamepadModel::XINPUT;
    if (has("nintendo rvlcnt01")) return OrbGamepadModel::WII_REMOTE;
    if (has("mayflash wiimote pc adapter")) return OrbGamepadModel::MAYFLASH_WII_REMOTE;
    if (has("pro controller") || has("joycon l+r")) return OrbGamepadModel::SWITCH_PRO;
    if (has("joycon (l)")) return OrbGamepadModel::SWITCH_JOYCON_LEFT;
    if (has("joycon (r)")) return OrbGamepadModel::SWITCH_JOYCON_RIGHT;
    if (has("mfi")) return OrbGamepadModel::MFI;
    return OrbGamepadModel::UNKNOWN;
}

void OrbGamepadManager::onDeviceAdded(platform::GameInputEvent& event) { addGamepad(event.device.get()); }

void OrbGamepadManager::onDeviceRemoved(platform::GameInputEvent& event) { removeGamepad(event.device.get()); }

// The gamepad's id is the device's index in the platform list at this moment. A device not in that
// list is enabled but gets no gamepad. `_device` is set before the dispatch so that handlers
// receive a gamepad already tied to its device.
void OrbGamepadManager::addGamepad(platform::GameInputDevice* device) {
    if (!device) return;
    device->enabled = true;
    const int32_t id = findGamepadIndex(device);
    if (id < 0) return;
    OrbGamepad* gamepad = createByID(id, getModelFromDeviceName(device->name));
    if (!gamepad) return;  // a destroyed manager keeps no gamepads
    gamepad->_device = device;
    deviceConnected->dispatch1(rt::Value(gamepad));
}

// Matches on the stored device instead of its index, so it also works once the device has left the
// platform list. removeByID() empties places without shrinking the list, which keeps `count` valid
// through the loop.
void OrbGamepadManager::removeGamepad(platform::GameInputDevice* device) {
    if (!device || !_gamepads) return;
    const int32_t count = _gamepads->length();
    for (int32_t i = 0; i < count; ++i)
        if (const OrbGamepad* gamepad = at(i); gamepad && gamepad->_device.get() == device) removeByID(i);
}

int32_t OrbGamepadManager::findGamepadIndex(const platform::GameInputDevice* device) {
    for (int32_t i = 0; i < platform::GameInput::numDevices(); ++i)
        if (platform::GameInput::getDeviceAt(i) == device) return i;
    return -1;
}

// Returns the gamepad already at this id, if there is one, and then ignores `model`. Otherwise it
// makes one and enters it in both lists. Null for a negative id or after destroy().
OrbGamepad* OrbGamepadManager::createByID(int32_t id, std::optional<OrbGamepadModel> model) {
    OrbGamepad* gamepad = at(id);
    if (!gamepad && _gamepads && id >= 0) {
        // Checked before the resize below, so a huge id fails before the list can grow to it.
        rt::checkSize(id, kMaxGamepadID + 1, "Gamepad id");
        auto made = rt::make<OrbGamepad>(id, this, model);
        // Places in between stay null: id 3 on a list of length 1 grows it to 4 and leaves 1 and 2
        // empty.
        if (id >= _gamepads->length()) _gamepads->items.resize(static_cast<size_t>(id) + 1);
        _gamepads->items[id] = rt::Value(made);
        auto& active = _activeGamepads->items;
        // Reusing the first hole keeps the places of the other gamepads, which getByID() callers
        // rely on, and stops the list growing with every reconnection.
        const auto hole = std::find_if(active.begin(), active.end(), [](const rt::Value& v) { return v.isNull(); });
        if (hole != active.end())
            *hole = rt::Value(made);
        else
            active.push_back(rt::Value(made));
        gamepad = made.get();
    }
    if (!gamepad) return nullptr;
    // Also runs for a gamepad that already existed, so `lastActive` is the one most recently asked
    // for here, not the one last used by a player.
    lastActive = gamepad;
    if (!firstActive) firstActive = gamepad;
    return gamepad;
}

// Empties the gamepad's places instead of erasing them, so the other gamepads keep their ids and
// places. An id without a gamepad does nothing.
void OrbGamepadManager::removeByID(int32_t id) {
    // This reference keeps the gamepad alive after both lists let go of it, through the dispatch
    // and destroy() below.
    const rt::Ref<OrbGamepad> gamepad(at(id));
    if (gamepad) {
        _gamepads->items[id] = rt::Value();
        auto& active = _activeGamepads->items;
        const auto found = std::find_if(active.begin(), active.end(),
                                        [&](const rt::Value& v) { return v.as<OrbGamepad>() == gamepad.get(); });
        if (found != active.end()) {
            *found = rt::Value();
            // Dispatched before destroy(), so handlers get a gamepad that this method has not yet
            // torn down, though at() no longer finds it. `firstActive` and `lastActive` are
            // cleared only afterwards.
            deviceDisconnected->dispatch1(rt::Value(gamepad));
        }
        gamepad->destroy();
    }
    // Neither field passes to another connected gamepad; each stays null until createByID() next
    // sets it.
    if (gamepad && lastActive == gamepad) lastActive = nullptr;
    if (gamepad && firstActive == gamepad) firstActive = nullptr;
}

// The strings are the names used for lookup, so they have to stay when a C++ member is renamed.
// The two lists are exposed as well, and `_gamepads` reads as null after destroy().
RT_REFLECT(OrbGamepadManager, "orb.input.gamepad.OrbGamepadManager", rt::Object) {
    r.construct([](rt::Args) { return rt::make<OrbGamepadManager>(); });
    r.staticProperty("_gameInput", [] { return &OrbGamepadManager::_gameInput(); });
    r.field("firstActive", &OrbGamepadManager::firstActive);
    r.field("lastActive", &OrbGamepadManager::lastActive);
    r.property("numActiveGamepads", &OrbGamepadManager::get_numActiveGamepads);
    r.field("globalDeadZone", &OrbGamepadManager::globalDeadZone);
    r.field("deviceConnected", &OrbGamepadManager::deviceConnected);
    r.field("deviceDisconnected", &OrbGamepadManager::deviceDisconnected);
    r.field("_gamepads", &OrbGamepadManager::_gamepads);
    r.field("_activeGamepads", &OrbGamepadManager::_activeGamepads);
    r.method("update", &OrbGamepadManager::update);
    r.method("reset", &OrbGamepadManager::reset);
    r.method("onFocus", &OrbGamepadManager::onFocus);
    r.method("onFocusLost", &OrbGamepadManager::onFocusLost);
    r.method("destroy", &OrbGamepadManager::destroy);
    r.method("getByID", &OrbGamepadManager::getByID);
    r.method("getActiveGamepadIDs", &OrbGamepadManager::getActiveGamepadIDs, {rt::Value()});
    r.method("getActiveGamepads", &OrbGamepadManager::getActiveGamepads, {rt::Value()});
    r.method("getFirstActiveGamepad", &OrbGamepadManager::getFirstActiveGamepad);
    r.method("getFirstActiveGamepadID", &OrbGamepadManager::getFirstActiveGamepadID);
    r.method("anyButton", &OrbGamepadManager::anyButton, {OrbInput::PRESSED});
    r.method("anyInput", &OrbGamepadManager::anyInput);
    r.method("anyHasState", &OrbGamepadManager::anyHasState);
    r.method("anyPressed", &OrbGamepadManager::anyPressed);
    r.method("anyJustPressed", &OrbGamepadManager::anyJustPressed);
    r.method("anyJustReleased", &OrbGamepadManager::anyJustReleased);
    r.method("anyMovedXAxis", &OrbGamepadManager::anyMovedXAxis);
    r.method("anyMovedYAxis", &OrbGamepadManager::anyMovedYAxis);
    r.sharedMethod("getModelFromDeviceName", &OrbGamepadManager::getModelFromDeviceName);
    // Wrapped because the handler takes a reference while the event arrives here as a pointer.
    r.method("onDeviceAdded", [](OrbGamepadManager* m, platform::GameInputEvent* e) { m->onDeviceAdded(rt::deref(e)); });
    r.method("onDeviceRemoved",
             [](OrbGamepadManager* m, platform::GameInputEvent* e) { m->onDeviceRemoved(rt::deref(e)); });
    r.method("addGamepad", &OrbGamepadManager::addGamepad);
    r.method("removeGamepad", &OrbGamepadManager::removeGamepad);
    r.sharedMethod("findGamepadIndex", &OrbGamepadManager::findGamepadIndex);
    r.method("createByID", &OrbGamepadManager::createByID, {rt::Value()});
    r.method("removeByID", &OrbGamepadManager::removeByID);
}
