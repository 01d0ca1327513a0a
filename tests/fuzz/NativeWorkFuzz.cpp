// Native work whose amount a script's arguments set: the input picks a registered class and one
// of its methods, by two bytes each or by a name line ("Class.method\n", as the kept inputs do,
// so that they keep their meaning as classes come and go), and each further byte an argument: a
// large or odd number or size, a long text or list, a bitmap, or an instance of the class. The
// method is called as a script calls it, on an instance made by name (its statics for a static),
// inside a script call whose budget's clock counts its readings: work that looks at the budget
// as it goes ends with the budget's error after a hundred looks, and work that does not runs as
// long as its arguments make it, which the fuzzer reports as a timeout (and work that builds
// past the scripts' memory bound without looking at it, as running out of memory). Nothing here
// reads the machine's clock, so a kept input ends the same way on any machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "../BudgetClock.h"
#include "../walk/ClassWalk.h"
#include "FuzzGame.h"
#include "FuzzTarget.h"
#include "platform/display/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/Error.h"
#include "runtime/ScriptBudget.h"
#include "runtime/ScriptMemory.h"

namespace {

// What of a class a script can run by name with arguments of its choosing: its making, its
// methods, and the properties it writes through code of the class's own, its statics after its
// own. The making is the null member.
std::vector<const rt::Member*> workOf(const rt::ClassInfo& c) {
    std::vector<const rt::Member*> work;
    if (walk::excluded(c.name(), "*")) return work;
    if (!c.isInterface() && !walk::excluded(c.name(), "new")) work.push_back(nullptr);
    for (bool statics : {false, true})
        for (const rt::Member* m : walk::ClassWalk::membersOf(c, statics)) {
            const bool runs = m->kind == rt::Member::Kind::Method ||
                              (m->kind == rt::Member::Kind::Property && m->propertyWrite);
            if (runs && !walk::excluded(c.name(), m->name.str())) work.push_back(m);
        }
    return work;
}

struct Picked {
    const rt::ClassInfo* c = nullptr;
    // The member run, or null for the making.
    const rt::Member* member = nullptr;
    bool found = false;
    std::string_view arguments;
};

// The work an input names ("Class.member", "Class.new"), or picks by its first four bytes; none
// found when there is no such one.
Picked pick(std::string_view input) {
    Picked picked;
    std::vector<const rt::Member*> work;
    const size_t line = input.find('\n');
    if (line != std::string_view::npos && line < 256) {
        const std::string_view name = input.substr(0, line);
        const size_t dot = name.rfind('.');
        if (dot == std::string_view::npos) return picked;
        picked.c = rt::ClassInfo::byName(name.substr(0, dot));
        if (!picked.c) return picked;
        for (const rt::Member* m : workOf(*picked.c))
            if ((m ? m->name.str() : std::string("new")) == name.substr(dot + 1)) {
                picked.member = m;
                picked.found = true;
            }
        picked.arguments = input.substr(line + 1);
        return picked;
    }
    if (input.size() < 4) return picked;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(input[i]); };
    picked.c = fuzz::classes()[(byte(0) << 8 | byte(1)) % fuzz::classes().size()];
    work = workOf(*picked.c);
    if (work.empty()) return picked;
    picked.member = work[(byte(2) << 8 | byte(3)) % work.size()];
    picked.found = true;
    picked.arguments = input.substr(4);
    return picked;
}

// Large counts and sizes, the odd numbers around them, and values of each kind the work may walk.
rt::Value argument(uint8_t byte, walk::ClassWalk& walker, const rt::ClassInfo& c) {
    static const double numbers[] = {100000, 1e6, 1e9, 2147483647, 4294967295.0, 1e308, -1, 0, 1, 2, 65536, 16777216};
    constexpr size_t kNumbers = sizeof numbers / sizeof numbers[0];
    switch (const size_t kind = byte % (kNumbers + 5); kind - kNumbers) {
    case 0: return rt::Value(std::string(100000, 'x'));
    case 1: {
        auto list = rt::make<rt::Array>();
        list->items.assign(100000, rt::Value(1));
        return rt::Value(list);
    }
    case 2: return rt::Value(rt::make<platform::BitmapData>(64, 64));
    case 3: return walker.construct(c);
    case 4: return rt::Value(std::numeric_limits<double>::quiet_NaN());
    default: return rt::Value(numbers[kind]);
    }
}

}  // namespace

FUZZ_TARGET(native_work) {
    const Picked picked = pick(input);
    if (!picked.found) return;
    const rt::ClassInfo& c = *picked.c;
    const rt::Member* m = picked.member;
    fuzz::game();
    // Each reading of the budget's clock moves it on by a millisecond: the budget is a hundred
    // looks. The bound is well under the fuzzer's own memory limit.
    const BudgetClock clock(1);
    const double savedBudget = std::exchange(rt::ScriptBudget::seconds, 0.1);
    const size_t savedBound = rt::ScriptMemory::limit.exchange(rt::ScriptMemory::held() + (size_t(256) << 20));
    walk::ClassWalk walker(0);
    try {
        const rt::ScriptHost::Life none;
        const rt::ScriptBudget::Call call(none, "native work");
        std::vector<rt::Value> args;
        for (size_t i = 0; i < picked.arguments.size() && args.size() < 9; ++i)
            args.push_back(argument(uint8_t(picked.arguments[i]), walker, c));
        if (!m) {
            walker.adopt(c.construct(args));
        } else if (const rt::Value target = m->isStatic ? rt::Value(&c) : walker.construct(c); !target.isNull()) {
            if (m->kind == rt::Member::Kind::Method) rt::callMethod(target, m->name, args);
            else rt::setProperty(target, m->name, args.empty() ? rt::Value() : args[0]);
        }
    } catch (const rt::Error&) {
    } catch (const std::bad_alloc&) {
    }
    rt::ScriptBudget::seconds = savedBudget;
    rt::ScriptMemory::limit = savedBound;
    walker.letGo();
    fuzz::switchToNewState();
}
