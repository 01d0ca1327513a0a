#include "orb/util/OrbBaseSignal.h"

#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/HandedFunction.h"

// The value of `dispatch`. It does not own its signal (that would be a cycle); the signal cuts
// the link when it goes, and a call after that is a null reference.
class OrbBaseSignal::DispatchFunction final : public rt::Function {
public:
    explicit DispatchFunction(OrbBaseSignal* owner) : owner(owner) {}
    rt::Value call(std::span<const rt::Value> args) override {
        if (!owner) rt::throwNullReference();
        rt::Ref<OrbBaseSignal> keep(owner);
        owner->dispatchValues(args);
        return rt::Value();
    }
    std::string name() const override { return "dispatch"; }

    OrbBaseSignal* owner;
};

OrbBaseSignal::OrbBaseSignal()
    : handlers(rt::make<rt::Array>()),
      pendingRemove(rt::make<rt::Array>()),
      dispatchFunction_(rt::make<DispatchFunction>(this)) {
    dispatch = rt::Value(dispatchFunction_);
}

OrbBaseSignal::~OrbBaseSignal() { dispatchFunction_->owner = nullptr; }

void OrbBaseSignal::add(const rt::Value& listener) {
    if (!listener.isNull()) registerListener(listener, false);
}

void OrbBaseSignal::addOnce(const rt::Value& listener) {
    if (!listener.isNull()) registerListener(listener, true);
}

void OrbBaseSignal::remove(const rt::Value& listener) {
    if (listener.isNull()) return;
    if (auto h = getHandler(listener)) removeHandler(h);
}

bool OrbBaseSignal::has(const rt::Value& listener) { return !listener.isNull() && getHandler(listener); }

void OrbBaseSignal::removeAll() {
    if (!handlers) rt::throwNullReference();
    for (const rt::Value& v : handlers->items)
        if (auto* h = v.as<OrbSignalHandler>()) h->destroy();
    handlers->items.clear();
}

// Releases the handlers still listed; a script may have emptied the lists already.
void OrbBaseSignal::destroy() {
    if (handlers) removeAll();
    handlers = nullptr;
    pendingRemove = nullptr;
}

rt::Ref<OrbSignalHandler> OrbBaseSignal::getHandler(const rt::Value& listener) {
    if (!handlers) rt::throwNullReference();
    for (const rt::Value& v : handlers->items) {
        auto* h = v.as<OrbSignalHandler>();
        if (h && rt::sameFunction(h->listener, listener)) return rt::Ref<OrbSignalHandler>(h);
    }
    return nullptr;
}

rt::Ref<OrbSignalHandler> OrbBaseSignal::registerListener(const rt::Value& listener, bool once) {
    auto h = getHandler(listener);
    if (!h) {
        h = rt::make<OrbSignalHandler>(listener, once);
        handlers->push(rt::Value(h));
    } else if (h->dispatchOnce != once) {
        throw rt::Error(rt::Value(
            "You cannot addOnce() then add() the same listener without removing the relationship first."));
    }
    return h;
}

void OrbBaseSignal::removeHandler(rt::Ref<OrbSignalHandler> handler) {
    if (processingListeners) {
        if (!pendingRemove) rt::throwNullReference();
        pendingRemove->push(rt::Value(handler));
        return;
    }
    if (!handlers) rt::throwNullReference();
    auto& items = handlers->items;
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (it->rawObject() == handler.get()) {
            items.erase(it);
            break;
        }
    }
    if (handler) handler->destroy();
}

void OrbBaseSignal::dispatchWith(std::span<const rt::Value> args) {
    rt::Ref<rt::Array> walked = handlers;
    if (!walked) rt::throwNullReference();
    // A listener's error ends the dispatch; the removals it asked for are made at the next one.
    struct Processing {
        bool& flag;
        explicit Processing(bool& flag) : flag(flag) { flag = true; }
        ~Processing() { flag = false; }
    } processing(processingListeners);
    // The listeners present when the dispatch began: one a listener adds hears the next one, so
    // listeners that add listeners cannot keep a dispatch going.
    int32_t present = walked->length();
    for (int32_t i = 0; i < present && i < walked->length(); ++i) {
        rt::Ref<OrbSignalHandler> h(walked->items[static_cast<size_t>(i)].as<OrbSignalHandler>());
        // What a script put in the list that is no handler is left out of it.
        if (!h) {
            walked->items.erase(walked->items.begin() + i--);
            --present;
            continue;
        }
        // A listener a script replaced with what is no function is left out.
        const rt::Ref<rt::Function> listener(h->listener.asFunction());
        if (!listener) continue;
        listener->call(args);
        // A listener of a script that has ended does nothing any more: it is let go.
        if (h->dispatchOnce || listener->ended()) removeHandler(h);
    }
    processingListeners = false;
    rt::Ref<rt::Array> queued = pendingRemove;
    if (!queued) return;
    for (int32_t i = 0; i < queued->length(); ++i)
        removeHandler(rt::Ref<OrbSignalHandler>(queued->items[static_cast<size_t>(i)].as<OrbSignalHandler>()));
    if (queued->length() > 0) pendingRemove = rt::make<rt::Array>();
}

RT_REFLECT(OrbBaseSignal, "orb.util._OrbSignal.OrbBaseSignal", IOrbSignal) {
    r.functionField("dispatch", &OrbBaseSignal::dispatch);
    r.field("handlers", &OrbBaseSignal::handlers);
    r.field("pendingRemove", &OrbBaseSignal::pendingRemove);
    r.field("processingListeners", &OrbBaseSignal::processingListeners);
    r.method("add", &OrbBaseSignal::add);
    r.method("addOnce", &OrbBaseSignal::addOnce);
    r.method("remove", &OrbBaseSignal::remove);
    r.method("has", &OrbBaseSignal::has);
    r.method("removeAll", &OrbBaseSignal::removeAll);
    r.method("destroy", &OrbBaseSignal::destroy);
    r.method("getHandler", &OrbBaseSignal::getHandler);
    r.method("registerListener", &OrbBaseSignal::registerListener);
    r.method("removeHandler", &OrbBaseSignal::removeHandler);
}
