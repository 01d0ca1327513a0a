/*
 * Checks the order in which listeners run, on a lone EventDispatcher and then along a chain of
 * nested sprites. Recorder makes listeners that write their name to one shared log, and each test
 * compares that log with the expected sequence. An optional extra action lets a listener change
 * the dispatcher, dispatch again or stop the event while a dispatch is under way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/EventListener.h"

using namespace platform;

namespace {

// Listeners that append their name to a shared log.
struct Recorder {
    std::vector<std::string> log;
    // The name is logged before the extra action runs, so a dispatch started by that action logs
    // after its caller. The listener keeps a pointer to this Recorder, which must outlive every
    // dispatch.
    Listener make(std::string name, std::function<void(Event&)> also = {}) {
        return EventListener::make([this, name, also](Event& e) {
            log.push_back(name);
            if (also) also(e);
        });
    }
};

}  // namespace

TEST(EventDispatcher, RunsHigherPrioritiesFirstAndEqualOnesInAddOrder) {
    auto d = rt::make<EventDispatcher>();
    Recorder r;
    d->addEventListener("ping", r.make("low"), false, -5);
    // Without a priority a listener sorts between -5 and 10, and equal ones keep the order they
    // were added in.
    d->addEventListener("ping", r.make("a0"));
    d->addEventListener("ping", r.make("high"), false, 10);
    d->addEventListener("ping", r.make("b0"));
    d->addEventListener("pong", r.make("other"));
    d->dispatchEvent(rt::make<Event>("ping"));
    EXPECT_EQ(r.log, (std::vector<std::string>{"high", "a0", "b0", "low"}));
}

TEST(EventDispatcher, AddingTheSameListenerTwiceKeepsOneAndRemovalForgetsIt) {
    auto d = rt::make<EventDispatcher>();
    Recorder r;
    const Listener l = r.make("l");
    d->addEventListener("ping", l);
    // A different priority doesn't make it a different listener, so there is still one call.
    d->addEventListener("ping", l, false, 3);
    d->dispatchEvent(rt::make<Event>("ping"));
    EXPECT_EQ(r.log.size(), 1u);
    EXPECT_TRUE(d->hasEventListener("ping"));
    d->removeEventListener("ping", l, true);  // other phase: not the registered one
    EXPECT_TRUE(d->hasEventListener("ping"));
    d->removeEventListener("ping", l);
    EXPECT_FALSE(d->hasEventListener("ping"));
    d->dispatchEvent(rt::make<Event>("ping"));
    EXPECT_EQ(r.log.size(), 1u);
}

TEST(EventDispatcher, ChangesDuringDispatchAreSafe) {
    auto d = rt::make<EventDispatcher>();
    Recorder r;
    // Declared ahead of the listeners because their actions capture them by reference; they are
    // filled in before the first dispatch.
    Listener second, third, late;
    late = r.make("late");
    const Listener first = r.make("first", [&](Event&) {
        d->removeEventListener("ping", second);  // not yet called: skipped
        d->addEventListener("ping", late, false, 100);  // first heard next time
    });
    second = r.make("second");
    third = r.make("third", [&](Event&) { d->removeEventListener("ping", third); });  // removes itself
    d->addEventListener("ping", first);
    d->addEventListener("ping", second);
    d->addEventListener("ping", third);

    d->dispatchEvent(rt::make<Event>("ping"));
    EXPECT_EQ(r.log, (std::vector<std::string>{"first", "third"}));
    r.log.clear();
    d->dispatchEvent(rt::make<Event>("ping"));
    // "late" now leads through its priority of 100. "first" adds it again during this run, which
    // must not make a second entry.
    EXPECT_EQ(r.log, (std::vector<std::string>{"late", "first"}));
}

TEST(EventDispatcher, NestedDispatchOfTheSameTypeCompletes) {
    auto d = rt::make<EventDispatcher>();
    Recorder r;
    int depth = 0;
    d->addEventListener("ping", r.make("outer", [&](Event&) {
        // Only the first call dispatches again, otherwise this would never end. The inner dispatch
        // runs both listeners to the end before the outer one goes on to its own "tail", hence two
        // "outer" entries followed by two "tail" entries.
        if (depth++ == 0) d->dispatchEvent(rt::make<Event>("ping"));
    }));
    d->addEventListener("ping", r.make("tail"));
    d->dispatchEvent(rt::make<Event>("ping"));
    EXPECT_EQ(r.log, (std::vector<std::string>{"outer", "outer", "tail", "tail"}));
}

TEST(EventDispatcher, StopImmediatePropagationSkipsTheRestAndPreventDefaultNeedsCancelable) {
    auto d = rt::make<EventDispatcher>();
    Recorder r;
    d->addEventListener("ping", r.make("stopper", [](Event& e) {
        e.stopImmediatePropagation();
        e.preventDefault();
    }), false, 1);
    // Added at a lower priority than "stopper", so it would run second if the event were not
    // stopped.
    d->addEventListener("ping", r.make("never"));
    // dispatchEvent() returns false only when the default was prevented. The first event is not
    // cancelable, so preventDefault() has no effect on it; the second is made with cancelable set
    // to true.
    EXPECT_TRUE(d->dispatchEvent(rt::make<Event>("ping")));
    EXPECT_FALSE(d->dispatchEvent(rt::make<Event>("ping", false, true)));
    EXPECT_EQ(r.log, (std::vector<std::string>{"stopper", "stopper"}));
}

TEST(EventDispatcher, EventsCaptureDownAndBubbleUpTheDisplayList) {
    auto top = rt::make<Sprite>();
    auto middle = rt::make<Sprite>();
    auto leaf = rt::make<Sprite>();
    top->addChild(middle);
    middle->addChild(leaf);
    Recorder r;
    std::vector<EventPhase> phases;
    // Only three listeners are given this action, so phases holds three entries although five
    // listeners run.
    auto phase = [&](Event& e) { phases.push_back(e.eventPhase()); };
    top->addEventListener("poke", r.make("top-capture", phase), true);
    middle->addEventListener("poke", r.make("middle-capture", phase), true);
    leaf->addEventListener("poke", r.make("leaf-capture"), true);  // not at its own target
    leaf->addEventListener("poke", r.make("leaf", phase));
    // While the event bubbles, target stays the leaf it was sent to and currentTarget follows the
    // object whose listeners are running.
    middle->addEventListener("poke", r.make("middle", [&](Event& e) {
        EXPECT_EQ(e.target(), leaf.get());
        EXPECT_EQ(e.currentTarget(), middle.get());
    }));
    top->addEventListener("poke", r.make("top"));

    leaf->dispatchEvent(rt::make<Event>("poke", true));
    EXPECT_EQ(r.log, (std::vector<std::string>{"top-capture", "middle-capture", "leaf", "middle", "top"}));
    EXPECT_EQ(phases, (std::vector<EventPhase>{EventPhase::CAPTURING_PHASE, EventPhase::CAPTURING_PHASE,
                                               EventPhase::AT_TARGET}));

    r.log.clear();
    // Capturing doesn't depend on the bubbles flag: the ancestors still hear the event on its way
    // down.
    leaf->dispatchEvent(rt::make<Event>("poke", false));  // captured, but no bubbling
    EXPECT_EQ(r.log, (std::vector<std::string>{"top-capture", "middle-capture", "leaf"}));

    r.log.clear();
    // Priority -1 puts it after "middle". Stopping there keeps "top" from being reached, while the
    // capture listeners have already run.
    middle->addEventListener("poke", r.make("middle-stop", [](Event& e) { e.stopPropagation(); }), false, -1);
    leaf->dispatchEvent(rt::make<Event>("poke", true));  // middle's other listeners still run
    EXPECT_EQ(r.log, (std::vector<std::string>{"top-capture", "middle-capture", "leaf", "middle", "middle-stop"}));
}
