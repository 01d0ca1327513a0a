#pragma once

#include <functional>

#include "runtime/Function.h"

namespace platform {

class Event;

// A C++ event handler seen as a function value, so C++ code and scripts register listeners the
// same way and a listener is removed by the identity of the object that was added.
class EventListener final : public rt::Function {
public:
    using Handler = std::function<void(Event&)>;

    explicit EventListener(Handler handler) : handler_(std::move(handler)) {}
    static rt::Ref<EventListener> make(Handler handler) { return rt::make<EventListener>(std::move(handler)); }

    void handle(Event& event) { handler_(event); }
    rt::Value call(std::span<const rt::Value> args) override;
    int32_t arity() const override { return 1; }
    std::string name() const override { return "<event listener>"; }

private:
    Handler handler_;
};

}  // namespace platform
