#pragma once

// A script as the game's script hosts are one, for a test's calls: `run` makes a call of it as the
// game's door does (its running script, under its time budget) and gives what the call raised.

#include <optional>
#include <string>
#include <utility>

#include "runtime/RunningScript.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptDoor.h"
#include "runtime/ScriptHost.h"

class AsScript final : public rt::ScriptHost {
public:
    explicit AsScript(std::string name) : name_(std::move(name)) {}
    void reportLaterFailure(const rt::Error&) override {}
    std::string hostName() const override { return name_; }

    template <class F>
    std::optional<rt::Error> run(F&& work) {
        return rt::ScriptDoor::attempt([&] {
            const rt::RunningScript running(nullptr, this);
            const rt::ScriptBudget::Call call(life(), "test");
            work();
        });
    }

protected:
    void halted(const std::string&) override {}

private:
    std::string name_;
};
