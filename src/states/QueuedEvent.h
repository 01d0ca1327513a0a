#pragma once

#include <string>
#include <utility>

#include "runtime/Reflect.h"

// One chart event as the play state queues it while it loads the chart: when it fires
// (milliseconds), its name and its two values.
class QueuedEvent final : public rt::Object {
    RT_CLASS(QueuedEvent);

public:
    QueuedEvent() = default;
    QueuedEvent(double strumTime, std::string event, std::string value1, std::string value2)
        : strumTime(strumTime), event(std::move(event)), value1(std::move(value1)), value2(std::move(value2)) {}

    double strumTime = 0;
    std::string event;
    std::string value1;
    std::string value2;
};
