/*
 * Keeps one listener list per event type and runs an event over the lists from the outermost
 * parent to the target and back. dispatch gathers the whole path first and then calls invoke on
 * its members, so the route is fixed before a listener runs. invoke counts the runs over a list;
 * additions and removals made meanwhile wait until settle applies them after the outermost run.
 * The path buffers are shared by all dispatchers, so dispatching belongs to one thread.
 */
#include "platform/events/EventDispatcher.h"

#include <algorithm>
#include <deque>

#include "platform/events/Event.h"
#include "platform/events/EventListener.h"

namespace platform {

namespace {

// Event paths, one buffer per nesting level of dispatch (a listener may dispatch again), reused so
// that a warm dispatch allocates nothing. A deque keeps outer buffers in place while inner ones
// are added.
std::deque<std::vector<rt::Ref<EventDispatcher>>> pathPool;
// How many buffers are in use, which is also the index of the next one to lease.
size_t pathDepth = 0;

class PathLease {
public:
    PathLease() {
        if (pathDepth == pathPool.size()) pathPool.emplace_back();
        path_ = &pathPool[pathDepth++];
    }
    ~PathLease() {
        // Cleared while the depth still counts this buffer, so a dispatch set off by releasing a
        // last reference would lease another one. The capacity stays for reuse.
        path_->clear();
        --pathDepth;
    }
    std::vector<rt::Ref<EventDispatcher>>& path() { return *path_; }

private:
    std::vector<rt::Ref<EventDispatcher>>* path_;
};

// An EventListener gets the event directly; any other function is called with the event wrapped as
// its single argument.
void callListener(rt::Function& fn, Event& event) {
    if (auto* handler = dynamic_cast<EventListener*>(&fn)) {
        handler->handle(event);
        return;
    }
    const rt::Value arg(static_cast<const rt::Object*>(&event));
    fn.call(std::span<const rt::Value>(&arg, 1));
}

}  // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::~EventDispatcher() = default;

// The lists are held by pointer, so a result stays valid when a listener adds another type and
// lists_ grows.
EventDispatcher::ListenerList* EventDispatcher::find(const std::string& type) const {
    for (const auto& list : lists_)
        if (list->type == type) return list.get();
    return nullptr;
}

namespace {

// Highest priority first, and equal ones in the order they were added: a new 0 put into 5, 0, -1
// goes between the 0 and the -1.
template <class Entries, class Entry>
void insertByPriority(Entries& entries, Entry entry) {
    const auto at = std::find_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.priority < entry.priority; });
    entries.insert(at, std::move(entry));
}

// Priority is not part of the identity. Removed entries are passed over, so a listener taken off
// during a dispatch can be added again before it ends.
template <class Entries>
auto findEntry(Entries& entries, const Listener& listener, bool useCapture) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) {
        return !e.removed && e.listener == listener && e.useCapture == useCapture;
    });
}

}  // namespace

void EventDispatcher::addEventListener(const std::string& type, const Listener& listener, bool useCapture,
                                       int32_t priority) {
    if (!listener) return;
    ListenerList* list = find(type);
    if (!list) {
        lists_.push_back(std::make_unique<ListenerList>());
        list = lists_.back().get();
        list->type = type;
    }
    // Adding a listener again changes nothing, not even its priority; it has to be removed first
    // for that.
    if (findEntry(list->entries, listener, useCapture) != list->entries.end() ||
        findEntry(list->pending, listener, useCapture) != list->pending.end())
        return;
    Entry entry{listener, priority, useCapture, false};
    if (list->dispatching > 0)
        list->pending.push_back(std::move(entry));
    else
        insertByPriority(list->entries, std::move(entry));
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener, bool useCapture) {
    ListenerList* list = find(type);
    if (!list) return;
    // No loop runs over `pending`, so an entry there can be erased at once, even during a
    // dispatch.
    if (auto it = findEntry(list->pending, listener, useCapture); it != list->pending.end()) {
        list->pending.erase(it);
        return;
    }
    auto it = findEntry(list->entries, listener, useCapture);
    if (it == list->entries.end()) return;
    if (list->dispatching > 0) {
        // Erasing here would shift the later entries under the index loop in invoke, and one would
        // be skipped.
        it->removed = true;
        list->hasRemoved = true;
    } else {
        list->entries.erase(it);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    const ListenerList* list = find(type);
    if (!list) return false;
    if (!list->pending.empty()) return true;
    return std::any_of(list->entries.begin(), list->entries.end(), [](const Entry& e) { return !e.removed; });
}

void EventDispatcher::settle(ListenerList& list) {
    if (list.hasRemoved) {
        std::erase_if(list.entries, [](const Entry& e) { return e.removed; });
        list.hasRemoved = false;
    }
    // Taken in the order of adding, which keeps that order among equal priorities.
    for (Entry& entry : list.pending) insertByPriority(list.entries, std::move(entry));
    list.pending.clear();
}

void EventDispatcher::invoke(Event& event, bool capturePhase) {
    ListenerList* list = find(event.type());
    if (!list) return;
    event.currentTarget_ = this;

    // Entries stay in place while any dispatch runs over them; changes wait in `pending` and in
    // the `removed` marks until the outermost dispatch of this list ends.
    struct Guard {
        ListenerList& list;
        explicit Guard(ListenerList& l) : list(l) { ++list.dispatching; }
        // A destructor, so the count comes down and waiting changes are applied even when a
        // listener throws.
        ~Guard() {
            if (--list.dispatching == 0) settle(list);
        }
    } guard(*list);

    const size_t count = list->entries.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = list->entries[i];
        if (entry.removed || entry.useCapture != capturePhase) continue;
        const Listener listener = entry.listener;
        callListener(*listener, event);
        // Only an immediate stop ends this loop; a plain one is checked in dispatch, between
        // dispatchers.
        if (event.stoppedImmediate_) break;
    }
}

bool EventDispatcher::dispatchEvent(const rt::Ref<Event>& event) { return dispatch(*event, true); }

bool EventDispatcher::dispatch(Event& event, bool throughPath) {
    const rt::Ref<EventDispatcher> self(this);  // a listener may drop the last other reference
    event.beginDispatch(this);

    PathLease lease;
    auto& path = lease.path();
    // The nearest parent comes first. For a target in B, itself in A, the path is B, A: capture
    // walks it backwards and bubbling forwards. Without a path both loops have nothing to visit.
    if (throughPath)
        for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) path.emplace_back(p);

    event.phase_ = EventPhase::CAPTURING_PHASE;
    for (size_t i = path.size(); i-- > 0 && !event.stopped_;) path[i]->invoke(event, true);

    if (!event.stopped_) {
        event.phase_ = EventPhase::AT_TARGET;
        // The target runs its non-capture listeners only; its capture listeners hear events aimed
        // at its descendants.
        invoke(event, false);
    }

    if (event.bubbles_) {
        event.phase_ = EventPhase::BUBBLING_PHASE;
        for (size_t i = 0; i < path.size() && !event.stopped_; ++i) path[i]->invoke(event, false);
    }

    event.currentTarget_ = nullptr;
    event.phase_ = EventPhase::NONE;
    return !event.defaultPrevented_;
}


RT_REFLECT(EventDispatcher, "openfl.events.EventDispatcher", rt::Object) {
    r.construct([](rt::Args) { return rt::make<EventDispatcher>(); });
    r.method("addEventListener", &EventDispatcher::addEventListener, {false, 0});
    r.method("removeEventListener", &EventDispatcher::removeEventListener, {false});
    r.method("hasEventListener", &EventDispatcher::hasEventListener);
    r.method("dispatchEvent", &EventDispatcher::dispatchEvent);
}

}  // namespace platform
