#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Function.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"

namespace platform {

class Event;

// A listener is any function value taking the event: a script function or an EventListener.
using Listener = rt::Ref<rt::Function>;

// Keeps listeners per event type and sends events to them.
//
// Listeners of higher priority run first; equal priorities run in the order they were added.
// Adding a listener that is already registered (same type, function and phase) does nothing.
// Changes made while an event is being dispatched are safe: a listener removed during a dispatch
// is not called afterwards, and one added during a dispatch first hears the next event.
class EventDispatcher : public rt::Object {
    RT_CLASS(EventDispatcher);

public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListener(const std::string& type, const Listener& listener, bool useCapture = false,
                          int32_t priority = 0);
    void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
    bool hasEventListener(const std::string& type) const;
    // Sends the event through its path (see Event); false when a listener prevented its default.
    // Events are reference-counted objects: scripts may keep the one they receive.
    bool dispatchEvent(const rt::Ref<Event>& event);

protected:
    // The next dispatcher towards the root in the event path; null for a lone dispatcher.
    virtual EventDispatcher* eventParent() const { return nullptr; }

private:
    friend class Stage;

    // With `throughPath` false only the target's own listeners hear the event (the stage's
    // broadcasts such as "enterFrame").
    bool dispatch(Event& event, bool throughPath);

    struct Entry {
        Listener listener;
        int32_t priority;
        bool useCapture;
        bool removed;
    };
    struct ListenerList {
        std::string type;
        std::vector<Entry> entries;  // sorted by priority, stable
        std::vector<Entry> pending;  // added while dispatching, merged afterwards
        int32_t dispatching = 0;
        bool hasRemoved = false;
    };

    ListenerList* find(const std::string& type) const;
    // Runs the listeners of one phase on this dispatcher.
    void invoke(Event& event, bool capturePhase);
    static void settle(ListenerList& list);

    std::vector<std::unique_ptr<ListenerList>> lists_;
};

}  // namespace platform
