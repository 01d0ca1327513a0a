/*
 * Turns the stage's key events into per-key input states and answers queries about them. An event
 * goes from the stage listener through `onKey` to the input of its code, found in `_keyListMap`;
 * `update` then ages every input through `_keyListArray`. Both containers share the same input
 * objects, so a change made through one is seen through the other. The four key lists, made by the
 * creator passed in, serve the ANY and NONE queries and read their answers back from this manager.
 */
#include "orb/input/OrbKeyManager.h"

#include "orb/OrbG.h"
#include "orb/input/keyboard/OrbKey.h"
#include "platform/display/Stage.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

OrbKeyManager::OrbKeyManager(const KeyListCreator& createKeyList) {
    // Without a stage no listeners are made: the manager still works, but its keys change only
    // through direct calls such as `updateKeyStates`.
    if ((stage_ = rt::Ref<platform::Stage>(OrbG::get_stage()))) {
        keyDown_ = platform::EventListener::make(
            [this](platform::Event& e) { onKeyDown(dynamic_cast<platform::KeyboardEvent*>(&e)); });
        keyUp_ = platform::EventListener::make(
            [this](platform::Event& e) { onKeyUp(dynamic_cast<platform::KeyboardEvent*>(&e)); });
        stage_->addEventListener(platform::KeyboardEvent::KEY_DOWN, keyDown_);
        stage_->addEventListener(platform::KeyboardEvent::KEY_UP, keyUp_);
    }
    // The creator runs while the manager is still being constructed, so it may keep the pointer
    // but should not count on anything a derived class sets up later.
    pressed = createKeyList(OrbInput::PRESSED, this);
    released = createKeyList(OrbInput::RELEASED, this);
    justPressed = createKeyList(OrbInput::JUST_PRESSED, this);
    justReleased = createKeyList(OrbInput::JUST_RELEASED, this);
}

// The listeners hold the manager without a reference, so they go with it.
OrbKeyManager::~OrbKeyManager() {
    if (stage_) {
        stage_->removeEventListener(platform::KeyboardEvent::KEY_DOWN, keyDown_);
        stage_->removeEventListener(platform::KeyboardEvent::KEY_UP, keyUp_);
    }
}

OrbInput* OrbKeyManager::inputOf(int32_t key) const {
    return _keyListMap ? _keyListMap->get(key).as<OrbInput>() : nullptr;
}

// Add each code once: the map finds one input per code, while the array would list a second one as
// well.
void OrbKeyManager::addKey(int32_t key) {
    auto input = rt::make<OrbInput>(rt::Value(key));
    _keyListArray->push(rt::Value(input));
    _keyListMap->set(key, rt::Value(input));
}

// Scans in creation order, so with several matches the key added first wins, not the one pressed
// first. Without a match, or after `destroy`, the result is `OrbKey::NONE`.
template <class Test>
int32_t OrbKeyManager::firstWhere(Test test) const {
    if (_keyListArray)
        for (const rt::Value& entry : _keyListArray->items)
            if (const auto* input = entry.as<OrbInput>(); input && test(*input)) return input->ID.toInt();
    return OrbKey::NONE;
}

int32_t OrbKeyManager::firstPressed() const {
    return firstWhere([](const OrbInput& i) { return i.get_pressed(); });
}
int32_t OrbKeyManager::firstJustPressed() const {
    return firstWhere([](const OrbInput& i) { return i.get_justPressed(); });
}
int32_t OrbKeyManager::firstJustReleased() const {
    return firstWhere([](const OrbInput& i) { return i.get_justReleased(); });
}

// ANY and NONE are not real keys, so they go to the list for the status. With an unknown status no
// list is chosen, and the code is looked up like any other. A code without an input gives false
// here, where `checkStatusUnsafe` would raise the null-reference error.
bool OrbKeyManager::checkStatus(int32_t key, int32_t status) const {
    if (key == OrbKey::ANY || key == OrbKey::NONE) {
        const OrbBaseKeyList* list = status == OrbInput::PRESSED         ? pressed.get()
                                     : status == OrbInput::JUST_PRESSED  ? justPressed.get()
                                     : status == OrbInput::RELEASED      ? released.get()
                                     : status == OrbInput::JUST_RELEASED ? justReleased.get()
                                                                         : nullptr;
        if (list) return key == OrbKey::ANY ? list->get_ANY() : list->get_NONE();
    }
    return inputOf(key) ? checkStatusUnsafe(key, status) : false;
}

bool OrbKeyManager::checkStatusUnsafe(int32_t key, int32_t status) const {
    return rt::deref(inputOf(key)).hasState(status);
}

bool OrbKeyManager::checkKeyArrayState(const rt::Ref<rt::Array>& keys, int32_t status) const {
    if (!keys) return false;
    // Goes through `checkStatus`, so ANY and NONE work as entries too; null entries are skipped.
    for (const rt::Value& key : keys->items)
        if (!key.isNull() && checkStatus(key.toInt(), status)) return true;
    return false;
}

// The array is new at each call, but its entries are the live inputs, so their states go on
// changing after the call.
rt::Ref<rt::Array> OrbKeyManager::getIsDown() const {
    auto down = rt::make<rt::Array>();
    if (_keyListArray)
        for (const rt::Value& entry : _keyListArray->items)
            if (const auto* input = entry.as<OrbInput>(); input && input->get_pressed()) down->push(entry);
    return down;
}

rt::Ref<OrbInput> OrbKeyManager::getKey(int32_t key) const { return rt::Ref<OrbInput>(inputOf(key)); }

bool OrbKeyManager::inKeyArray(const rt::Ref<rt::Array>& keys, platform::KeyboardEvent* event) {
    // A missing array answers before the event is looked at; with an array, a null event raises
    // the null-reference error.
    if (!keys) return false;
    const int32_t code = resolveKeyCode(event);
    for (const rt::Value& key : keys->items)
        if (!key.isNull() && (key.toInt() == code || key.toInt() == OrbKey::ANY)) return true;
    return false;
}

void OrbKeyManager::updateKeyStates(int32_t key, bool down) {
    // Codes that were not added have no input and are ignored.
    if (OrbInput* input = inputOf(key)) down ? input->press() : input->release();
}

// Only codes that have an input can be stopped; a listed code unknown to the manager travels on.
void OrbKeyManager::handlePreventDefaultKeys(int32_t key, platform::KeyboardEvent& event) {
    const OrbInput* input = inputOf(key);
    if (!input || !preventDefaultKeys) return;
    for (const rt::Value& listed : preventDefaultKeys->items) {
        if (listed == input->ID) {
            event.stopImmediatePropagation();
            event.stopPropagation();
            return;
        }
    }
}

void OrbKeyManager::onKey(platform::KeyboardEvent* event, bool down) {
    // Resolving the code first also checks the event: a null one, which is what the listeners'
    // cast yields for another event type, raises the error here, before the dereference below.
    const int32_t code = resolveKeyCode(event);
    // Runs before the `enabled` test, so listed keys are stopped even while the manager ignores
    // key input.
    handlePreventDefaultKeys(code, *event);
    if (enabled) updateKeyStates(code, down);
}

void OrbKeyManager::onKeyUp(platform::KeyboardEvent* event) { onKey(event, false); }
void OrbKeyManager::onKeyDown(platform::KeyboardEvent* event) { onKey(event, true); }

int32_t OrbKeyManager::resolveKeyCode(platform::KeyboardEvent* event) { return rt::deref(event).keyCode; }

void OrbKeyManager::update() {
    if (!_keyListArray) return;
    for (const rt::Value& entry : _keyListArray->items)
        if (auto* input = entry.as<OrbInput>()) input->update();
}

// Uses `release` and not `OrbInput::reset`: a held key goes from 1 to -1, so code waiting for the
// key to come up still sees it, while a key at rest stays at 0.
void OrbKeyManager::reset() {
    if (!_keyListArray) return;
    for (const rt::Value& entry : _keyListArray->items)
        if (auto* input = entry.as<OrbInput>()) input->release();
}

// The stage listeners stay until the destructor; events arriving in between find no map and change
// nothing. `ANY` and `NONE` of the key lists raise the null-reference error from here on.
void OrbKeyManager::destroy() {
    _keyListArray = nullptr;
    _keyListMap = nullptr;
}

RT_REFLECT(OrbKeyManager, "orb.input.OrbKeyManager", rt::Object) {
    r.construct([](rt::Args a) {
        // The script's creator is captured by value, as the wrapper calls it once for each of the
        // four lists. A result that is not a key list leaves that list null.
        const rt::Value creator = a.value(0);
        return rt::make<OrbKeyManager>([creator](int32_t status, OrbKeyManager* manager) {
            return rt::Ref<OrbBaseKeyList>(rt::callValue(creator, rt::Value(status), rt::Value(manager)).as<OrbBaseKeyList>());
        });
    });
    r.field("enabled", &OrbKeyManager::enabled);
    r.field("preventDefaultKeys", &OrbKeyManager::preventDefaultKeys);
    r.field("pressed", &OrbKeyManager::pressed);
    r.field("justPressed", &OrbKeyManager::justPressed);
    r.field("released", &OrbKeyManager::released);
    r.field("justReleased", &OrbKeyManager::justReleased);
    r.field("_keyListArray", &OrbKeyManager::_keyListArray);
    r.field("_keyListMap", &OrbKeyManager::_keyListMap);
    r.method("anyPressed", &OrbKeyManager::anyPressed);
    r.method("anyJustPressed", &OrbKeyManager::anyJustPressed);
    r.method("anyJustReleased", &OrbKeyManager::anyJustReleased);
    r.method("firstPressed", &OrbKeyManager::firstPressed);
    r.method("firstJustPressed", &OrbKeyManager::firstJustPressed);
    r.method("firstJustReleased", &OrbKeyManager::firstJustReleased);
    r.method("checkStatus", &OrbKeyManager::checkStatus);
    r.method("checkStatusUnsafe", &OrbKeyManager::checkStatusUnsafe);
    r.method("checkKeyArrayState", &OrbKeyManager::checkKeyArrayState);
    r.method("getIsDown", &OrbKeyManager::getIsDown);
    r.method("getKey", &OrbKeyManager::getKey);
    r.method("inKeyArray", &OrbKeyManager::inKeyArray);
    r.method("updateKeyStates", &OrbKeyManager::updateKeyStates);
    // The method takes a reference, so this wrapper turns a script's null event into the
    // null-reference error.
    r.method("handlePreventDefaultKeys", [](OrbKeyManager* m, int32_t key, platform::KeyboardEvent* event) {
        m->handlePreventDefaultKeys(key, rt::deref(event));
    });
    r.method("onKeyUp", &OrbKeyManager::onKeyUp);
    r.method("onKeyDown", &OrbKeyManager::onKeyDown);
    r.method("resolveKeyCode", &OrbKeyManager::resolveKeyCode);
    r.method("update", &OrbKeyManager::update);
    r.method("reset", &OrbKeyManager::reset);
    r.method("onFocus", &OrbKeyManager::onFocus);
    r.method("onFocusLost", &OrbKeyManager::onFocusLost);
    r.method("destroy", &OrbKeyManager::destroy);
}
