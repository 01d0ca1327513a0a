#pragma once

#include <cstdint>
#include <functional>

#include "orb/input/IOrbInputManager.h"
#include "orb/input/OrbBaseKeyList.h"
#include "orb/input/OrbInput.h"
#include "platform/events/EventListener.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Array.h"
#include "runtime/Maps.h"

namespace platform {
class Stage;
}

// Base of the keyboard: one input per key code, kept current from the stage's "keyDown" and
// "keyUp" events and aged once per step, answering state queries by code, by arrays of codes
// and, through its four key lists, by key name. ANY (-2) and NONE (-1) never have an input; a
// query of ANY or NONE asks the matching list. A reset releases every key (a held key reads as
// just released once), and losing focus resets.
class OrbKeyManager : public rt::Object, public IOrbInputManager {
    RT_CLASS(OrbKeyManager);

public:
    using KeyListCreator = std::function<rt::Ref<OrbBaseKeyList>(int32_t status, OrbKeyManager* manager)>;

    // Listens to the stage's key events (when an application runs) and makes the four lists,
    // in the order pressed, released, justPressed, justReleased.
    explicit OrbKeyManager(const KeyListCreator& createKeyList);
    ~OrbKeyManager() override;

    // While false, key events change no key state; they are still resolved and still stopped
    // for `preventDefaultKeys`.
    bool enabled = true;
    // Key codes whose key events travel no further than the manager.
    rt::Ref<rt::Array> preventDefaultKeys = rt::make<rt::Array>();
    rt::Ref<OrbBaseKeyList> pressed;
    rt::Ref<OrbBaseKeyList> justPressed;
    rt::Ref<OrbBaseKeyList> released;
    rt::Ref<OrbBaseKeyList> justReleased;
    // Every key input (OrbInput), in the order of creation, and the same by code; both null
    // after `destroy`, when events change nothing and queries find no key.
    rt::Ref<rt::Array> _keyListArray = rt::make<rt::Array>();
    rt::Ref<rt::IntMap> _keyListMap = rt::make<rt::IntMap>();

    bool anyPressed(const rt::Ref<rt::Array>& keys) { return checkKeyArrayState(keys, OrbInput::PRESSED); }
    bool anyJustPressed(const rt::Ref<rt::Array>& keys) { return checkKeyArrayState(keys, OrbInput::JUST_PRESSED); }
    bool anyJustReleased(const rt::Ref<rt::Array>& keys) { return checkKeyArrayState(keys, OrbInput::JUST_RELEASED); }
    // The code of the first input, in array order, that is down / just pressed / just released;
    // NONE when there is none.
    int32_t firstPressed() const;
    int32_t firstJustPressed() const;
    int32_t firstJustReleased() const;
    // Safe: ANY and NONE ask the lists; a code without an input gives false.
    bool checkStatus(int32_t key, int32_t status) const;
    // The input of the code must exist; otherwise the null-reference error.
    bool checkStatusUnsafe(int32_t key, int32_t status) const;
    // Whether one code of the array is in the state (null elements match nothing); false for
    // a missing array.
    bool checkKeyArrayState(const rt::Ref<rt::Array>& keys, int32_t status) const;
    // A new array of the inputs that are down.
    rt::Ref<rt::Array> getIsDown() const;
    rt::Ref<OrbInput> getKey(int32_t key) const;
    // Whether the event's resolved code, or ANY, is in the array.
    bool inKeyArray(const rt::Ref<rt::Array>& keys, platform::KeyboardEvent* event);
    void updateKeyStates(int32_t key, bool down);
    // Stops the event when the code has an input listed in `preventDefaultKeys`.
    void handlePreventDefaultKeys(int32_t key, platform::KeyboardEvent& event);

    virtual void onKeyUp(platform::KeyboardEvent* event);
    virtual void onKeyDown(platform::KeyboardEvent* event);
    // The code an event counts under: here its `keyCode`.
    virtual int32_t resolveKeyCode(platform::KeyboardEvent* event);

    void update() override;
    void reset() override;
    void onFocus() override {}
    void onFocusLost() override { reset(); }
    // Drops both containers; the lists and the stage listeners stay.
    void destroy() override;

protected:
    OrbInput* inputOf(int32_t key) const;
    // Adds an input for the code to both containers.
    void addKey(int32_t key);

private:
    template <class Test>
    int32_t firstWhere(Test test) const;
    void onKey(platform::KeyboardEvent* event, bool down);

    rt::Ref<platform::Stage> stage_;
    rt::Ref<platform::EventListener> keyDown_;
    rt::Ref<platform::EventListener> keyUp_;
};
