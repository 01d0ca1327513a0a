#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "TweenTarget.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/Value.h"

// A fresh manager that is also the global one, a clock stepped by the test, and a log of the
// callbacks as "<clock>:<tag>".
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { OrbTween::globalManager = manager = rt::make<OrbTweenManager>(); }
    void TearDown() override {
        // Emptied as at a state switch: the manager and its tweens hold each other.
        manager->clear();
        manager->destroy();
        OrbTween::globalManager = nullptr;
    }

    void step(double elapsed, int times = 1) {
        for (int i = 0; i < times; ++i) {
            clock += elapsed;
            manager->update(elapsed);
        }
    }

    // A callback that logs its tag with the clock (and runs `also`, when given, with the tween).
    rt::Value logs(const std::string& tag, std::function<void(OrbTween&)> also = {}) {
        return rt::Value(rt::makeFunction(tag, 1, [this, tag, also](std::span<const rt::Value> args) {
            log.push_back(rt::Value(clock).toString() + ":" + tag);
            if (also) also(*args[0].as<OrbTween>());
            return rt::Value();
        }));
    }

    static rt::Value record(std::initializer_list<std::pair<rt::Name, rt::Value>> fields) {
        return rt::Value(rt::make<rt::Record>(fields));
    }

    static rt::Ref<rt::Array> list(std::initializer_list<rt::Value> items) { return rt::make<rt::Array>(items); }

    rt::Ref<OrbTweenManager> manager;
    rt::Ref<TweenTarget> target = rt::make<TweenTarget>();
    double clock = 0;
    std::vector<std::string> log;
};
