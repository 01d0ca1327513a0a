#include <unordered_map>
#include <vector>

#include "quorvex/hscript/InterpFunction.h"
#include "runtime/ReachedFromOutside.h"

namespace quorvex::hscript {

// The functions and captured records are the nodes: a function holds each record it captured, a
// record holds the function that is its value. Each node's count less the holds of other nodes is
// what outside holders keep of it (a variable, a frame, a list, the game); such a node keeps what
// it reaches, and a function none of them reaches is held only by its own cycle.
std::vector<rt::Ref<InterpFunction>> Interp::functionsInCycles() {
    std::vector<rt::Object*> nodes;
    std::unordered_map<const rt::Object*, size_t> at;
    for (InterpFunction* f = functions_; f; f = f->madeBefore_) {
        at.emplace(f, nodes.size());
        nodes.push_back(f);
    }
    const size_t functionCount = nodes.size();
    for (size_t i = 0; i < functionCount; ++i)
        for (const LocalSlot& s : static_cast<InterpFunction*>(nodes[i])->captured_)
            if (s.var && at.emplace(s.var.get(), nodes.size()).second) nodes.push_back(s.var.get());
    // Calls `visit` with the index of each node that node `i` holds, once per hold.
    const auto forEachHeld = [&](size_t i, auto&& visit) {
        if (i < functionCount) {
            for (const LocalSlot& s : static_cast<InterpFunction*>(nodes[i])->captured_)
                if (s.var) visit(at.find(s.var.get())->second);
        } else if (auto it = at.find(static_cast<LocalVar*>(nodes[i])->r.rawObject()); it != at.end() && it->second < functionCount) {
            visit(it->second);
        }
    };

    std::vector<int64_t> holders(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) holders[i] = nodes[i]->refCount();
    const std::vector<bool> kept = rt::reachedFromOutside(std::move(holders), forEachHeld);
    std::vector<rt::Ref<InterpFunction>> cycles;
    for (size_t i = 0; i < functionCount; ++i)
        if (!kept[i]) cycles.emplace_back(static_cast<InterpFunction*>(nodes[i]));
    return cycles;
}

}  // namespace quorvex::hscript
