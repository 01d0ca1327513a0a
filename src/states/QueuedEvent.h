#pragma once

#include <string>
#include <utility>

#include "runtime/Reflect.h"

// One chart event as the play state queues it while it loads the chart: when it fires
// (milliseconds), its name and its two values as the chart gives them (normally texts).
class QueuedEvent final : public rt::Object {
    RT_CLASS(QueuedEvent);

public:
    QueuedEvent() = default;
    QueuedEvent(double strumTime, std::string event, rt::Value value1, rt::Value value2)
        : strumTime(strumTime), event(std::move(event)), value1(std::move(value1)), value2(std::move(value2)) {}

    double strumTime = 0;
    std::string event;
    rt::Value value1;
    rt::Value value2;
};
