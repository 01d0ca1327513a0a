#include "runtime/ScriptHost.h"

#include <algorithm>
#include <utility>

#include "runtime/CycleCollector.h"
#include "runtime/RunningScript.h"
#include "runtime/ScriptLoad.h"

namespace rt {

ScriptHost::ScriptHost() : life_(std::make_shared<ScriptHost*>(this)), mark_(std::make_shared<Mark>(life_)) {
    if (ScriptHost* maker = RunningScript::currentHost(); maker && !maker->ended()) {
        maker_ = maker->life_;
        // Lives of scripts already gone are dropped as the list grows, so a script making many
        // keeps only those still alive.
        std::erase_if(maker->made_, [](const Held& made) { return made.expired(); });
        maker->made_.push_back(life_);
    }
    ScriptLoad::enlist(load_, *this);
}

ScriptHost::~ScriptHost() {
    endLife();
    ScriptLoad::delist(load_);
}

void ScriptHost::endLife() noexcept {
    // The lists the collections kept, sized by the largest of them, go with a script that is no
    // other's: what it left behind needs them no more.
    if (*life_ && !maker_.lock()) CycleCollector::letGoOfSpareLists();
    *life_ = nullptr;
    // Data only, no script's code: a life ends the same inside a destructor as anywhere else.
    for (const std::weak_ptr<Ending>& ending : std::exchange(endings_, {}))
        if (const std::shared_ptr<Ending> work = ending.lock()) work->scriptEnded();
    for (const Held& made : std::exchange(made_, {}))
        if (const Life life = made.lock(); life && *life) (*life)->endLife();
}

void ScriptHost::endsWithIt(std::weak_ptr<Ending> work) {
    if (ended()) {
        if (const std::shared_ptr<Ending> running = work.lock()) running->scriptEnded();
        return;
    }
    // Work already gone is dropped as the list grows, so a script making many keeps only what runs.
    std::erase_if(endings_, [](const std::weak_ptr<Ending>& ending) { return ending.expired(); });
    endings_.push_back(std::move(work));
}

void ScriptHost::markStopped() noexcept {
    mark_->stopped = true;
    for (const Held& made : made_)
        if (const Life life = made.lock(); life && *life) (*life)->markStopped();
}

const ScriptHost& ScriptHost::owner() const noexcept {
    const ScriptHost* owner = this;
    for (Life maker = maker_.lock(); maker && *maker; maker = (*maker)->maker_.lock()) owner = *maker;
    return *owner;
}

void ScriptHost::adoptedByGame() noexcept {
    if (RunningScript::currentHost()) return;
    const Life maker = std::exchange(maker_, Held()).lock();
    if (!maker || !*maker) return;
    std::erase_if((*maker)->made_, [this](const Held& made) {
        const Life life = made.lock();
        return !life || life == life_;
    });
}

}  // namespace rt
