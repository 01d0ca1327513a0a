// The trees of Arith steps: made complete from their postfix nodes, and found over runs of Binary
// steps whose operands earlier steps made.

#include <algorithm>
#include <optional>
#include <vector>

#include "quorvex/hscript/InterpValues.h"
#include "quorvex/hscript/MachineCode.h"

namespace quorvex::hscript {
namespace {

using rt::Value;
namespace v = values;

// The postfix nodes with each operator of constant operands (and each negation or complement of
// a constant) made into the constant of its value, as the walk's operators make it. Folded in
// place: each node read leaves at most one, so the nodes kept lie at or before the one read.
void foldConstants(std::vector<MachineArith::Node>& nodes) {
    size_t kept = 0;
    // Of each node kept: a constant's value, or null. (Numbers only: the room is kept between trees.)
    static thread_local std::vector<Value> values;
    values.clear();
    values.reserve(nodes.size());
    const auto constant = [&](size_t fromTop) { return kept > fromTop && nodes[kept - 1 - fromTop].code == MachineArith::kConstant; };
    for (size_t read = 0; read < nodes.size(); ++read) {
        const MachineArith::Node n = nodes[read];
        if ((n.code == MachineArith::kNegate || n.code == MachineArith::kComplement) && constant(0)) {
            const Value& x = values.back();
            values.back() = n.code == MachineArith::kNegate ? v::floatResult(-v::toFloat(x)) : Value(~v::toInt(x));
        } else if (n.code < MachineArith::kName && constant(0) && constant(1)) {
            const Value y = std::move(values.back());
            values.pop_back();
            --kept;
            values.back() = operandValueFn(static_cast<Op>(n.code))(values.back(), y);
        } else {
            nodes[kept++] = n;
            values.push_back(n.code == MachineArith::kConstant ? Value(n.number) : Value());
            continue;
        }
        nodes[kept - 1].number = v::toFloat(values.back());
    }
    nodes.resize(kept);
}
MachineArith::Form arithForm(const std::vector<MachineArith::Node>& nodes) {
    const auto leaf = [&](size_t i) { return nodes[i].code >= MachineArith::kName && nodes[i].code <= MachineArith::kOperand; };
    const auto op = [&](size_t i) { return nodes[i].code < MachineArith::kName; };
    if (nodes.size() == 1) return MachineArith::One;
    if (nodes.size() == 3 && leaf(0) && leaf(1) && op(2)) return MachineArith::Two;
    if (nodes.size() == 5 && leaf(0) && leaf(1) && op(2) && leaf(3) && op(4)) return MachineArith::Left;
    if (nodes.size() == 5 && leaf(0) && leaf(1) && leaf(2) && op(3) && op(4)) return MachineArith::Right;
    return MachineArith::General;
}

// The tree a run of Binary steps [begin, end) makes, when they make one: each step's operands are
// leaves (a register no step of the run wrote, a name, a field of one, a number constant) or the
// result of a step before it that nothing else reads, the last step's result is the root, every
// operator is one of numbers and a comparison can only be the root. Its nodes are in postfix order.
// When there is none, `reach` is the last end that might make one: a step that could make no part
// of any tree leaves none to a run that holds it, whatever the run's end.
std::optional<MachineArith> runTree(const MachineProgram& p, size_t begin, size_t end, size_t& reach) {
    MachineArith a;
    // Each step's nodes in one list kept between searches, and the results not read yet by their
    // register and their nodes there: a run is short, so they are searched in order.
    struct Result {
        uint32_t reg, from, to;
    };
    static thread_local std::vector<MachineArith::Node> nodes;
    static thread_local std::vector<Result> results;
    static thread_local std::vector<uint32_t> written;
    nodes.clear();
    results.clear();
    written.clear();
    const auto operand = [&](const MachineArg& x) {
        if (x.kind == MachineArg::Reg) {
            const auto r = std::find_if(results.begin(), results.end(), [&](const Result& k) { return k.reg == x.index; });
            if (r != results.end()) {
                for (uint32_t i = r->from; i < r->to; ++i) nodes.push_back(nodes[i]);
                results.erase(r);
                return true;
            }
            // A register a step of the run wrote holds that step's result, read once only.
            if (std::find(written.begin(), written.end(), x.index) != written.end()) return false;
        }
        if (x.kind == MachineArg::Const) {
            const Value& c = p.constants[x.index];
            if (!c.isNumber()) return false;
            nodes.push_back({.code = MachineArith::kConstant, .number = v::numberOf(c)});
            return true;
        }
        nodes.push_back({.code = x.kind == MachineArg::Name ? uint8_t{MachineArith::kName} : uint8_t{MachineArith::kOperand}, .leaf = x});
        return true;
    };
    reach = end;
    for (size_t i = begin; i < end; ++i) {
        const MachineInstr& ins = p.code[i];
        const bool root = i + 1 == end;
        const bool comparison = ins.bop >= Op::Eq && ins.bop <= Op::Lt;
        if (!(ins.bop <= Op::UShr || (root && comparison))) {
            // (A comparison can still be the root of a run that ends with it.)
            reach = comparison ? i + 1 : i;
            return std::nullopt;
        }
        const auto from = static_cast<uint32_t>(nodes.size());
        // (A register's or a second result's failure is also the same for every end past the step.)
        if (!operand(ins.a) || !operand(ins.b)) {
            reach = i;
            return std::nullopt;
        }
        nodes.push_back({static_cast<uint8_t>(ins.bop)});
        a.operators |= uint64_t{1} << static_cast<unsigned>(ins.bop);
        // (A result no step read before another takes its register is no part of one tree.)
        if (std::any_of(results.begin(), results.end(), [&](const Result& k) { return k.reg == ins.dst; })) {
            reach = i;
            return std::nullopt;
        }
        results.push_back({ins.dst, from, static_cast<uint32_t>(nodes.size())});
        written.push_back(ins.dst);
    }
    if (results.size() != 1) {
        reach = end - 1;
        return std::nullopt;
    }
    a.nodes.assign(nodes.begin() + results[0].from, nodes.begin() + results[0].to);
    return a;
}

// The most numbers the nodes' arithmetic holds at once.
size_t stackDepth(const std::vector<MachineArith::Node>& nodes) {
    size_t depth = 0, most = 0;
    for (const MachineArith::Node& n : nodes) {
        if (n.code >= MachineArith::kName && n.code <= MachineArith::kOperand) most = std::max(most, ++depth);
        else if (n.code < MachineArith::kName && !(n.code & MachineArith::kWithConstant)) --depth;
    }
    return most;
}

}  // namespace

// The rest of an Arith step's tree made from its postfix nodes: constant parts folded, whether
// it may be made in integers, its form and what its root makes. (The result's kind is the root
// operator's, whatever its operands fold to.)
void completeArith(MachineArith& a) {
    const uint8_t root = a.nodes.back().code;
    foldConstants(a.nodes);
    a.ints = true;
    for (MachineArith::Node& n : a.nodes) {
        if (n.code == static_cast<uint8_t>(Op::Div)) a.ints = false;
        if (n.code != MachineArith::kConstant) continue;
        n.integer = v::floatToInt(n.number);
        if (n.integer != n.number) a.ints = false;
    }
    a.inDoubles = !a.ints;
    a.form = arithForm(a.nodes);
    // Past the commonest forms, an operator takes a constant right operand into its own node.
    // (In place, as the constants are folded.)
    if (a.form == MachineArith::General) {
        size_t kept = 0;
        for (size_t read = 0; read < a.nodes.size(); ++read) {
            const MachineArith::Node n = a.nodes[read];
            if (n.code < MachineArith::kName && kept > 0 && a.nodes[kept - 1].code == MachineArith::kConstant) {
                a.nodes[kept - 1].code = n.code | MachineArith::kWithConstant;
                continue;
            }
            a.nodes[kept++] = n;
        }
        a.nodes.resize(kept);
    }
    const auto made = static_cast<Op>(root);
    a.result = made >= Op::Eq && made <= Op::Lt                                                         ? MachineArith::Truth
               : root == MachineArith::kComplement || (made >= Op::And && made <= Op::UShr) ? MachineArith::Int
                                                                                            : MachineArith::Number;
}

void arithOverBinaryRuns(MachineProgram& p) {
    constexpr size_t kLongestRun = 2 * MachineArith::kMaxDepth;
    const size_t n = p.code.size();
    // (A run begins only where two Binary steps do: a body without two in a row, most of them, has
    // nothing to look for.)
    bool twoInARow = false;
    for (size_t i = 0; i + 1 < n && !twoInARow; ++i) twoInARow = p.code[i].op == MachineOp::Binary && p.code[i + 1].op == MachineOp::Binary;
    if (!twoInARow) return;
    // The full steps of the Arith steps there are, which their own steps make.
    std::vector<bool> covered(n);
    for (size_t i = 0; i < n; ++i)
        if (p.code[i].op == MachineOp::Arith || p.code[i].op == MachineOp::ArithBranch)
            for (size_t j = i + 1; j < std::min<size_t>(p.code[i].target, n); ++j) covered[j] = true;
    // Each Arith step made, with the place of the run it goes before. Whatever reaches the run's
    // first step reaches it, and goes on to the run's steps where the walk makes the tree; a jump
    // into the run (a check of an operator inside the tree that walked its node) passes it by.
    std::vector<std::pair<size_t, MachineInstr>> steps;
    for (size_t begin = 0; begin < n;) {
        // (Most steps begin no run: passed over before any tree is looked for.)
        if (p.code[begin].op != MachineOp::Binary || covered[begin] || begin + 1 == n || p.code[begin + 1].op != MachineOp::Binary) {
            ++begin;
            continue;
        }
        // The longest run from here that makes one tree (of a bounded length, which keeps the
        // search short however long the run).
        size_t last = begin;
        while (last < n && last < begin + kLongestRun && p.code[last].op == MachineOp::Binary && !covered[last]) ++last;
        std::optional<MachineArith> tree;
        size_t end = last;
        // (Each end tried is the longest left that might make one: a long concatenation, whose
        // texts make no tree, is not tried at every length below it.)
        for (size_t reach = end; end >= begin + 2; end = std::min(end - 1, reach)) {
            tree = runTree(p, begin, end, reach);
            if (tree) completeArith(*tree);
            if (tree && stackDepth(tree->nodes) <= MachineArith::kMaxDepth) break;
            tree.reset();
        }
        // A run of Binary steps that each have a step of their own for Ints is left to them: they
        // make Ints in fewer instructions than the Arith step would. (Not so a register and a
        // constant: the register often holds a call's Float, which the Arith step makes faster.)
        const auto ownIntStep = [&](const MachineInstr& ins) {
            const MachineOp own = intStepOf(p, ins);
            return own != MachineOp::Binary && own != MachineOp::BinaryRegConst;
        };
        if (!tree || std::all_of(p.code.begin() + static_cast<ptrdiff_t>(begin), p.code.begin() + static_cast<ptrdiff_t>(end), ownIntStep)) {
            ++begin;
            continue;
        }
        const MachineInstr& root = p.code[end - 1];
        MachineInstr step{.op = MachineOp::ArithOfRun, .depth = root.depth, .dst = root.dst,
                          .count = static_cast<uint32_t>(p.ariths.size()), .target = static_cast<uint32_t>(end)};
        // It makes current what the run's steps leave current: the last node one of them enters.
        for (size_t i = begin; i < end; ++i)
            if (p.code[i].at.node) step.at = p.code[i].at;
        p.ariths.push_back(std::move(*tree));
        steps.emplace_back(begin, step);
        begin = end;
    }
    if (steps.empty()) return;
    // Every place in the code moves past the steps put before it; a jump to a run's first step
    // reaches its Arith step.
    // (Of each place, the number of steps put before it, found once for all.)
    std::vector<uint32_t> before(n + 1);
    for (size_t i = 0, k = 0; i <= n; ++i) {
        while (k < steps.size() && steps[k].first < i) ++k;
        before[i] = static_cast<uint32_t>(k);
    }
    const auto moved = [&](uint32_t at) { return static_cast<uint32_t>(at + (at <= n ? before[at] : steps.size())); };
    MachineSteps code;
    code.reserve(n + steps.size());
    // (The steps between two Arith steps copied as one range.)
    size_t from = 0;
    for (const auto& [at, step] : steps) {
        code.insert(code.end(), p.code.begin() + static_cast<ptrdiff_t>(from), p.code.begin() + static_cast<ptrdiff_t>(at));
        code.push_back(step);
        from = at;
    }
    code.insert(code.end(), p.code.begin() + static_cast<ptrdiff_t>(from), p.code.end());
    for (MachineInstr& ins : code) {
        ins.target = moved(ins.target);
        if (ins.op == MachineOp::CheckOp && (ins.flag & (kCheckJumpsOnFalse | kCheckJumpsOnTrue))) ins.args = moved(ins.args);
    }
    for (MachineLoop& l : p.loops)
        for (uint32_t* at : {&l.begin, &l.end, &l.exit, &l.next}) *at = moved(*at);
    for (MachineTry& t : p.tries)
        for (uint32_t* at : {&t.begin, &t.end, &t.handler}) *at = moved(*at);
    for (MachineSwitch& s : p.switches) {
        s.miss = moved(s.miss);
        for (MachineSwitch::Entry& e : s.entries) e.target = moved(e.target);
    }
    p.code = std::move(code);
}

}  // namespace quorvex::hscript
