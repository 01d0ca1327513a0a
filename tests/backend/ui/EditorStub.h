#pragma once

// An editor as the widgets see it: a state that hears widget events, and a fixture that opens
// it and writes the owners' callbacks and the events into one log, in the order they came.

#include <string>
#include <vector>

#include "WidgetGame.h"
#include "backend/ui/VorpaUIEvent.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

// Logs "event:<id>" and keeps the last sender.
class EditorStub : public OrbState, public VorpaUIEvent {
    RT_CLASS(EditorStub);

public:
    explicit EditorStub(std::vector<std::string>* log = nullptr) : log(log) {}
    void UIEvent(const std::string& id, const rt::Value& sender) override;

    std::vector<std::string>* log;
    rt::Value lastSender;
};

// The same as a sub-state opened over an editor; its log entries start with "inner:".
class EditorSubStub : public OrbSubState, public VorpaUIEvent {
    RT_CLASS(EditorSubStub);

public:
    explicit EditorSubStub(std::vector<std::string>* log = nullptr) : log(log) {}
    void UIEvent(const std::string& id, const rt::Value& sender) override;

    std::vector<std::string>* log;
    rt::Value lastSender;
};

class WidgetTest : public WidgetGame {
protected:
    void SetUp() override {
        WidgetGame::SetUp();
        knowWidgetImages();
        editor = enterState(rt::make<EditorStub>(&log));
    }
    void TearDown() override {
        editor = nullptr;
        WidgetGame::TearDown();
    }

    // The widget is updated and drawn with the editor from the next frame on.
    template <class W>
    rt::Ref<W> place(rt::Ref<W> widget) {
        editor->add(widget.get());
        return widget;
    }
    // A callback that logs the entry each time it runs.
    rt::Value logs(const std::string& entry) {
        return rt::Value(rt::makeFunction(entry, -1, [this, entry](std::span<const rt::Value> args) {
            log.push_back(args.empty() ? entry : entry + "(" + args[0].toString() + ")");
            return rt::Value();
        }));
    }
    // The log so far, emptied.
    std::vector<std::string> taken() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    rt::Ref<EditorStub> editor;
};

using Log = std::vector<std::string>;
