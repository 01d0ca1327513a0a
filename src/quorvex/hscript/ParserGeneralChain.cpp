// A chain's tree by the general rule, for tables other than the standard ones and for parses that
// resume after errors.
#include "quorvex/hscript/Parser.h"
#include "quorvex/hscript/TokenTests.h"

namespace quorvex::hscript {

// makeBinop puts each operand with the operator after it into the tree of the rest of the chain:
// down the rest's left edge while the operator goesBelow the node it meets (into a ternary's
// condition unless the operator is right-associative), then above what it meets there. Applied from
// the last operator to the first, each step walks the left edge again; here the left edge is kept
// as a list, top first. Every node on it below the top went down past all above it, so the nodes an
// operator goes down past are a run from the top (priorities only fall down the edge, and an
// operator with no priority goes below none but its like): the walk starts at the bottom, and what
// it passes leaves the edge, so the whole chain costs one visit a node.
//
// Nodes are made once the shape is known, each with the span makeBinop gives it: from its leftmost
// operand to the end of its right operand.
ExprRef Parser::generalChain(ChainOperand* operands, const EnumRef* ops, size_t opCount, const ExprRef& thenExpr,
                             const ExprRef& elseExpr, bool ternary) {
    // A place in the shape: an operator's node (its index), the ternary, or an operand.
    constexpr int64_t kTernary = -1;
    const auto operand = [](size_t k) { return -2 - static_cast<int64_t>(k); };
    std::vector<int64_t> left(opCount), right(opCount);
    std::vector<int64_t>& edge = chainEdge_;
    edge.clear();
    int64_t root = operand(opCount), condition = root;
    if (ternary) {
        root = kTernary;
        edge.push_back(kTernary);
    }
    // With errors resumed, the last node's right operand may be missing: the node then ends where
    // its left operand does, until it is made again (an operator goes down past it, or a prefix of
    // an operand is applied down the edge it is on) and ends where its missing operand does.
    const int64_t last = static_cast<int64_t>(opCount - 1);
    const bool missingLast = !ternary && !operands[opCount].e && resumeErrors;
    size_t lastAt = 0;
    bool lastRemade = false;
    const auto lastOnEdge = [&] { return lastAt < edge.size() && edge[lastAt] == last; };
    for (size_t k = opCount; k-- > 0;) {
        const std::string_view op = tokText(ops[k]);
        size_t at = 0;
        if (!rightAssoc(op)) {
            at = edge.size();
            while (at > 0 && edge[at - 1] != kTernary && !goesBelow(op, tokText(ops[edge[at - 1]]))) --at;
        }
        const int64_t met = at < edge.size() ? edge[at]
                            : edge.empty()   ? root
                            : edge.back() == kTernary ? condition
                                                      : left[edge.back()];
        left[k] = operand(k);
        right[k] = met;
        if (at == 0) root = static_cast<int64_t>(k);
        else if (edge[at - 1] == kTernary) condition = static_cast<int64_t>(k);
        else left[edge[at - 1]] = static_cast<int64_t>(k);
        if (missingLast && static_cast<int64_t>(k) < last && lastOnEdge() && at > lastAt) lastRemade = true;
        edge.resize(at);
        edge.push_back(static_cast<int64_t>(k));
        if (static_cast<int64_t>(k) == last) lastAt = at;
        if (missingLast && operands[k].prefixesTo > operands[k].prefixesFrom && lastOnEdge()) lastRemade = true;
    }
    // (The nesting is the chain's, which the parse has already bounded.)
    struct Maker {
        Parser& p;
        ChainOperand* operands;
        const EnumRef* ops;
        const std::vector<int64_t>& left;
        const std::vector<int64_t>& right;
        int64_t condition;
        const ExprRef& thenExpr;
        const ExprRef& elseExpr;
        int64_t last;
        bool lastKeepsLeftEnd;
        ExprRef make(int64_t at) {
            if (at <= -2) return std::move(operands[-2 - at].e);
            if (at == kTernary) {
                ExprRef cond = make(condition);
                const int32_t from = pmin(cond.get());
                return p.mk(ExprDef::make(ExprDef::ETernary, {rt::Value(cond), rt::Value(thenExpr), rt::Value(elseExpr)}), from,
                            pmax(elseExpr.get()));
            }
            const size_t k = static_cast<size_t>(at);
            ExprRef l = make(left[k]), r = make(right[k]);
            const int32_t from = pmin(l.get()), to = at == last && lastKeepsLeftEnd ? pmax(l.get()) : pmax(r.get());
            return p.mk(ExprDef::make(ExprDef::EBinop, {argOf(*ops[k], 0), rt::Value(l), rt::Value(r)}), from, to);
        }
    } maker{*this, operands, ops, left, right, condition, thenExpr, elseExpr, last, missingLast && !lastRemade};
    return maker.make(root);
}

}  // namespace quorvex::hscript
