#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/Reflect.h"

namespace platform {

class EventDispatcher;

enum class EventPhase : uint8_t { NONE = 0, CAPTURING_PHASE = 1, AT_TARGET = 2, BUBBLING_PHASE = 3 };

// An event travelling through dispatchers: capture from the stage down to the target's parent,
// the target itself, then (when it bubbles) back up to the stage.
class Event : public rt::Object {
    RT_CLASS(Event);

public:
    static constexpr const char* ACTIVATE = "activate";
    static constexpr const char* ADDED = "added";
    static constexpr const char* CHANGE = "change";
    static constexpr const char* CLOSE = "close";
    static constexpr const char* COMPLETE = "complete";
    static constexpr const char* ADDED_TO_STAGE = "addedToStage";
    static constexpr const char* CANCEL = "cancel";
    static constexpr const char* DEACTIVATE = "deactivate";
    static constexpr const char* ENTER_FRAME = "enterFrame";
    static constexpr const char* MOUSE_LEAVE = "mouseLeave";
    static constexpr const char* REMOVED = "removed";
    static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
    static constexpr const char* RESIZE = "resize";
    static constexpr const char* SELECT = "select";
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    static constexpr const char* UNLOAD = "unload";

    explicit Event(std::string_view type, bool bubbles = false, bool cancelable = false);
    ~Event() override;

    const std::string& type() const noexcept { return type_; }
    bool bubbles() const noexcept { return bubbles_; }
    bool cancelable() const noexcept { return cancelable_; }
    EventDispatcher* target() const noexcept { return target_.get(); }
    EventDispatcher* currentTarget() const noexcept { return currentTarget_; }
    EventPhase eventPhase() const noexcept { return phase_; }

    // Listeners of the current dispatcher still run; later dispatchers do not see the event.
    void stopPropagation() noexcept { stopped_ = true; }
    // No further listener sees the event, not even those of the current dispatcher.
    void stopImmediatePropagation() noexcept { stopped_ = stoppedImmediate_ = true; }
    // Marks a cancelable event as cancelled; dispatchEvent then answers false.
    void preventDefault() noexcept {
        if (cancelable_) defaultPrevented_ = true;
    }
    bool isDefaultPrevented() const noexcept { return defaultPrevented_; }

private:
    friend class EventDispatcher;

    // Clears the state of a previous dispatch so that an event object can be sent again.
    void beginDispatch(EventDispatcher* target);

    std::string type_;
    bool bubbles_;
    bool cancelable_;
    bool stopped_ = false;
    bool stoppedImmediate_ = false;
    bool defaultPrevented_ = false;
    EventPhase phase_ = EventPhase::NONE;
    rt::Ref<EventDispatcher> target_;
    EventDispatcher* currentTarget_ = nullptr;  // set only while a dispatcher runs its listeners
};

}  // namespace platform
