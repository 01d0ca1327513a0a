#include "MachineHost.h"

#include "quorvex/hscript/InterpFunction.h"
#include "runtime/ClassInfo.h"
#include "runtime/Record.h"

namespace hscript_test {

namespace {

// A value with the kinds of what it holds: the elements of arrays and the entries of maps and
// records each shown with its kind (a few levels deep, so that what holds itself ends).
std::string shownWithKinds(const rt::Value& v, int depth = 0) {
    if (depth > 4) return "...";
    std::string out;
    auto items = [&](const char* open, const char* close, auto&& each) {
        out = std::string(rt::kindName(v.kind())) + ":" + open;
        bool first = true;
        each([&](const std::string& item) {
            out += (first ? "" : ", ") + item;
            first = false;
        });
        out += close;
    };
    if (const rt::Array* a = v.asArray()) {
        items("[", "]", [&](auto add) {
            for (const rt::Value& item : a->items) add(shownWithKinds(item, depth + 1));
        });
        return out;
    }
    if (const rt::Record* r = v.asRecord()) {
        items("{", "}", [&](auto add) {
            for (const auto& [name, value] : r->fields()) add(name.str() + ": " + shownWithKinds(value, depth + 1));
        });
        return out;
    }
    if (const rt::StringMap* m = v.asStringMap()) {
        items("[", "]", [&](auto add) {
            for (const auto& [key, value] : m->entries()) add(key + " => " + shownWithKinds(value, depth + 1));
        });
        return out;
    }
    return shown(v);
}

}  // namespace

std::string outcome(Interp& in, const std::string& text) {
    std::string out;
    LogCapture traced(rt::Log::trace());
    try {
        out = shownWithKinds(in.execute(parse(text).get()));
    } catch (const rt::Error& e) {
        if (const Error* err = e.value().as<Error>())
            out = "error " + Printer::errorToString(err, true) + " at " + std::to_string(err->pmin);
        else out = "thrown " + e.value().toString();
    }
    out += " | current " + (in.curExpr ? std::to_string(in.curExpr->pmin) + "-" + std::to_string(in.curExpr->pmax) : "none");
    out += " | log " + std::to_string(in.declared.size()) + " | depth " + std::to_string(in.depth) + " | locals";
    // (A local's text form may run script code, which may fail or change the locals: they are
    // shown from a copy.)
    const Locals locals = in.locals;
    const auto shownSafely = [](const rt::Value& v) {
        try {
            return v.toString();
        } catch (const rt::Error&) {
            return std::string("<failed>");
        }
    };
    for (const LocalSlot& l : locals) out += " " + l.name.str() + (l.var ? "=" + shownSafely(l.var->r) : "");
    for (const std::string& line : traced.lines) out += " | trace " + line;
    return out;
}

namespace {

// An object whose string form is what a script function gives: adding it to text runs script code.
class Spoken final : public rt::Object {
    RT_CLASS(Spoken);

public:
    rt::Value say;
};

}  // namespace

RT_REFLECT(Spoken, "test.machine.Spoken", rt::Object) {
    r.method("toString", [](Spoken* s) { return rt::callValue(s->say).toString(); });
}

namespace {

// An object whose member `v` is read from its storage and written through a setter that then
// calls `onSet` with the new value, as a signal a script listens to would.
class Watched final : public rt::Object {
    RT_CLASS(Watched);

public:
    double v = 0;
    int32_t n = 0;
    rt::Value onSet;
    double set_v(double value) {
        v = value;
        if (!onSet.isNull()) rt::callValue(onSet, rt::Value(value));
        return v;
    }
    int32_t set_n(int32_t value) {
        n = value;
        if (!onSet.isNull()) rt::callValue(onSet, rt::Value(value));
        return n;
    }
};

// Members of number types: fields of each size and signedness, a read-only one, a property whose
// setter clamps, one read and written through accessors, one without storage.
class Dials final : public rt::Object {
    RT_CLASS(Dials);

public:
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f32 = 0;
    double f64 = 0;
    int32_t v = 0;
    const int32_t fixed = 7;
    double clamped = 0;
    double set_clamped(double value) { return clamped = value > 10 ? 10 : value < -10 ? -10 : value; }
    int32_t doubled = 0;
    int32_t get_doubled() const { return doubled * 2; }
    int32_t set_doubled(int32_t value) { return doubled = value / 2; }
    double get_half() const { return f64 / 2; }
    double set_half(double value) { return f64 = value * 2; }
};

// An object whose member `v` is what `onGet` gives each time it is read.
class Peeked final : public rt::Object {
    RT_CLASS(Peeked);

public:
    rt::Value onGet;
    rt::Value get_v() { return rt::callValue(onGet); }
};

}  // namespace

RT_REFLECT(Watched, "test.machine.Watched", rt::Object) {
    r.property("v", &Watched::v, nullptr, &Watched::set_v);
    r.property("n", &Watched::n, nullptr, &Watched::set_n);
    r.field("onSet", &Watched::onSet);
}

RT_REFLECT(Dials, "test.machine.Dials", rt::Object) {
    r.field("i8", &Dials::i8);
    r.field("u8", &Dials::u8);
    r.field("i16", &Dials::i16);
    r.field("i32", &Dials::i32);
    r.field("u32", &Dials::u32);
    r.field("i64", &Dials::i64);
    r.field("u64", &Dials::u64);
    r.field("f32", &Dials::f32);
    r.field("f64", &Dials::f64);
    r.field("v", &Dials::v);
    r.field("fixed", &Dials::fixed);
    r.property("clamped", &Dials::clamped, nullptr, &Dials::set_clamped);
    r.property("doubled", &Dials::doubled, &Dials::get_doubled, &Dials::set_doubled);
    r.property("half", &Dials::get_half, &Dials::set_half);
}

RT_REFLECT(Peeked, "test.machine.Peeked", rt::Object) {
    r.property("v", &Peeked::get_v);
}

std::vector<std::string> outcomesWithTheHost(const std::string& text) {
    auto machine = rt::make<Interp>();
    auto walk = rt::make<TreeWalkOnly>();
    std::vector<std::string> seen;
    for (Interp* in : {static_cast<Interp*>(machine.get()), static_cast<Interp*>(walk.get())}) {
        in->setVar("self", rt::Value(in));
        in->setVar("drop", rt::Value(rt::makeFunction("drop", 2, [](std::span<const rt::Value> args) {
            rt::Record* record = args[0].asRecord();
            if (!record) throw rt::Error(rt::Value("drop: not a record"));
            return rt::Value(record->remove(rt::Name(args[1].toString())));
        })));
        in->setVar("box", rt::Value(rt::makeFunction("box", 1, [](std::span<const rt::Value> args) {
            return rt::Value(rt::make<LocalVar>(args[0], false));
        })));
        in->setVar("spoken", rt::Value(rt::makeFunction("spoken", 1, [](std::span<const rt::Value> args) {
            auto s = rt::make<Spoken>();
            s->say = args[0];
            return rt::Value(s);
        })));
        in->setVar("watched", rt::Value(rt::makeFunction("watched", 1, [](std::span<const rt::Value> args) {
            auto w = rt::make<Watched>();
            w->onSet = args[0];
            return rt::Value(w);
        })));
        in->setVar("dials", rt::Value(rt::makeFunction("dials", 0, [](std::span<const rt::Value>) {
            return rt::Value(rt::make<Dials>());
        })));
        in->setVar("peeked", rt::Value(rt::makeFunction("peeked", 1, [](std::span<const rt::Value> args) {
            auto p = rt::make<Peeked>();
            p->onGet = args[0];
            return rt::Value(p);
        })));
        in->setVar("hostCall", rt::Value(rt::makeFunction("hostCall", -1, [](std::span<const rt::Value> args) {
            return rt::callValue(args[0], args.subspan(1));
        })));
        in->setVar("hostSet", rt::Value(rt::makeFunction("hostSet", 3, [](std::span<const rt::Value> args) {
            rt::setMember(args[0], rt::Name(args[1].toString()), args[2], rt::Access::Property);
            return rt::Value();
        })));
        in->setVar("parseNode", rt::Value(rt::makeFunction("parseNode", 1, [](std::span<const rt::Value> args) {
            return rt::Value(parse(args[0].toString()));
        })));
        in->setVar("attempt", rt::Value(rt::makeFunction("attempt", -1, [](std::span<const rt::Value> args) {
            try {
                return rt::callValue(args[0], args.subspan(1));
            } catch (const rt::Error&) {
                return rt::Value("failed");
            }
        })));
        seen.push_back(outcome(*in, text));
        // The interpreter is one of its own variables (`self`): what the run left holding it (the
        // locals of a failed run, tables a script made and put in place of the interpreter's) lets
        // go of it, so that both interpreters end with the test.
        in->setLocals({});
        in->resetVariables();
        in->madeContainers().collect();
    }
    return seen;
}

}  // namespace hscript_test
