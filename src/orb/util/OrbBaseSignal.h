#pragma once

#include <span>

#include "orb/util/IOrbSignal.h"
#include "orb/util/OrbSignalHandler.h"
#include "runtime/Array.h"

// The listener bookkeeping shared by the signals of every arity. Listeners run in the order they
// were added; each listener has at most one entry. A dispatch calls the listeners present when it
// began: one added meanwhile first hears the next dispatch. Removals asked for while a dispatch
// runs are queued and made when it ends, so the walk never skips an entry.
class OrbBaseSignal : public IOrbSignal {
    RT_CLASS(OrbBaseSignal);

public:
    OrbBaseSignal();
    ~OrbBaseSignal() override;

    // The concrete signal's dispatch method as a function value.
    rt::Value dispatch;
    rt::Ref<rt::Array> handlers;
    rt::Ref<rt::Array> pendingRemove;
    bool processingListeners = false;

    void add(const rt::Value& listener) override;
    void addOnce(const rt::Value& listener) override;
    void remove(const rt::Value& listener) override;
    bool has(const rt::Value& listener) override;
    void removeAll() override;
    void destroy() override;
    rt::Ref<OrbSignalHandler> getHandler(const rt::Value& listener);
    rt::Ref<OrbSignalHandler> registerListener(const rt::Value& listener, bool once);
    void removeHandler(rt::Ref<OrbSignalHandler> handler);

protected:
    // Calls every listener with `args`, then makes the queued removals.
    void dispatchWith(std::span<const rt::Value> args);
    // The concrete arity's dispatch, given the arguments of a by-name call.
    virtual void dispatchValues(std::span<const rt::Value> args) = 0;

private:
    class DispatchFunction;
    rt::Ref<DispatchFunction> dispatchFunction_;
};
