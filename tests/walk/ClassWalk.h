#pragma once

// Walks the registered classes by name as a hostile script would: each class is constructed
// (without arguments, with odd ones, and empty), its fields are written with every hostile shape
// (null, 0, -1, ±1e308, NaN, ±infinity, "", a long string, an empty array, an unrelated object,
// the object itself, a destroyed object, a function) and read back, and every operation is
// called without arguments and with such arguments. Then, shape by shape, every field is set to
// that shape and every operation called with it in each argument, so that an operation meets
// the state a script could have left (an empty list, a selection of -1, a position of NaN).
// The object is destroyed after every field was set to each shape in turn, and all of it runs
// again on the destroyed object. Static fields are written, the class's static operations
// called, and the fields put back, so that the next class meets a working game. At the end the
// walk undoes its own writes as a careful script would: every object it made, handed to a field
// or an operation, or got back from an operation is destroyed and has its fields cleared, so that
// a cycle only the walk's writes closed (a node that is its own `next`) is freed; what still
// leaks after that is the program's.
//
// Only the runtime's own script error (rt::Error) may come out, and not even that from an
// object's `destroy`, which must release what is there whatever a script stored. Any other
// exception is a failure, recorded with the class and member; a crash or a sanitizer report
// ends the program after the member being walked is printed (see `current`); a watchdog prints
// it too when a step takes long.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <mutex>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

#include "runtime/AddressSanitizer.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/CycleCollector.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Record.h"
#include "runtime/ThreadsAtExit.h"
#include "runtime/Weak.h"

#include "../SanitizerInterface.h"

namespace walk {

// Members the walk leaves alone: those that end the process, block on input, open dialogs or
// reach the network. "Class.*" stands for every member of the class, "Class.new" for its
// construction.
struct Exclusion {
    const char* member;
    const char* why;
};

inline const std::vector<Exclusion>& exclusions() {
    static const std::vector<Exclusion> list = {
        {"ApplicationMain.main", "starts the application and ends the process when it closes"},
        {"ApplicationMain.create", "starts the application and ends the process when it closes"},
        {"Main.*", "the program's root: starts the game loop, its crash handler ends the process"},
        {"openfl.Lib.*", "navigates to URLs in the browser"},
        {"orb.OrbG.openURL", "opens the browser"},
        {"backend.CoolUtil.browserLoad", "opens the browser"},
    };
    return list;
}

inline bool excluded(std::string_view className, std::string_view member) {
    for (const Exclusion& e : exclusions()) {
        const std::string_view name = e.member;
        const size_t dot = name.rfind('.');
        if (name.substr(0, dot) != className) continue;
        const std::string_view what = name.substr(dot + 1);
        if (what == "*" || what == member) return true;
    }
    return false;
}

// Every registered class, by name, so that a shard holds the same classes whatever the
// registration order.
inline std::vector<rt::ClassInfo*> classesByName() {
    std::vector<rt::ClassInfo*> classes = rt::ClassInfo::all();
    std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name() < b->name(); });
    return classes;
}

// An instance of the class as a script makes one by name: constructed without arguments, or else
// made empty; null when neither gives an instance or the construction raises a script error.
inline rt::Value madeByName(const rt::ClassInfo& c) {
    try {
        rt::Value made = c.construct({});
        if (!made.rawObject()) made = c.createEmpty();
        return made.rawObject() && rt::classOf(made) ? made : rt::Value();
    } catch (const rt::Error&) {
        return rt::Value();
    }
}

// Makes an instance of the class by name under `collector`, lets `before` do its part, destroys
// the instance and lets go of it, then collects: whether it was freed.
template <class F>
bool freedAfterDestroy(const rt::ClassInfo& c, rt::CycleCollector& collector, F&& before) {
    rt::Weak<rt::Object> weak;
    {
        const rt::CycleCollector::Scope scope(collector);
        const rt::Value instance = madeByName(c);
        if (!instance.rawObject()) return true;
        weak = instance.rawObject();
        before(instance);
        try {
            instance.rawObject()->destroy();
        } catch (const rt::Error&) {
        }
    }
    collector.collect();
    return !weak.get();
}

// The step being walked, "Class.member: action", kept where a crash handler can print it.
inline char current[512] = "";
inline std::atomic<uint64_t> progress{0};

inline void printCurrent() {
    static const char prefix[] = "\nclass walk stopped at: ";
    [[maybe_unused]] ssize_t n = ::write(2, prefix, sizeof prefix - 1);
    n = ::write(2, current, std::strlen(current));
    n = ::write(2, "\n", 1);
}

// Prints the step on a crash or a sanitizer report, and the step that has made no progress for
// `patience`: only a note, since a busy machine may take that long over one slow step (decoding
// every sound, say). A real hang is ended by the test runner's time limit, after the note.
inline void installReporters(std::chrono::seconds patience) {
    static bool installed = false;
    if (installed) return;
    installed = true;
#ifdef TEST_HAS_SANITIZER_INTERFACE
    __sanitizer_set_death_callback(printCurrent);
#endif
    if (!rt::kAddressSanitized) {
        // On a stack of its own, so that a stack overflow is reported too.
        static std::vector<char> signalStack(1 << 16);
        stack_t alternate{};
        alternate.ss_sp = signalStack.data();
        alternate.ss_size = signalStack.size();
        sigaltstack(&alternate, nullptr);
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
            struct sigaction action {};
            action.sa_flags = SA_ONSTACK;
            action.sa_handler = [](int s) {
                printCurrent();
                std::signal(s, SIG_DFL);
                std::raise(s);
            };
            sigaction(signal, &action, nullptr);
        }
    }
    // Stopped and joined as the process exits, like the game's own threads.
    struct Watchdog {
        std::mutex mutex;
        std::condition_variable wake;
        bool stopping = false;
        std::thread thread;
    };
    static auto* const watchdog = new Watchdog;  // never destroyed: the exit joins its thread
    watchdog->thread = std::thread([patience] {
        rt::ThreadsAtExit::name("watchdog");
        uint64_t seen = progress.load();
        for (;;) {
            {
                std::unique_lock lock(watchdog->mutex);
                if (watchdog->wake.wait_for(lock, patience, [] { return watchdog->stopping; })) return;
            }
            const uint64_t now = progress.load();
            if (now == seen) {
                static const char slow[] = "\nclass walk: no progress for a while (slow or hung)";
                [[maybe_unused]] ssize_t n = ::write(2, slow, sizeof slow - 1);
                printCurrent();
            }
            seen = now;
        }
    });
    rt::ThreadsAtExit::add([] {
        {
            const std::lock_guard lock(watchdog->mutex);
            watchdog->stopping = true;
        }
        watchdog->wake.notify_all();
        watchdog->thread.join();
    });
}

// Calls `visit` with each class of shard `shard` of `shards` (classes by name) that a script can
// make by name, with the reporters of a walk that stops installed.
template <class F>
void forEachClassOfShard(int shard, int shards, F&& visit) {
    installReporters(std::chrono::seconds(120));
    const std::vector<rt::ClassInfo*> classes = classesByName();
    for (size_t i = shard; i < classes.size(); i += shards) {
        const rt::ClassInfo& c = *classes[i];
        if (!excluded(c.name(), "new") && !excluded(c.name(), "*") && !c.isInterface()) visit(c);
    }
}

class ClassWalk {
public:
    // `calls`: how many argument lists of mixed shapes each operation is called with, besides
    // none and one per shape.
    explicit ClassWalk(uint64_t seed, int calls = 2) : random_(seed), calls_(calls) {}

    std::vector<std::string> failures;
    uint64_t operations = 0;

    void walk(const rt::ClassInfo& c) {
        const std::string& name = c.name();
        walkStatics(c);
        if (excluded(name, "new")) return;
        rt::Value instance = construct(c);
        if (instance.isNull() || !instance.rawObject()) return;
        setSelf(instance);
        walkInstance(c, instance);
        destroyAfterEveryShape(c, instance);
        walkInstance(c, instance);
        letGo();
        unrelated_ = instance;
    }

    static constexpr int kHostileKinds = 15;

    // One hostile value, at random.
    rt::Value hostile() { return hostileOf(static_cast<int>(random_() % kHostileKinds)); }

    rt::Value hostileOf(int kind) { return kept(shapeOf(kind), true); }
    // An object made outside the walk, let go with the walk's own.
    const rt::Value& adopt(const rt::Value& made) { return kept(made, true); }

    // The object under walk, offered as a value to its own fields and operations.
    void setSelf(const rt::Value& self) { self_ = self; }

    // Destroys every object the walk made, handed out or got back, then clears their stored
    // fields and the lists and records it made itself (a list got back may be the game's own).
    // Not even a script error may come out of `destroy`.
    void letGo() {
        const std::vector<Kept> objects = std::move(kept_);
        kept_.clear();
        keptObjects_.clear();
        self_ = destroyed_ = unrelated_ = rt::Value();
        // Functions have no class and nothing to let go of.
        const auto classOf = [](const Kept& k) { return k.value.rawObject()->classInfo(); };
        for (const Kept& k : objects)
            if (classOf(k) && !k.value.as<rt::Array>() && !k.value.as<rt::Record>()) destroy(*classOf(k), k.value, "let go");
        for (const Kept& k : objects) {
            if (auto* list = k.value.as<rt::Array>()) {
                if (k.made) list->items.clear();
            } else if (auto* record = k.value.as<rt::Record>()) {
                if (k.made) record->clear();
            } else if (classOf(k)) {
                clearFields(*classOf(k), k.value);
            }
        }
    }

private:
    rt::Value shapeOf(int kind) {
        switch (kind) {
            case 0: return rt::Value();
            case 1: return rt::Value(0);
            case 2: return rt::Value(-1);
            case 3: return rt::Value(1e308);
            case 4: return rt::Value(std::nan(""));
            case 5: return rt::Value("");
            case 6: return rt::Value(std::string(5000, 'x'));
            case 7: return rt::Value(rt::make<rt::Array>());
            case 8: return unrelated_.isNull() ? rt::Value(rt::make<rt::Record>()) : unrelated_;
            case 9: return rt::Value(rt::makeFunction("hostile", -1, [](std::span<const rt::Value>) { return rt::Value(); }));
            case 10: return rt::Value(-1e308);
            case 11: return rt::Value(std::numeric_limits<double>::infinity());
            case 12: return rt::Value(-std::numeric_limits<double>::infinity());
            case 13: return self_.isNull() ? rt::Value(rt::make<rt::Record>()) : self_;
            default: return destroyed_.isNull() ? shapeOf(8) : destroyed_;
        }
    }

    // An object the walk made or handed out (`made`), or got back, held until `letGo`.
    struct Kept {
        rt::Value value;
        bool made;
    };

    const rt::Value& kept(const rt::Value& v, bool made) {
        if (const rt::Object* o = v.rawObject(); o && keptObjects_.insert(o).second) kept_.push_back({v, made});
        return v;
    }

    // What an operation gave back; a static operation's result is left alone, as it is likely
    // the game's own (its state, its camera).
    void gotBack(const rt::Value& target, const rt::Value& result) {
        if (!target.as<rt::ClassInfo>()) kept(result, false);
    }

public:
    // The class's members, statics and instance members alike, in a stable order.
    static std::vector<const rt::Member*> membersOf(const rt::ClassInfo& c, bool statics) {
        std::vector<const rt::Member*> members;
        for (const rt::ClassInfo* k = &c; k; k = statics ? nullptr : k->super())
            for (const rt::Member& m : statics ? k->ownStaticMembers() : k->ownInstanceMembers())
                if (statics || c.findInstance(m.name) == &m) members.push_back(&m);
        return members;
    }

    // One operation on a member: a write of a hostile value and a read (fields) or a call with
    // hostile arguments (operations), of one shape throughout when `kind` is given, else mixed.
    // For the fuzz target.
    void poke(const rt::ClassInfo& c, const rt::Value& target, const rt::Member& m, int kind = -1) {
        const std::string& cls = c.name();
        const std::string member = m.name.str();
        if (excluded(cls, member)) return;
        const auto value = [&] { return kind < 0 ? hostile() : hostileOf(kind); };
        if (m.kind == rt::Member::Kind::Method) {
            std::vector<rt::Value> args(argumentCount(m));
            for (rt::Value& a : args) a = value();
            step(cls, member, "call", [&] { gotBack(target, rt::callMethod(target, m.name, args)); });
            return;
        }
        const rt::Value v = value();
        step(cls, member, "write", [&] { rt::setProperty(target, m.name, v); });
        step(cls, member, "read", [&] { rt::getProperty(target, m.name); });
    }

    // A fresh object of the class an object-holding field is declared to hold (rt::Member::
    // objectClass), written into the field and let go of at once, as a script that keeps no
    // reference to what it stored; then the field is read and the owners are updated and drawn.
    // A field that does not own what it holds must read null by then, never freed memory.
    void dropFresh(const rt::ClassInfo& c, const rt::Value& target, const rt::Member& m, std::span<const rt::Value> owners) {
        const rt::ClassInfo* held = m.objectClass ? m.objectClass() : nullptr;
        if (!held || excluded(c.name(), m.name.str()) || excluded(held->name(), "new") || !writable(m)) return;
        const std::string& cls = c.name();
        const std::string member = m.name.str();
        {
            rt::Value fresh;
            step(held->name(), "new", "to be dropped", [&] {
                fresh = held->construct({});
                if (!fresh.rawObject()) fresh = held->createEmpty();
            });
            if (!fresh.rawObject()) return;
            step(cls, member, "write a fresh object", [&] { rt::setProperty(target, m.name, fresh); });
        }
        step(cls, member, "read after the fresh object was dropped", [&] { rt::getProperty(target, m.name); });
        for (const rt::Value& owner : owners) {
            const rt::ClassInfo* k = rt::classOf(owner);
            if (!k) continue;
            if (k->findInstance("update") && !excluded(k->name(), "update"))
                step(k->name(), "update", "after a fresh object was dropped", [&] {
                    rt::callMethod(owner, "update", std::vector<rt::Value>{rt::Value(1.0 / 60)});
                });
            if (k->findInstance("draw") && !excluded(k->name(), "draw"))
                step(k->name(), "draw", "after a fresh object was dropped", [&] { rt::callMethod(owner, "draw", {}); });
        }
    }

    static bool writable(const rt::Member& m) { return m.kind != rt::Member::Kind::Method && (m.plainWrite || m.propertyWrite); }

    rt::Value construct(const rt::ClassInfo& c) {
        rt::Value made;
        step(c.name(), "new", "no arguments", [&] { made = kept(c.construct({}), true); });
        for (int i = 0; i < calls_; ++i) {
            std::vector<rt::Value> args(1 + random_() % 4);
            for (rt::Value& a : args) a = hostile();
            rt::Value other;
            step(c.name(), "new", "hostile arguments", [&] { other = kept(c.construct(args), true); });
            if (other.rawObject()) {
                destroy(c, other, "made with hostile arguments");
                destroyed_ = other;
            }
        }
        rt::Value empty;
        step(c.name(), "new", "empty", [&] { empty = kept(c.createEmpty(), true); });
        return made.rawObject() ? made : empty;
    }

    // `destroy`, which must not raise at all.
    void destroy(const rt::ClassInfo& c, const rt::Value& target, const char* action) {
        step(c.name(), "destroy", action, [&] { target.rawObject()->destroy(); }, true);
    }

    // Clears each stored field of `target`.
    void clearFields(const rt::ClassInfo& c, const rt::Value& target) {
        for (const rt::Member* m : membersOf(c, false))
            if (m->plainWrite) step(c.name(), m->name.str(), "clear", [&] { rt::setField(target, m->name, rt::Value()); });
    }

private:
    int32_t argumentCount(const rt::Member& m) {
        if (m.arity >= 0) return random_() % 4 == 0 ? static_cast<int32_t>(random_() % (m.arity + 1)) : m.arity;
        return static_cast<int32_t>(random_() % 4);
    }

    static bool isDestroy(const rt::Member& m) { return m.name.str() == "destroy"; }

    void walkStatics(const rt::ClassInfo& c) {
        const std::string& cls = c.name();
        const rt::Value self(&c);
        std::vector<std::pair<const rt::Member*, rt::Value>> saved;
        for (const rt::Member* m : membersOf(c, true)) {
            if (m->kind == rt::Member::Kind::Method || excluded(cls, m->name.str())) continue;
            rt::Value old;
            step(cls, m->name.str(), "read", [&] { old = rt::getField(self, m->name); });
            if (m->plainWrite) saved.emplace_back(m, old);
        }
        for (const auto& [m, old] : saved) {
            const rt::Value v = hostile();
            step(cls, m->name.str(), "write", [&] { rt::setProperty(self, m->name, v); });
        }
        for (const rt::Member* m : membersOf(c, true)) {
            if (m->kind != rt::Member::Kind::Method) continue;
            calls(c, self, *m);
            for (int kind = 0; kind < kHostileKinds; ++kind) callWith(c, self, *m, kind);
        }
        for (const auto& [m, old] : saved)
            step(cls, m->name.str(), "restore", [&] { rt::setField(self, m->name, old); });
    }

    void walkInstance(const rt::ClassInfo& c, const rt::Value& instance) {
        const std::string& cls = c.name();
        const std::vector<const rt::Member*> members = membersOf(c, false);
        for (const rt::Member* m : members) {
            if (m->kind == rt::Member::Kind::Method || excluded(cls, m->name.str())) continue;
            const std::string member = m->name.str();
            for (int kind = 0; kind < kHostileKinds; ++kind) {
                const rt::Value v = hostileOf(kind);
                step(cls, member, "write", [&] { rt::setProperty(instance, m->name, v); });
                step(cls, member, "read", [&] { rt::getProperty(instance, m->name); });
            }
            step(cls, member, "plain read", [&] { rt::getField(instance, m->name); });
            if (m->readNumber || m->writeNumber) numbers(c, instance, *m);
        }
        for (const rt::Member* m : members)
            if (m->kind == rt::Member::Kind::Method) calls(c, instance, *m);
        // Shape by shape: every field holds it, every operation but `destroy` gets it.
        for (int kind = 0; kind < kHostileKinds; ++kind) {
            writeFields(c, instance, members, kind);
            for (const rt::Member* m : members)
                if (m->kind == rt::Member::Kind::Method && !isDestroy(*m)) callWith(c, instance, *m, kind);
        }
    }

    // A member of a number type read and written as a number (rt::Member::readNumber), with each
    // number among the shapes: one that is loaded and stored alone reads back what the by-name
    // write and read give.
    void numbers(const rt::ClassInfo& c, const rt::Value& instance, const rt::Member& m) {
        const rt::ClassInfo* k = rt::classOf(instance);
        if (!k || k->findInstance(m.name) != &m) return;
        const std::string& cls = c.name();
        const std::string member = m.name.str();
        for (int kind = 0; kind < kHostileKinds; ++kind) {
            const rt::Value v = shapeOf(kind);
            if (!v.isNumber()) continue;
            rt::Value byName, asNumber;
            if (m.writeNumber) {
                step(cls, member, "write", [&] {
                    rt::setProperty(instance, m.name, v);
                    byName = rt::getProperty(instance, m.name);
                });
                step(cls, member, "number write", [&] { m.writeNumber(m, instance.rawObject(), v.toFloat()); });
            }
            if (m.readNumber) step(cls, member, "number read", [&] { asNumber = m.numberValue(m.readNumber(m, instance.rawObject())); });
            if (!m.numberWriteStores || !m.numberReadLoads || sameNumber(byName, asNumber)) continue;
            failures.push_back(cls + "." + member + ": " + v.toString() + " stored as a number reads " + asNumber.toString() +
                               ", by name " + byName.toString());
        }
    }

    // The same kind and the same bits (NaN alike).
    static bool sameNumber(const rt::Value& a, const rt::Value& b) {
        if (a.kind() != b.kind()) return false;
        if (a.isInt()) return a.rawInt() == b.rawInt();
        if (!a.isFloat()) return false;
        const double x = a.rawFloat(), y = b.rawFloat();
        return (std::isnan(x) && std::isnan(y)) || (x == y && std::signbit(x) == std::signbit(y));
    }

    void destroyAfterEveryShape(const rt::ClassInfo& c, const rt::Value& instance) {
        const std::vector<const rt::Member*> members = membersOf(c, false);
        for (int kind = 0; kind < kHostileKinds; ++kind) {
            writeFields(c, instance, members, kind);
            destroy(c, instance, "after every field was set to one shape");
        }
    }

    void writeFields(const rt::ClassInfo& c, const rt::Value& instance, const std::vector<const rt::Member*>& members, int kind) {
        const rt::Value v = hostileOf(kind);
        for (const rt::Member* m : members)
            if (m->kind != rt::Member::Kind::Method && !excluded(c.name(), m->name.str()))
                step(c.name(), m->name.str(), "write", [&] { rt::setProperty(instance, m->name, v); });
    }

    void calls(const rt::ClassInfo& c, const rt::Value& target, const rt::Member& m) {
        const std::string& cls = c.name();
        const std::string member = m.name.str();
        if (excluded(cls, member)) return;
        step(cls, member, "call without arguments", [&] { gotBack(target, rt::callMethod(target, m.name, {})); });
        for (int i = 0; i < calls_; ++i) {
            std::vector<rt::Value> args(argumentCount(m));
            for (rt::Value& a : args) a = hostile();
            step(cls, member, "call", [&] { gotBack(target, rt::callMethod(target, m.name, args)); });
        }
    }

    // Every argument of one shape.
    void callWith(const rt::ClassInfo& c, const rt::Value& target, const rt::Member& m, int kind) {
        if (excluded(c.name(), m.name.str())) return;
        const std::vector<rt::Value> args(m.arity >= 0 ? m.arity : 2, hostileOf(kind));
        step(c.name(), m.name.str(), "call with one shape", [&] { gotBack(target, rt::callMethod(target, m.name, args)); });
    }

    // Where the game's code raised the error: its C++ throw site, the last frame of its stack.
    static std::string thrownAt(const rt::Error& e) {
        if (e.stack().empty()) return "";
        const rt::StackFrame& site = e.stack().back();
        return " (thrown in " + site.function + " at " + site.file + ":" + std::to_string(site.line) + ")";
    }

    // `strict`: not even a script error may come out.
    void step(const std::string& cls, const std::string& member, const char* action, const std::function<void()>& fn,
              bool strict = false) {
        std::snprintf(current, sizeof current, "%s.%s: %s", cls.c_str(), member.c_str(), action);
        ++operations;
        progress.fetch_add(1, std::memory_order_relaxed);
        try {
            fn();
        } catch (const rt::Error& e) {
            if (strict) failures.push_back(std::string(current) + ": raised " + e.what() + thrownAt(e));
        } catch (const std::exception& e) {
            failures.push_back(std::string(current) + ": " + e.what());
        } catch (...) {
            failures.push_back(std::string(current) + ": an exception that is not the runtime's");
        }
    }

    std::mt19937_64 random_;
    int calls_;
    rt::Value unrelated_;
    rt::Value self_;
    rt::Value destroyed_;
    std::vector<Kept> kept_;
    std::unordered_set<const rt::Object*> keptObjects_;
};

}  // namespace walk
